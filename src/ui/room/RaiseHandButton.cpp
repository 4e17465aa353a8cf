/*
 * Turns three session paths into the button's label and enabled state, and sends the opposite of
 * the current hand state on a click. The bindings serve only as triggers: their callbacks ignore
 * the delivered value and read the room state again through the controller. The label follows
 * HandRaised in the room data, so sendHand() changes no text itself.
 */
#include "ui/room/RaiseHandButton.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/api/OutgoingAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "ui/room/RoomText.h"

namespace ui::room {

RaiseHandButton::RaiseHandButton(QObject* parent) : RoomActionButton(parent) {}

QString RaiseHandButton::startText() const {
    return roomText("raiseHandLabel");
}

void RaiseHandButton::bind(QObject* session, platform::WatcherList& bindings) {
    using platform::ChainWatcher;
    // One rule serves two paths because the result needs both values, whichever of them changed.
    const auto enabledRule = [this](const QVariant&) { applyEnabled(); };
    bindings.add(
        ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.InLiveSupportChat"), enabledRule));
    bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.DefaultRoom.HandPollEnabled"),
                                          enabledRule));
    bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.HandRaised"),
                                          [this](const QVariant&) { applyLabel(); }));
}

void RaiseHandButton::applyEnabled() {
    const roomapi::RoomState* room = currentRoom(controller());
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    const roomapi::Room* defaultRoom = room ? room->DefaultRoom() : nullptr;
    // A missing room, member or default room gives a disabled button, as a running live-support
    // chat does.
    setEnabledState(me && !me->InLiveSupportChat() && defaultRoom && defaultRoom->HandPollEnabled());
}

void RaiseHandButton::applyLabel() {
    const roomapi::RoomState* room = currentRoom(controller());
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    // Without a member the hand counts as lowered, which gives the same label as startText().
    setText(roomText(me && me->HandRaised() ? "lowerHandLabel" : "raiseHandLabel"));
}

bool RaiseHandButton::sendHand(bool raised) {
    roomapi::HalvexAPI* api = currentAPI(controller());
    if (!api)
        return false;
    // The room API raises on calls while not connected; a click then is simply lost.
    if (!api->Connected()) {
        qCDebug(lcRoom) << "RaiseHandButton: hand change while not connected ignored";
        return false;
    }
    api->OutAPI()->SetHandRaised(api->RoomMemberID(), raised);
    return true;
}

void RaiseHandButton::onClick() {
    const roomapi::RoomState* room = currentRoom(controller());
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    if (me)
        sendHand(!me->HandRaised());
}

void RaiseHandButton::exit() {
    // A std::exception from the room calls ends here, so RoomScreenFlow::deactivate() can go on to
    // its own leaving step after this call.
    try {
        const roomapi::RoomState* room = currentRoom(controller());
        const roomapi::RoomMember* me = room ? room->Me() : nullptr;
        if (me && me->HandRaised())
            sendHand(false);
    } catch (const std::exception& e) {
        qCDebug(lcRoom).noquote() << "RaiseHandButton.exit() - error: " + QString::fromUtf8(e.what());
    }
}

} // namespace ui::room
