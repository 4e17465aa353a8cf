#pragma once

#include "platform/core/Observable.h"

namespace roomapi {
class RoomMember;
}

namespace services {

class ISession;

// The member the user has selected in the participant list, with "selectedRoomMemberChange" and
// "clearSelectedRoomMember" (RoomMemberEvent) and change reports of SelectedRoomMember.
class IRoomServices : public platform::Observable {
public:
    virtual void Initialize(ISession& session) = 0;
    virtual void SetSelectedRoomMember(roomapi::RoomMember* member) = 0;
    virtual void ClearRoomMemberSelection() = 0;
    virtual roomapi::RoomMember* SelectedRoomMember() const = 0;
    virtual void setSelectedRoomMember(roomapi::RoomMember* member) = 0;
};

} // namespace services
