/*
 * Keeps the ask-to-speak button's label and enabled state in step with the room and sends the
 * queue requests behind it. bind() watches five values of the session; apart from the live-support
 * one, their rules ignore the value delivered and read the room state afresh through the
 * controller. onClick() sends a request and leaves the label alone, which follows when the watched
 * queue values change.
 */
#include "ui/room/AskToSpeakButton.h"

#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/api/OutgoingAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "ui/room/RoomText.h"

namespace ui::room {

AskToSpeakButton::AskToSpeakButton(QObject* parent) : RoomActionButton(parent) {}

QString AskToSpeakButton::startText() const {
    return roomText("askToSpeakAskLabel");
}

void AskToSpeakButton::bind(QObject* session, platform::WatcherList& bindings) {
    const auto enabledRule = [this](const QVariant&) { applyEnabled(); };
    const auto labelRule = [this](const QVariant&) { onIChangedInSpeakersQueue(); };
    using platform::ChainWatcher;
    bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.DefaultSpeakersQueue.Enabled"),
                                          enabledRule));
    bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.Muted"), enabledRule));
    // Cleared before the watcher is made, so that a first true under a new binding counts as
    // entering the chat.
    m_inLiveSupport = false;
    bindings.add(ChainWatcher::bindSetter(session, QStringLiteral("API.Room.Me.InLiveSupportChat"),
                                          [this](const QVariant& v) { onLiveSupport(v); }));
    bindings.add(ChainWatcher::bindSetter(
        session, QStringLiteral("API.Room.DefaultSpeakersQueue.AmISpeaking"), labelRule));
    bindings.add(ChainWatcher::bindSetter(
        session, QStringLiteral("API.Room.DefaultSpeakersQueue.InSpeakersQueue"), labelRule));
}

void AskToSpeakButton::applyEnabled() {
    const roomapi::RoomState* room = currentRoom(controller());
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    const roomapi::SpeakersQueue* queue = room ? room->DefaultSpeakersQueue() : nullptr;
    // Every term must hold, and the tests run left to right, so a missing member or queue disables
    // the button before it is asked anything.
    setEnabledState(me && !me->Muted() && !me->InLiveSupportChat() && queue && queue->Enabled());
}

void AskToSpeakButton::onLiveSupport(const QVariant& value) {
    const bool inLiveSupport = value.toBool();
    // Just the change from false to true counts: starting from false, the values true, true,
    // false, true can send an exit at the first and the fourth.
    const bool entered = inLiveSupport && !m_inLiveSupport;
    // Stored before the request goes out, so a repeated true arriving during the call is not taken
    // for a new entry.
    m_inLiveSupport = inLiveSupport;
    roomapi::HalvexAPI* api = currentAPI(controller());
    const roomapi::SpeakersQueue* queue = api ? api->Room()->DefaultSpeakersQueue() : nullptr;
    // A member taken into a live-support chat leaves the queue.
    if (entered && queue && queue->InSpeakersQueue() && api->Connected())
        api->OutAPI()->ExitSpeakersQueue(api->RoomMemberID(), queue->ID());
    applyEnabled();
}

void AskToSpeakButton::onIChangedInSpeakersQueue() {
    const roomapi::RoomState* room = currentRoom(controller());
    const roomapi::SpeakersQueue* queue = room ? room->DefaultSpeakersQueue() : nullptr;
    if (!queue)
        return;
    // If both conditions hold, the stop label has to win, so speaking is tested before queueing.
    if (queue->AmISpeaking())
        setText(roomText("askToSpeakStopLabel"));
    else if (queue->InSpeakersQueue())
        setText(roomText("askToSpeakLeaveLabel"));
    else
        setText(roomText("askToSpeakAskLabel"));
}

void AskToSpeakButton::onClick() {
    roomapi::HalvexAPI* api = currentAPI(controller());
    const roomapi::SpeakersQueue* queue = api ? api->Room()->DefaultSpeakersQueue() : nullptr;
    if (!queue)
        return;
    // The room API raises on calls while not connected; a click then is simply lost.
    if (!api->Connected()) {
        qCDebug(lcRoom) << "AskToSpeakButton: click while not connected ignored";
        return;
    }
    if (queue->InSpeakersQueue())
        api->OutAPI()->ExitSpeakersQueue(api->RoomMemberID(), queue->ID());
    else
        api->OutAPI()->EnterSpeakersQueue(api->RoomMemberID(), queue->ID());
}

} // namespace ui::room
