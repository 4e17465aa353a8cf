#include "RoomConfig.h"

namespace standin::media {

QString roleName(Role role) {
    switch (role) {
    case Role::Administrator:
        return QStringLiteral("Administrator");
    case Role::Moderator:
        return QStringLiteral("Moderator");
    case Role::Participant:
        return QStringLiteral("Participant");
    case Role::Observer:
        return QStringLiteral("Observer");
    }
    return {};
}

int groupPosition(Role role) {
    switch (role) {
    case Role::Administrator:
        return 0;
    case Role::Moderator:
        return 1;
    case Role::Participant:
        return 2;
    case Role::Observer:
        return 3;
    }
    return 2;
}

QHash<QString, TicketGrant> RoomConfig::standardTickets() {
    return {
        {QStringLiteral("admin-ticket"), {QStringLiteral("Ada Admin"), Role::Administrator, {}}},
        {QStringLiteral("moderator-ticket"), {QStringLiteral("Max Moderator"), Role::Moderator, {}}},
        {QStringLiteral("participant-ticket"), {QStringLiteral("Pat Participant"), Role::Participant, {}}},
        {QStringLiteral("observer-ticket"), {QStringLiteral("Olly Observer"), Role::Observer, {}}},
    };
}

RoomConfig RoomConfig::standard() {
    RoomConfig c;
    c.tickets = standardTickets();
    return c;
}

} // namespace standin::media
