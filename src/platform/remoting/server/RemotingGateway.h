#pragma once

#include "platform/amf/Value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace platform::remoting {

// The gateway side of AMF remoting, without the HTTP: operations by name ("Service.operation"),
// each a function of the call's arguments that returns the result or throws a ServerFault.
class RemotingGateway {
public:
    using Handler = std::function<amf::Value(const QList<amf::Value>& arguments)>;

    // Replaces any handler of the same name.
    void registerHandler(const QString& operation, Handler handler);
    void removeHandler(const QString& operation);
    bool hasHandler(const QString& operation) const { return m_handlers.contains(operation); }

    // Answers a request envelope with a reply envelope of the same version, one /N/onResult or
    // /N/onStatus message per call. An unknown operation, unusable arguments or a handler that
    // throws give that call a fault; throws FormatError only when the request itself does not parse.
    QByteArray respond(const QByteArray& request) const;

private:
    amf::Value invoke(const QString& operation, const amf::Value& body, bool* ok) const;

    QHash<QString, Handler> m_handlers;
};

} // namespace platform::remoting
