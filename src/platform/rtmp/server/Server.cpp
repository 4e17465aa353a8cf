#include "Server.h"

#include "TcpLink.h"

#include "platform/core/Logging.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/rtmpt/RtmptGateway.h"

#include <QDir>
#include <QTcpSocket>
#include <unistd.h>

namespace platform::rtmp {

namespace {
// The handshake's first byte is the RTMP version (3; 6, 8, 9 for the encrypted kinds); an HTTP
// request starts with a method name.
bool looksLikeRtmp(char first) {
    return quint8(first) < 0x20;
}
} // namespace

Server::Server(QObject* parent)
    : QObject(parent), m_app(nullptr), m_gateway(std::make_unique<RtmptGateway>()) {
    connect(&m_tcp, &QTcpServer::newConnection, this,
            [this] { guarded("rtmp server accept", [&] { onNewConnection(); }); });
    // Qt pauses the listener for good when accept fails for want of descriptors.
    connect(&m_tcp, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        guarded("rtmp server accept error", [&] { acceptFailed(); });
    });
    m_gateway->onSession = [this](std::shared_ptr<RtmptServerSession> session) { adoptLink(session, [] {}); };
}

Server::~Server() {
    close();
}

bool Server::listen(const QHostAddress& address, quint16 port) {
    return m_tcp.listen(address, port);
}

quint16 Server::port() const {
    return m_tcp.serverPort();
}

void Server::close() {
    m_tcp.close();
    const auto clients = m_clients;
    for (ServerClient* c : clients)
        c->disconnect();
    m_gateway->closeAll();
}

QList<ServerClient*> Server::clients() const {
    return m_clients;
}

QString Server::recordingPath(const QString& streamName) const {
    if (m_folder.isEmpty() || streamName.isEmpty() || streamName.contains('\\') || streamName.contains(':') ||
        streamName.startsWith('/') || streamName.contains(QChar(0)))
        return {};
    const QStringList parts = streamName.split('/');
    if (parts.contains(QStringLiteral("..")) || parts.contains(QStringLiteral(".")) ||
        parts.contains(QString()))
        return {};
    QString path = QDir(m_folder).filePath(streamName);
    if (!path.endsWith(QLatin1String(".flv"), Qt::CaseInsensitive))
        path += QLatin1String(".flv");
    return path;
}

void Server::acceptFailed() {
    if (!m_tcp.isListening())
        return;
    m_tcp.pauseAccepting();
    qCInfo(lcRtmpServer) << "accept failed:" << m_tcp.errorString() << "- retrying in"
                         << m_limits.acceptRetryMs << "ms";
    Timer::singleShot(m_limits.acceptRetryMs, this, [this] { resumeListening(); });
}

// Qt's socket engine keeps the first error it met for good, so every later "no connection
// waiting" would read as the same failure: the listener goes on with a fresh engine on a copy of
// its descriptor (the same socket, so nothing waiting in its backlog is lost).
void Server::resumeListening() {
    if (!m_tcp.isListening())
        return;
    const int fresh = ::dup(int(m_tcp.socketDescriptor()));
    if (fresh < 0) {
        Timer::singleShot(m_limits.acceptRetryMs, this, [this] { resumeListening(); });
        return;
    }
    m_tcp.close();
    if (!m_tcp.setSocketDescriptor(fresh)) {
        qCWarning(lcRtmpServer) << "cannot listen again:" << m_tcp.errorString();
        ::close(fresh);
    }
}

int Server::establishedClients() const {
    return int(std::count_if(m_clients.cbegin(), m_clients.cend(), [](const ServerClient* c) {
        return c->state() != ServerClient::State::Handshake;
    }));
}

// One more connection is about to wait for its handshake: the oldest waiting one goes when the
// waiting ones are at their bound.
void Server::makeRoomForPending() {
    m_sniffing.removeAll(nullptr);
    int waiting = int(m_sniffing.size());
    for (const ServerClient* c : std::as_const(m_clients))
        waiting += c->state() == ServerClient::State::Handshake ? 1 : 0;
    if (waiting < m_limits.maxPendingClients)
        return;
    if (!m_sniffing.isEmpty()) {
        QPointer<QTcpSocket> oldest = m_sniffing.takeFirst();
        oldest->abort(); // its disconnected handler deletes it
        return;
    }
    for (ServerClient* c : std::as_const(m_clients)) {
        if (c->state() == ServerClient::State::Handshake) {
            c->fault(QStringLiteral("too many connections waiting for their handshake"));
            return;
        }
    }
}

void Server::onNewConnection() {
    while (QTcpSocket* socket = m_tcp.nextPendingConnection()) {
        if (establishedClients() >= m_limits.maxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        makeRoomForPending();
        socket->setParent(this);
        sniff(socket);
    }
}

void Server::sniff(QTcpSocket* socket) {
    m_sniffing.append(socket);
    auto decided = std::make_shared<bool>(false);
    auto decide = [this, socket, decided] {
        if (*decided || socket->bytesAvailable() < 1)
            return;
        *decided = true;
        m_sniffing.removeAll(socket);
        socket->disconnect(this);
        const QByteArray first = socket->readAll();
        if (looksLikeRtmp(first[0])) {
            auto link = std::make_shared<TcpLink>(socket, first);
            adoptLink(link, [link] { link->start(); });
        } else {
            m_gateway->adopt(socket, first);
        }
    };
    connect(socket, &QTcpSocket::readyRead, this, [decide] { guarded("rtmp server sniff", decide); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, decided] {
        if (!*decided) {
            *decided = true;
            m_sniffing.removeAll(socket);
            socket->deleteLater();
        }
    });
    // A connection that never says anything is dropped.
    Timer::singleShot(m_limits.connectTimeoutMs, socket, [this, socket, decided] {
        if (!*decided) {
            *decided = true;
            m_sniffing.removeAll(socket);
            socket->abort();
            socket->deleteLater();
        }
    });
    decide();
}

void Server::adoptLink(std::shared_ptr<ClientLink> link, std::function<void()> start) {
    if (link->isTunnel())
        makeRoomForPending(); // plain connections made room when they were accepted
    auto* client = new ServerClient(*this, link, QString::number(m_nextClientId++));
    client->setParent(this);
    m_clients.append(client);
    client->start();
    start();
}

void Server::clientGone(ServerClient* client) {
    if (m_clients.removeOne(client))
        client->deleteLater();
}

} // namespace platform::rtmp
