#pragma once

#include "Room.h"

#include "platform/amf/Value.h"
#include "platform/rtmp/server/Application.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace standin::media {

// Hooks through which tests steer the media server: decide connects before it does, see every
// connect and call as it came, script the bandwidth check's result, and switch off steps of the
// greeting that follows a join.
struct ServerScript {
    // A decision here replaces the server's own; nullopt leaves it to the server.
    std::function<std::optional<platform::rtmp::ConnectDecision>(platform::rtmp::ServerClient& client,
                                                                 const QList<platform::amf::Value>& args)>
        decideConnect;
    std::function<void(platform::rtmp::ServerClient& client, const platform::amf::Value& command,
                       const QList<platform::amf::Value>& args)>
        connectSeen;
    std::function<void(platform::rtmp::ServerClient& client, const QString& name,
                       const QList<platform::amf::Value>& args)>
        callSeen;
    // The kbit/s that the end of each bandwidth check reports instead of the measured figure.
    std::function<std::optional<int>()> bandwidthKbps;
    JoinSteps join;
};

} // namespace standin::media
