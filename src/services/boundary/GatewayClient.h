#pragma once

#include "platform/remoting/Fault.h"
#include "platform/remoting/RemotingConnection.h"

#include <QString>
#include <QUrl>
#include <memory>

namespace services::boundary {

// What the resources and assets gateway clients share: one remoting connection, whose error and
// status events are recorded (nothing else happens on them), and the default status handler for
// calls made without one: the fault is recorded and, when its level is "error", shown in one alert
// with its description and details.
class GatewayClient {
public:
    static constexpr int kCallTimeoutMs = 30'000;

    GatewayClient();
    virtual ~GatewayClient();
    GatewayClient(const GatewayClient&) = delete;
    GatewayClient& operator=(const GatewayClient&) = delete;

    platform::remoting::RemotingConnection* connection() const { return m_connection.get(); }

    // The fault handler of calls made without one.
    static void defaultStatusHandler(const platform::remoting::Fault& fault);

    // The address a connection really uses: host and port through the injectable address
    // resolver, so an address naming port 80 reaches a test server on a free port.
    static QUrl resolved(const QUrl& address);

protected:
    // Makes the connection, listens to its events and connects it to `address`.
    void open(const QString& address);

private:
    std::unique_ptr<platform::remoting::RemotingConnection> m_connection;
};

} // namespace services::boundary
