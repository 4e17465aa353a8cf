#pragma once

#include "support/Wait.h"

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/CommandMessage.h"
#include "platform/rtmp/protocol/ProtocolSession.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <vector>

using testsupport::waitFor;

// A tiny RTMP server for the client's tests: real loopback sockets, our protocol layer, and a
// script the test gives for each incoming message. By default it accepts connect (echoing the
// asked object encoding) and answers createStream.
class FakeServer : public QObject {
    Q_OBJECT
public:
    struct Peer {
        QPointer<QTcpSocket> socket;
        platform::rtmp::ProtocolSession session{platform::rtmp::ProtocolSession::Role::Server,
                                                [] { return 0u; }};
        std::vector<platform::rtmp::Message> received;
        platform::rtmp::ObjectEncoding encoding = platform::rtmp::ObjectEncoding::Amf0;
        bool disconnected = false;

        void send(const platform::rtmp::Message& m);
        void command(const QString& name, double tid, const QList<platform::amf::Value>& args,
                     quint32 streamId = 0);
        void status(const QString& code, const QString& level = QStringLiteral("status"),
                    quint32 streamId = 0);
        void flush();
        void close();
        // Commands received, decoded, in order.
        std::vector<platform::rtmp::Command> commands() const;
        std::vector<platform::rtmp::Message> ofType(platform::rtmp::MessageType t) const;
    };

    FakeServer();
    ~FakeServer() override;

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& app = QStringLiteral("app/room")) const;
    Peer* peer(int i = 0) { return i < int(m_peers.size()) ? m_peers[size_t(i)].get() : nullptr; }
    int peerCount() const { return int(m_peers.size()); }

    // Called for every message; return true when handled (the default script then stays out).
    std::function<bool(Peer&, const platform::rtmp::Message&)> script;
    // The connect answer of the default script: nullopt accepts, else the _error info object.
    std::optional<platform::amf::Value> rejectWith;
    bool answerConnect = true;
    platform::amf::Value successInfo; // extra members of the Success info object
    // Raw bytes sent right after the handshake (hostile input tests).
    QByteArray garbageAfterHandshake;

private:
    void onNewConnection();
    void onData(Peer& p);
    void defaultScript(Peer& p, const platform::rtmp::Message& m);

    QTcpServer m_server;
    std::vector<std::unique_ptr<Peer>> m_peers;
};
