#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace ui::room {

// What the action bar's two room buttons share: the controller they follow, their start once the
// controller is initialised (the first label, then the bindings to its session), rebind() for a
// screen shown again, and the label and enabled state the QML button shows.
class RoomActionButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the room's action-bar buttons")
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    explicit RoomActionButton(QObject* parent = nullptr);

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    QString text() const { return m_text; }
    bool enabled() const { return m_enabled; }

    // Drops the bindings and binds again to the controller's current session.
    Q_INVOKABLE void rebind();

signals:
    void controllerChanged();
    void textChanged();
    void enabledChanged();

protected:
    // The label shown from the start on.
    virtual QString startText() const { return {}; }
    // Binds the button's rules to the session (the bindings go into `bindings`).
    virtual void bind(QObject* session, platform::WatcherList& bindings) {
        Q_UNUSED(session);
        Q_UNUSED(bindings);
    }
    void setText(const QString& text);
    void setEnabledState(bool on);

private:
    QPointer<QObject> m_controller;
    ControllerStart m_start;
    platform::WatcherList m_bindings;
    QString m_text;
    bool m_enabled = false;
};

} // namespace ui::room
