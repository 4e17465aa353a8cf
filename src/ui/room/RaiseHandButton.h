#pragma once

#include "platform/core/ChainWatcher.h"
#include "ui/room/ControllerStart.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace ui::room {

// What the action bar's raise-hand button does and shows: raises or lowers the user's hand, enabled
// while the room's hand poll is on and the user is not in a live-support chat.
class RaiseHandButton : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    explicit RaiseHandButton(QObject* parent = nullptr);

    QObject* controller() const { return m_controller; }
    void setController(QObject* controller);
    QString text() const { return m_text; }
    bool enabled() const { return m_enabled; }

    Q_INVOKABLE void rebind();
    // Sets the hand to the opposite of Me's; nothing while there is no room member or connection.
    Q_INVOKABLE void onClick();
    // Lowers the hand if it is raised (the room screen's leaving); never raises.
    Q_INVOKABLE void exit();

signals:
    void controllerChanged();
    void textChanged();
    void enabledChanged();

private:
    void componentStart();
    void applyEnabled();
    void applyLabel();
    bool sendHand(bool raised);

    QPointer<QObject> m_controller;
    ControllerStart m_start;
    platform::WatcherList m_bindings;
    QString m_text;
    bool m_enabled = false;
};

} // namespace ui::room
