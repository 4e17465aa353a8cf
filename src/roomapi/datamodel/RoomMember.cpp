/*
 * Recomputes two derived properties from the member's child lists each time one of those lists
 * reports a change. The chat-channel list is listened to from the constructor, the speaker list
 * only once childListMade announces it.
 */
#include "roomapi/datamodel/RoomMember.h"

namespace roomapi {

RoomMember::RoomMember() {
    RoomMember_ChatChannelList()->addEventListener(
        CollectionChangeEvent::COLLECTION_CHANGE, {this, "LiveSupportChatChannel"},
        [this](platform::Event&) { updateLiveSupportChatChannel(); });
}

void RoomMember::childListMade(EntityCollection& list) {
    // Most members never queue: their speaker list is made with their first place in a queue.
    if (list.TableName() == QLatin1String("Speaker"))
        list.addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "IsSpeaking"},
                              [this](platform::Event&) { updateIsSpeaking(); });
}

void RoomMember::updateIsSpeaking() {
    // Starting from false lets a removed or moved place end the speaking state; one row at
    // position 0 is enough for true.
    bool speaking = false;
    for (const auto& row : SpeakerList()->rows())
        if (auto* speaker = qobject_cast<Speaker*>(row.get()); speaker && speaker->SpeakerPosition() == 0)
            speaking = true;
    setIsSpeaking(speaking);
}

void RoomMember::updateLiveSupportChatChannel() {
    // Stays null when no link matches, which clears a channel set earlier.
    std::shared_ptr<ChatChannel> channel;
    for (const auto& row : RoomMember_ChatChannelList()->rows()) {
        auto* link = qobject_cast<RoomMember_ChatChannel*>(row.get());
        if (link && link->Type() == QLatin1String("Supportee")) {
            channel = link->sharedChatChannel();
            break;
        }
    }
    setLiveSupportChatChannel(std::move(channel));
}

} // namespace roomapi
