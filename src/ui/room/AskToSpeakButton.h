#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace ui::room {

// What the action bar's ask-to-speak button does and shows: enters or leaves the room's default
// speakers queue (leaving also ends the user's turn); its label follows the user's place in the
// queue and it is enabled while the user may queue. The QML button shows `text` and `enabled`
// and calls onClick().
class AskToSpeakButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    explicit AskToSpeakButton(QObject* parent = nullptr);

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    QString text() const { return m_text; }
    bool enabled() const { return m_enabled; }

    // Drops the bindings and binds again to the controller's current session.
    Q_INVOKABLE void rebind();
    // Chooses the label by the user's place in the queue.
    Q_INVOKABLE void onIChangedInSpeakersQueue();
    // Leaves the queue when in it, else enters it. Does nothing while there is no room or queue, or
    // while the room is not connected (the room API would refuse the call).
    Q_INVOKABLE void onClick();

signals:
    void controllerChanged();
    void textChanged();
    void enabledChanged();

private:
    void componentStart();
    void applyEnabled();
    void onLiveSupport(const QVariant& value);
    void setText(const QString& text);

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    platform::WatcherList m_bindings;
    QString m_text;
    bool m_enabled = false;
    bool m_inLiveSupport = false;
};

} // namespace ui::room
