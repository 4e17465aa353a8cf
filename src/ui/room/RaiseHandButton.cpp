#include "ui/room/RaiseHandButton.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/api/OutgoingAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "ui/room/RoomText.h"

namespace ui::room {

RaiseHandButton::RaiseHandButton(QObject* parent) : QObject(parent) {}

void RaiseHandButton::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    m_start.arm(controller, [this] { componentStart(); });
}

void RaiseHandButton::componentStart() {
    m_text = roomText("raiseHandLabel");
    emit textChanged();
    rebind();
}

void RaiseHandButton::rebind() {
    m_bindings.clear();
    QObject* session = m_controller ? m_controller->property("session").value<QObject*>() : nullptr;
    if (!session)
        return;
    using platform::ChainWatcher;
    const auto enabledRule = [this](const QVariant&) { applyEnabled(); };
    m_bindings.add(
        ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.InLiveSupportChat"), enabledRule));
    m_bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.DefaultRoom.HandPollEnabled"),
                                            enabledRule));
    m_bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.HandRaised"),
                                            [this](const QVariant&) { applyLabel(); }));
}

void RaiseHandButton::applyEnabled() {
    const roomapi::RoomState* room = currentRoom(m_controller);
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    const roomapi::Room* defaultRoom = room ? room->DefaultRoom() : nullptr;
    const bool on = me && !me->InLiveSupportChat() && defaultRoom && defaultRoom->HandPollEnabled();
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged();
}

void RaiseHandButton::applyLabel() {
    const roomapi::RoomState* room = currentRoom(m_controller);
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    const QString text = roomText(me && me->HandRaised() ? "lowerHandLabel" : "raiseHandLabel");
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

bool RaiseHandButton::sendHand(bool raised) {
    roomapi::HalvexAPI* api = currentAPI(m_controller);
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
    const roomapi::RoomState* room = currentRoom(m_controller);
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    if (me)
        sendHand(!me->HandRaised());
}

void RaiseHandButton::exit() {
    try {
        const roomapi::RoomState* room = currentRoom(m_controller);
        const roomapi::RoomMember* me = room ? room->Me() : nullptr;
        if (me && me->HandRaised())
            sendHand(false);
    } catch (const std::exception& e) {
        qCDebug(lcRoom).noquote() << "RaiseHandButton.exit() - error: " + QString::fromUtf8(e.what());
    }
}

} // namespace ui::room
