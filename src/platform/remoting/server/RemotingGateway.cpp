/*
 * Answers a request envelope by running its messages in order through invoke(), which looks up the
 * handler, unpacks the arguments and turns errors into fault values. A fault concerns its own
 * message only, so the remaining ones still run.
 */
#include "RemotingGateway.h"

#include "ServerFault.h"
#include "platform/remoting/Envelope.h"

namespace platform::remoting {

void RemotingGateway::registerHandler(const QString& operation, Handler handler) {
    m_handlers.insert(operation, std::move(handler));
}

void RemotingGateway::removeHandler(const QString& operation) {
    m_handlers.remove(operation);
}

QByteArray RemotingGateway::respond(const QByteArray& request) const {
    const Envelope in = decodeEnvelope(request);
    Envelope out;
    out.version = in.version;
    for (const EnvelopeMessage& message : in.messages) {
        // invoke() sets this only after a handler has returned, so each early return there counts
        // as a fault.
        bool ok = false;
        amf::Value body = invoke(message.targetUri, message.body, &ok);
        // The caller's response URI becomes the target: "/1" is answered to "/1/onResult" or
        // "/1/onStatus".
        out.messages.append(
            {message.responseUri + (ok ? QStringLiteral("/onResult") : QStringLiteral("/onStatus")),
             QStringLiteral("null"), std::move(body)});
    }
    return encodeEnvelope(out, BodyLayout::Value);
}

amf::Value RemotingGateway::invoke(const QString& operation, const amf::Value& body, bool* ok) const {
    const auto it = m_handlers.constFind(operation);
    if (it == m_handlers.constEnd()) {
        return ServerFault(QStringLiteral("Server.ResourceNotFound"),
                           QStringLiteral("Unknown operation '%1'").arg(operation))
            .toValue();
    }
    QList<amf::Value> arguments;
    try {
        // Kept apart from the handler's try block so that unusable arguments get a code of their
        // own.
        arguments = argumentsOf(body);
    } catch (const Error& e) {
        return ServerFault(QStringLiteral("Server.Call.Failed"), e.message()).toValue();
    }
    try {
        amf::Value result = (*it)(arguments);
        *ok = true;
        // ServerFault must be caught before its base class Error, or the handler's chosen code and
        // level would be lost.
        return result;
    } catch (const ServerFault& fault) {
        return fault.toValue();
    } catch (const Error& e) {
        return ServerFault(QStringLiteral("Server.Processing"), e.message(), e.name()).toValue();
    } catch (const std::exception& e) {
        return ServerFault(QStringLiteral("Server.Processing"), QString::fromUtf8(e.what())).toValue();
    }
}

} // namespace platform::remoting
