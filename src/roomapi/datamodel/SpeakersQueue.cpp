/*
 * Derives the queue's speaker properties and the receive state of its played stream from the
 * speaker list. Every list change runs onSpeakerListChanged; once Setup has been called, that
 * first runs followMe, which compares the first speaker's member ID with the owner's. Setup takes
 * the stream from the owner and Destroy hands it back.
 */
#include "roomapi/datamodel/SpeakersQueue.h"

#include "roomapi/datamodel/PlayedStream.h"

namespace roomapi {

SpeakersQueue::SpeakersQueue() {
    SpeakerList()->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "SpeakerList"},
                                    [this](platform::Event&) { onSpeakerListChanged(); });
}

void SpeakersQueue::Setup(RoomOwner* owner) {
    EntityBase::Setup(owner);
    setPlayStream(owner ? owner->CreateSpeakersQueueNetStream(*this) : nullptr);
    m_receiving = true;
    m_following = true;
}

void SpeakersQueue::Destroy(RoomOwner* owner) {
    // The stream is handed over before the property is cleared, as the owner gets it from that
    // property.
    if (owner)
        owner->DestroySpeakersQueueNetStream(*this, sharedPlayStream());
    setPlayStream(nullptr);
    m_receiving = false;
}

void SpeakersQueue::onSpeakerListChanged() {
    if (m_following)
        followMe();
    EntityCollection* list = SpeakerList();
    auto speakerAt = [list](int position) -> std::shared_ptr<Speaker> {
        if (position >= list->count())
            return nullptr;
        return std::dynamic_pointer_cast<Speaker>(list->rows()[std::size_t(position)]);
    };
    setCurrentSpeaker(speakerAt(0));
    setNextSpeaker(speakerAt(1));
}

void SpeakersQueue::followMe() {
    RoomOwner* owner = HXAPI();
    if (!owner)
        return;
    const int me = owner->RoomMemberID();
    EntityCollection* list = SpeakerList();
    auto memberOf = [list](int position) {
        auto* speaker = qobject_cast<Speaker*>(list->at(position));
        return speaker ? speaker->RoomMemberID() : 0;
    };
    const int first = list->isEmpty() ? -1 : memberOf(0);
    // A destroyed queue has no stream left to switch.
    PlayedStream* stream = PlayStream();
    // Only a change of state reaches the stream. With the user as member 7, the order 7, 3
    // switches audio and video off; 3, 7 switches them on again; a new speaker behind the first
    // switches nothing.
    if (m_receiving && first == me) {
        if (stream) {
            stream->receiveAudio(false);
            stream->receiveVideo(false);
        }
        m_receiving = false;
    } else if (!m_receiving && first != me) {
        if (stream) {
            stream->receiveAudio(true);
            stream->receiveVideo(true);
        }
        m_receiving = true;
    }
    setAmISpeaking(!list->isEmpty() && first == me);
    bool queued = false;
    for (int i = 0; i < list->count() && !queued; ++i)
        queued = memberOf(i) == me;
    setInSpeakersQueue(queued);
}

} // namespace roomapi
