#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace services {
class ITextChatServices;
}

namespace ui::room {

// The chat entry's logic: enabled while the user may chat, and the sending of a typed line (trimmed;
// a line of blanks only sends nothing). The QML input shows `text`, writes it back as typed and
// calls send() on enter; the text chat service's "sendPublicMessage" also sends, and on Android so
// does the input's soft keyboard closing (`softKeyboardOpen` turning false).
class ChatSendGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(
        bool softKeyboardOpen READ softKeyboardOpen WRITE setSoftKeyboardOpen NOTIFY softKeyboardOpenChanged)
public:
    explicit ChatSendGroup(QObject* parent = nullptr);
    ~ChatSendGroup() override;

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    QString text() const { return m_text; }
    void setText(const QString& text);
    bool enabled() const { return m_enabled; }
    bool softKeyboardOpen() const { return m_softKeyboardOpen; }
    void setSoftKeyboardOpen(bool open);

    // Empties the input and sends what is left of its text after trimming, if anything.
    Q_INVOKABLE void send();

signals:
    void controllerChanged();
    void textChanged();
    void enabledChanged();
    void softKeyboardOpenChanged();

private:
    void componentStart();
    void applyEnabled();

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    platform::WatcherList m_bindings;
    QPointer<QObject> m_chat; // the session's text chat service, subscribed at start
    QString m_text;
    bool m_enabled = true;
    bool m_softKeyboardOpen = false;
};

} // namespace ui::room
