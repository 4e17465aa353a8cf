#pragma once

#include "ui/room/RoomActionButton.h"

#include <QtQml/qqmlregistration.h>

namespace ui::room {

// What the action bar's raise-hand button does and shows: raises or lowers the user's hand, enabled
// while the room's hand poll is on and the user is not in a live-support chat.
// (The base is named in full: Qt 6.4's type registrar resolves it only so.)
class RaiseHandButton : public ui::room::RoomActionButton {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit RaiseHandButton(QObject* parent = nullptr);

    // Sets the hand to the opposite of Me's; nothing while there is no room member or connection.
    Q_INVOKABLE void onClick();
    // Lowers the hand if it is raised (the room screen's leaving); never raises.
    Q_INVOKABLE void exit();

protected:
    QString startText() const override;
    void bind(QObject* session, platform::WatcherList& bindings) override;

private:
    void applyEnabled();
    void applyLabel();
    bool sendHand(bool raised);
};

} // namespace ui::room
