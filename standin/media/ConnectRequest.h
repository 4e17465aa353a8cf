#pragma once

#include "RoomConfig.h"

#include "platform/amf/Value.h"

#include <QList>
#include <QString>

namespace standin::media {

// Reads a room connect's one argument object, {Type "Anonymous", ScreenName, Role, SessionID} or
// {Type "Ticket", Ticket, SessionID}. A role above participant needs a ticket: an anonymous
// connect that claims one is taken as a participant.
struct ConnectRequest {
    bool ok = false;
    Identity identity;
    QString refusal; // why not, when !ok

    static ConnectRequest read(const QList<platform::amf::Value>& args, const RoomConfig& config,
                               const QString& room);
};

} // namespace standin::media
