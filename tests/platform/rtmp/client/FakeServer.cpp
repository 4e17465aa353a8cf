/*
 * Listens on a loopback port and runs one server-side protocol session for each connection.
 * Incoming bytes go through onData into the session; each decoded message is recorded, offered to
 * the test's script and, if that declines, given to defaultScript. Replies queue up in the session
 * until flush() writes them to the socket. Peers stay in the list after a disconnect, so a test
 * can still inspect what they received.
 */
#include "client/FakeServer.h"

using namespace platform::rtmp;
using platform::amf::Value;

void FakeServer::Peer::send(const Message& m) {
    session.send(m);
    flush();
}

// Stream 0 selects the connection's chunk stream, other ids the one for streams. The peer's
// current encoding applies, which is AMF0 until defaultScript accepts a connect that asks for 3.
void FakeServer::Peer::command(const QString& name, double tid, const QList<Value>& args, quint32 streamId) {
    send(encodeCommand(Command{name, tid, Value::null(), args}, encoding, streamId,
                       streamId ? csid::Stream : csid::Connection));
}

void FakeServer::Peer::status(const QString& code, const QString& level, quint32 streamId) {
    command(QStringLiteral("onStatus"), 0, {statusObject(level, code, code + QStringLiteral(" description"))},
            streamId);
}

void FakeServer::Peer::flush() {
    // The socket is a QPointer and becomes null once Qt deletes it; output then stays in the
    // session.
    if (socket && session.hasOutput())
        socket->write(session.takeOutput());
}

void FakeServer::Peer::close() {
    if (socket) {
        socket->flush();
        socket->disconnectFromHost();
    }
}

std::vector<Command> FakeServer::Peer::commands() const {
    std::vector<Command> out;
    for (const Message& m : received)
        if (isCommand(m))
            out.push_back(decodeCommand(m));
    return out;
}

std::vector<Message> FakeServer::Peer::ofType(MessageType t) const {
    std::vector<Message> out;
    for (const Message& m : received)
        if (m.is(t))
            out.push_back(m);
    return out;
}

FakeServer::FakeServer() {
    connect(&m_server, &QTcpServer::newConnection, this, &FakeServer::onNewConnection);
    // Port 0 lets the system choose a free port, which port() reports afterwards.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeServer::~FakeServer() {
    // The sockets are children of m_server, which is destroyed after m_peers. Aborting now makes
    // their disconnected handlers run while the Peer objects they write to still exist.
    for (auto& p : m_peers)
        if (p->socket)
            p->socket->abort();
}

QString FakeServer::url(const QString& app) const {
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(port()).arg(app);
}

void FakeServer::onNewConnection() {
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        auto peer = std::make_unique<Peer>();
        peer->socket = s;
        // The raw pointer stays valid when m_peers grows, because the vector moves the unique_ptr
        // and not the Peer.
        Peer* p = peer.get();
        m_peers.push_back(std::move(peer));
        connect(s, &QTcpSocket::readyRead, this, [this, p] { onData(*p); });
        connect(s, &QTcpSocket::disconnected, this, [p] { p->disconnected = true; });
    }
}

void FakeServer::onData(Peer& p) {
    // Taken before receive(), so that the garbage goes out once, in the call that completes the
    // handshake.
    const bool wasEstablished = p.session.isEstablished();
    p.session.receive(p.socket->readAll());
    if (!wasEstablished && p.session.isEstablished() && !garbageAfterHandshake.isEmpty()) {
        // The session's pending handshake bytes must leave first, or the raw bytes would land in
        // the middle of them.
        p.flush();
        p.socket->write(garbageAfterHandshake);
    }
    while (auto m = p.session.next()) {
        p.received.push_back(*m);
        if (!(script && script(p, *m)))
            defaultScript(p, *m);
    }
    p.flush();
}

void FakeServer::defaultScript(Peer& p, const Message& m) {
    if (!isCommand(m))
        return;
    const Command c = decodeCommand(m);
    if (c.name == QLatin1StringView("connect")) {
        if (!answerConnect)
            return;
        p.session.sendWindowAckSize(2500000);
        p.session.sendPeerBandwidth(2500000, BandwidthLimit::Dynamic);
        p.session.sendUserControl(UserControlEvent::streamBegin(0));
        if (rejectWith) {
            p.command(QStringLiteral("_error"), c.transactionId, {*rejectWith});
            p.close();
            return;
        }
        const int asked = c.commandObject["objectEncoding"].toInt();
        Value info = statusObject(QStringLiteral("status"), QStringLiteral("NetConnection.Connect.Success"),
                                  QStringLiteral("Connection succeeded."));
        info.set(QStringLiteral("objectEncoding"), double(asked));
        // Merged last, so a test can replace the standard members as well as add new ones.
        for (const auto& [k, v] : successInfo.members())
            info.set(k, v);
        // Sent explicitly as AMF0; the agreed encoding applies only to what follows this answer.
        p.send(encodeCommand(Command{QStringLiteral("_result"),
                                     c.transactionId,
                                     Value::object({{"fmsVer", "FMS/3,5,7,7009"}, {"capabilities", 31.0}}),
                                     {info}},
                             ObjectEncoding::Amf0));
        p.encoding = asked == 3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0;
    } else if (c.name == QLatin1StringView("createStream")) {
        // Every createStream is given stream id 1, so a test that needs distinct ids has to script
        // its own answer.
        p.command(QStringLiteral("_result"), c.transactionId, {1.0});
    }
}
