#pragma once

#include "RemotingGateway.h"

#include <QHostAddress>
#include <QObject>
#include <QUrl>
#include <memory>

class QHttpServer;

namespace platform::remoting {

// An HTTP server for stand-in gateways: each gateway answers POSTs of application/x-amf at its
// path. A request that is not an envelope gets HTTP 400 with the reason as text; a wrong content
// type 415; an oversized body 413. Other routes can be added through http().
class RemotingServer : public QObject {
    Q_OBJECT
public:
    explicit RemotingServer(QObject* parent = nullptr);
    ~RemotingServer() override;

    // Port 0 picks a free one. Returns the port, or 0 when the address cannot be bound.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_port; }
    // The address of a path on this server, e.g. url("/gateway") = http://127.0.0.1:PORT/gateway.
    QUrl url(const QString& path) const;

    // Serves a new gateway (or the one given) at `path`; returns it for registering handlers.
    std::shared_ptr<RemotingGateway> addGateway(const QString& path,
                                                std::shared_ptr<RemotingGateway> gateway = nullptr);

    QHttpServer& http() { return *m_http; }

    // Serves `gateway` at `path` of another HTTP server (a stand-in service with routes of its own).
    static void route(QHttpServer& server, const QString& path, std::shared_ptr<RemotingGateway> gateway);

private:
    QHttpServer* m_http;
    QHostAddress m_address;
    quint16 m_port = 0;
};

} // namespace platform::remoting
