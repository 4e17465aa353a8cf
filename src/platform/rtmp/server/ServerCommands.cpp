/*
 * Builds the info object of a status report, leaving out details and clientid when they are empty,
 * so neither goes out as a blank field.
 */
#include "ServerCommands.h"

namespace platform::rtmp::server {

amf::Value statusInfo(const QString& level, const QString& code, const QString& description,
                      const QString& details, const QString& clientId) {
    amf::Value info = statusObject(level, code, description);
    if (!details.isEmpty())
        info.set("details", details);
    if (!clientId.isEmpty())
        info.set("clientid", clientId);
    return info;
}

} // namespace platform::rtmp::server
