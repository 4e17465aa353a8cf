#pragma once

#include "platform/amf/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace standin::media {

// A member's role. The room's groups are in this order from the top: administrators, moderators,
// participants, observers; the role of a connect's "Role" is 0 observer, 1 participant,
// 2 moderator, 3 administrator.
enum class Role { Observer, Participant, Moderator, Administrator };

QString roleName(Role role);  // "Administrator", ... as the member row's Type
int groupPosition(Role role); // 0 administrators ... 3 observers
inline bool isModerator(Role role) {
    return role == Role::Moderator || role == Role::Administrator;
}

// What a ticket lets its holder be.
struct TicketGrant {
    QString screenName;
    Role role = Role::Participant;
    QString room; // empty: any room
};

// Who connects, as the connect's arguments and the ticket table say.
struct Identity {
    QString screenName;
    Role role = Role::Participant;
    QString ticket; // empty for anonymous members
    QString sessionId;
};

// The rules a stand-in server's rooms follow; every number is a bound that tests and the demo
// may change.
struct RoomConfig {
    // Rooms that exist from the start. With fixedRooms, a connect to any other room is refused;
    // otherwise a room is made at its first connect, up to maxRooms.
    QStringList rooms{QStringLiteral("lobby")};
    bool fixedRooms = false;
    int maxRooms = 64;
    // Rooms made by connects from one address (rooms of the list above do not count), and how
    // long a made room may stay empty before it goes.
    int maxRoomsPerClient = 16;
    int emptyRoomExpiryMs = 60'000;
    int maxMembersPerRoom = 1000;
    QHash<QString, TicketGrant> tickets;

    int defaultSpeakerTime = 60; // seconds a speaker gets unless a moderator says otherwise
    int chatHistoryLimit = 200;  // lines kept per chat channel; older ones are removed
    int maxChatLength = 1000;    // characters of one chat line
    int maxNameLength = 64;      // characters of a screen name
    int maxWhiteboardPoints = 2000;
    int maxAssets = 50; // shown at once; the oldest goes beyond
    int maxQueues = 16;
    int maxRecordings = 8; // per room; the oldest log is dropped beyond
    int maxRecordingRecords = 100'000;
    bool askForDevicesOnJoin = true; // send "SendMicAndCamList" to every member that joins
    int publishGraceMs = 2000;       // how long a new speaker waits for the last one to stop publishing
    int ejectGraceMs = 1000;         // how long an ejected member may take to disconnect itself

    // The tickets tests and the demo use.
    static QHash<QString, TicketGrant> standardTickets();
    static RoomConfig standard();
};

} // namespace standin::media
