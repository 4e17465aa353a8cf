/*
 * Puts remoting gateways behind Qt's HTTP server. route() ties a path to a gateway, and for each
 * POST there answer() checks content type and size before the gateway sees the body. Errors that
 * escape the gateway become plain-text HTTP errors, whereas a failed operation travels as a fault
 * inside a normal AMF reply.
 */
#include "RemotingServer.h"

#include "platform/core/Error.h"
#include "platform/remoting/Envelope.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace platform::remoting {

namespace {

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse textResponse(const QString& text, Status status) {
    return QHttpServerResponse(QByteArrayLiteral("text/plain; charset=utf-8"), text.toUtf8(), status);
}

QHttpServerResponse answer(const RemotingGateway& gateway, const QHttpServerRequest& request) {
    // Drops parameters and case, so "Application/X-AMF; charset=utf-8" is accepted.
    const QByteArray type = request.value("Content-Type").split(';').first().trimmed().toLower();
    if (type != "application/x-amf")
        return textResponse(QStringLiteral("Expected Content-Type application/x-amf"),
                            Status::UnsupportedMediaType);
    const QByteArray body = request.body();
    // A body of exactly 16,777,216 bytes still passes; one byte more gets 413.
    if (body.size() > kMaxEnvelopeBytes)
        return textResponse(QStringLiteral("Envelope larger than %1 bytes").arg(kMaxEnvelopeBytes),
                            Status::PayloadTooLarge);
    try {
        return QHttpServerResponse(QByteArrayLiteral("application/x-amf"), gateway.respond(body));
    } catch (const FormatError& e) {
        // Only an unreadable envelope is answered with 400; the handlers below report other errors
        // as 500.
        return textResponse(QStringLiteral("Malformed AMF envelope: %1").arg(e.message()),
                            Status::BadRequest);
    } catch (const Error& e) {
        return textResponse(e.message(), Status::InternalServerError);
    } catch (const std::exception& e) {
        return textResponse(QString::fromUtf8(e.what()), Status::InternalServerError);
    }
}

} // namespace

RemotingServer::RemotingServer(QObject* parent) : QObject(parent), m_http(new QHttpServer(this)) {}

RemotingServer::~RemotingServer() = default;

quint16 RemotingServer::listen(const QHostAddress& address, quint16 port) {
    m_address = address;
    // Port 0 stored here means that listening failed.
    m_port = m_http->listen(address, port);
    return m_port;
}

// Meaningful only after a successful listen(), which supplies both host and port.
QUrl RemotingServer::url(const QString& path) const {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_address.toString());
    url.setPort(m_port);
    url.setPath(path);
    return url;
}

std::shared_ptr<RemotingGateway> RemotingServer::addGateway(const QString& path,
                                                            std::shared_ptr<RemotingGateway> gateway) {
    if (!gateway)
        gateway = std::make_shared<RemotingGateway>();
    // Passes a shared copy, so handlers registered later through the returned pointer take effect
    // on the routed gateway.
    route(*m_http, path, gateway);
    return gateway;
}

void RemotingServer::route(QHttpServer& server, const QString& path,
                           std::shared_ptr<RemotingGateway> gateway) {
    // The route's lambda shares ownership, keeping the gateway alive for as long as the route
    // exists.
    const bool routed = server.route(path, QHttpServerRequest::Method::Post,
                                     [gateway = std::move(gateway)](const QHttpServerRequest& request) {
                                         return answer(*gateway, request);
                                     });
    if (!routed)
        throw ArgumentError(QStringLiteral("RemotingServer: cannot route path '%1'").arg(path));
}

} // namespace platform::remoting
