/*
 * Carries a member list to listeners, with the type string telling which of the four lists it is.
 */
#pragma once

#include "platform/core/Event.h"

#include <QVariantList>

namespace services::events {

// One of the older room application's member lists, as its callback sent it.
class RoomMembersEvent : public platform::Event {
public:
    static inline const QString UPDATE_ROOM_MEMBERS = QStringLiteral("UpdateRoomMembers");
    // The _01 ending belongs to the constant's name only; the dispatched type string has none, so
    // listeners must match "UpdateAdminRoomMembers".
    static inline const QString UPDATE_ADMIN_ROOM_MEMBERS_01 = QStringLiteral("UpdateAdminRoomMembers");
    static inline const QString UPDATE_MODERATOR_ROOM_MEMBERS_01 =
        QStringLiteral("UpdateModeratorRoomMembers");
    static inline const QString UPDATE_OBSERVER_ROOM_MEMBERS_01 = QStringLiteral("UpdateObserverRoomMembers");

    // The list is stored as untyped variants, and nothing here checks its entries.
    explicit RoomMembersEvent(QString type, QVariantList roomUsers = {}, bool bubbles = false,
                              bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), RoomUsers(std::move(roomUsers)) {}

    QVariantList RoomUsers;
};

} // namespace services::events
