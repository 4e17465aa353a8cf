#pragma once

#include "platform/amf/Value.h"

#include <QString>

namespace platform::remoting {

// The status object of a failed call, as the status handler receives it. Gateways send
// {level, code, description, details}; messaging-layer gateways send {faultCode, faultString,
// faultDetail}, which are mapped onto the same fields. `raw` is the object as received (or, for
// failures of the transport, the status object built here), so callers can walk every key.
struct Fault {
    QString level;
    QString code;
    QString description;
    QString details;
    amf::Value raw;

    // Reads a fault body; a body that is not an object becomes the description.
    static Fault fromValue(const amf::Value& body);
    // A fault made here; `raw` gets the four fields in the order level, code, description, details.
    static Fault make(const QString& level, const QString& code, const QString& description,
                      const QString& details);
};

// Codes of the connection-level failures (the standard texts of the protocol).
namespace codes {
inline const QString CallFailed = QStringLiteral("NetConnection.Call.Failed");
inline const QString CallBadVersion = QStringLiteral("NetConnection.Call.BadVersion");
} // namespace codes

} // namespace platform::remoting
