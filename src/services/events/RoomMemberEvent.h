/*
 * Carries a selected member, or null, to listeners by plain pointer.
 */
#pragma once

#include "platform/core/Event.h"

namespace roomapi {
// A forward declaration is enough for a stored pointer; code that reads the member needs the full
// type.
class RoomMember;
}

namespace services::events {

// A change of the member selected in the participant list.
class RoomMemberEvent : public platform::Event {
public:
    static inline const QString SELECTED_ROOMMEMBER_CHANGE = QStringLiteral("selectedRoomMemberChange");
    static inline const QString CLEAR_SELECTED_ROOMMEMBER = QStringLiteral("clearSelectedRoomMember");

    explicit RoomMemberEvent(QString type, roomapi::RoomMember* selectedRoomMember = nullptr,
                             bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), SelectedRoomMember(selectedRoomMember) {}

    // Not owned: the event neither keeps the member alive nor deletes it.
    roomapi::RoomMember* SelectedRoomMember;
};

} // namespace services::events
