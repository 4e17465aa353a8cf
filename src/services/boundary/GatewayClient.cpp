/*
 * Sets up the remoting connection for a gateway and routes its events to the error services. open
 * configures the connection and attaches the listeners, then resolves the address and connects.
 * Calls that bring their own status handler bypass defaultStatusHandler.
 */
#include "services/boundary/GatewayClient.h"

#include "foundation/util/Alert.h"
#include "platform/core/ErrorEvents.h"
#include "platform/rtmp/AddressResolver.h"
#include "services/ErrorServices.h"

namespace services::boundary {

using platform::remoting::Fault;
using platform::remoting::RemotingConnection;

GatewayClient::GatewayClient() = default;

GatewayClient::~GatewayClient() = default;

void GatewayClient::defaultStatusHandler(const Fault& fault) {
    ErrorServices::guard([&] {
        // Faults of every level are recorded; the level only decides about the alert.
        ErrorServices::RecordResponderStatusEvent(fault);
        if (fault.level == QLatin1String("error"))
            foundation::util::Alert::show(fault.description + QStringLiteral("\r\n") + fault.details);
    });
}

QUrl GatewayClient::resolved(const QUrl& address) {
    // Without a host there is nothing to resolve, so the address is passed on unchanged.
    if (!address.isValid() || address.host().isEmpty())
        return address;
    // An https address without a port asks the resolver for 443, any other scheme for 80; an
    // explicit port such as 8080 is used instead.
    const int defaultPort = address.scheme() == QLatin1String("https") ? 443 : 80;
    const auto endpoint =
        platform::rtmp::AddressResolver::resolve(address.host(), quint16(address.port(defaultPort)));
    // Only host and port are replaced; scheme, path and query stay as given.
    QUrl url = address;
    url.setHost(endpoint.host);
    url.setPort(endpoint.port);
    return url;
}

void GatewayClient::open(const QString& address) {
    // Built in a local first: timeout, default handler and listeners are all in place before
    // connect can raise an event.
    auto connection = std::make_unique<RemotingConnection>();
    connection->setTimeoutMs(kCallTimeoutMs);
    connection->setDefaultStatusHandler(&GatewayClient::defaultStatusHandler);
    // Every status report, not only failures, is recorded.
    connection->addEventListener(
        platform::rtmp::NetStatusEvent::NET_STATUS, {this, "netStatus"}, [](platform::Event& e) {
            // The cast relies on this event type being dispatched with a NetStatusEvent; the
            // listeners below rely on their types in the same way.
            ErrorServices::guard([&] {
                ErrorServices::RecordNetStatusEvent(static_cast<platform::rtmp::NetStatusEvent&>(e));
            });
        });
    connection->addEventListener(platform::IOErrorEvent::IO_ERROR, {this, "ioError"}, [](platform::Event& e) {
        ErrorServices::guard(
            [&] { ErrorServices::RecordIOErrorEvent(static_cast<platform::IOErrorEvent&>(e)); });
    });
    connection->addEventListener(
        platform::AsyncErrorEvent::ASYNC_ERROR, {this, "asyncError"}, [](platform::Event& e) {
            ErrorServices::guard(
                [&] { ErrorServices::RecordAsyncErrorEvent(static_cast<platform::AsyncErrorEvent&>(e)); });
        });
    connection->addEventListener(
        platform::SecurityErrorEvent::SECURITY_ERROR, {this, "securityError"}, [](platform::Event& e) {
            ErrorServices::guard([&] {
                ErrorServices::RecordSecurityErrorEvent(static_cast<platform::SecurityErrorEvent&>(e));
            });
        });
    // Stored before connecting, so connection() already returns it during connect. A second open
    // destroys the previous connection here.
    m_connection = std::move(connection);
    m_connection->connect(resolved(QUrl(address)));
}

} // namespace services::boundary
