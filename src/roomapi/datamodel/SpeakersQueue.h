#pragma once

#include "roomapi/datamodel/RoomEntities.h"

namespace roomapi {

// A speakers queue (sealed). From its construction on it works out CurrentSpeaker and NextSpeaker
// (positions 0 and 1 of its sorted SpeakerList); from its Setup on, AmISpeaking, InSpeakersQueue
// and whether its played stream receives: while the user is the first speaker the queue switches
// audio and video off, so a member never hears and sees itself through the room's stream.
class SpeakersQueue : public SpeakersQueueFields {
    Q_OBJECT
public:
    SpeakersQueue();

    // Takes the queue's played stream from the owner and starts following the speakers.
    void Setup(RoomOwner* owner) override;
    // Gives the stream back to the owner; unlike other rows the queue keeps HXAPI.
    void Destroy(RoomOwner* owner) override;

    // The receive state: true while the played stream receives audio and video ("Playing").
    bool isReceiving() const { return m_receiving; }

private:
    void onSpeakerListChanged();
    void followMe();

    bool m_receiving = false;
    bool m_following = false;
};

} // namespace roomapi
