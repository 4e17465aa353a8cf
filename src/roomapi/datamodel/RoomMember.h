#pragma once

#include "roomapi/datamodel/RoomEntities.h"

namespace roomapi {

// A member of the room. Works out, from its construction on and inside the change report that
// causes it: IsSpeaking (one of its places in the queues is position 0) and LiveSupportChatChannel
// (the channel of its first chat-channel link of type "Supportee").
class RoomMember : public RoomMemberFields {
    Q_OBJECT
public:
    RoomMember();

protected:
    void childListMade(EntityCollection& list) override;

private:
    void updateIsSpeaking();
    void updateLiveSupportChatChannel();
};

} // namespace roomapi
