#include "HostilePeers.h"

#include "support/Wait.h"

#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace standin::hostile {

using platform::rtmp::Command;
using platform::rtmp::ObjectEncoding;
using platform::rtmp::ProtocolSession;

qint64 residentKiB() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

namespace {
amf::Value connectObject(const QString& app, quint16 port) {
    return amf::Value::object({{"app", app},
                               {"flashVer", "LNX 11,2,202,235"},
                               {"tcUrl", QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(port).arg(app)},
                               {"objectEncoding", 0.0}});
}
} // namespace

RawRtmp::RawRtmp() : m_socket(std::make_unique<QTcpSocket>()), m_session(ProtocolSession::Role::Client) {}
RawRtmp::~RawRtmp() = default;

bool RawRtmp::open(quint16 port) {
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    return m_socket->waitForConnected(5000);
}

bool RawRtmp::connect(quint16 port, const QString& app, const QList<amf::Value>& args) {
    if (!open(port))
        return false;
    m_session.start();
    m_socket->write(m_session.takeOutput());
    if (!testsupport::waitFor(
            [&] {
                pump();
                return m_session.isEstablished();
            },
            5000))
        return false;
    m_session.send(platform::rtmp::encodeConnect(
        Command{QStringLiteral("connect"), 1, connectObject(app, port), args}, ObjectEncoding::Amf0));
    m_socket->write(m_session.takeOutput());
    return waitCommand(QStringLiteral("_result"), 1).has_value();
}

void RawRtmp::sendRaw(const QByteArray& bytes) {
    m_socket->write(bytes);
}

void RawRtmp::call(const QString& name, double tid, const QList<amf::Value>& args) {
    m_session.send(
        platform::rtmp::encodeCommand(Command{name, tid, amf::Value::null(), args}, ObjectEncoding::Amf0));
    m_socket->write(m_session.takeOutput());
}

void RawRtmp::pump() {
    if (m_socket->bytesAvailable() <= 0)
        return;
    m_session.receive(m_socket->readAll());
    while (auto m = m_session.next()) {
        if (m->messageType() == platform::rtmp::MessageType::CommandAmf0 ||
            m->messageType() == platform::rtmp::MessageType::CommandAmf3)
            m_commands.append(platform::rtmp::decodeCommand(*m));
    }
    if (m_session.hasOutput())
        m_socket->write(m_session.takeOutput());
}

std::optional<Command> RawRtmp::waitCommand(const QString& name, double tid, int limitMs) {
    std::optional<Command> found;
    static_cast<void>(testsupport::waitFor(
        [&] {
            pump();
            for (const Command& c : std::as_const(m_commands))
                if (c.name == name && c.transactionId == tid)
                    found = c;
            return found.has_value();
        },
        limitMs));
    return found;
}

bool RawRtmp::isOpen() const {
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool RawRtmp::waitClosed(int limitMs) {
    return testsupport::waitFor([&] { return !isOpen(); }, limitMs);
}

RawTunnel::RawTunnel(quint16 port) {
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    m_socket.waitForConnected(5000);
}

RawTunnel::Reply RawTunnel::request(const QByteArray& command, const QByteArray& body) {
    m_socket.write("POST " + command + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-fcs\r\n" +
                   "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    Reply reply;
    static_cast<void>(testsupport::waitFor(
        [&] {
            m_buffer += m_socket.readAll();
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return m_socket.state() != QAbstractSocket::ConnectedState;
            const QByteArray head = m_buffer.left(end);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (m_buffer.size() < end + 4 + length)
                return false;
            reply.status = head.mid(9, 3).toInt();
            reply.body = m_buffer.mid(end + 4, length);
            m_buffer.remove(0, end + 4 + length);
            return true;
        },
        5000));
    return reply;
}

QString RawTunnel::connect(const QString& app, const QList<amf::Value>& args) {
    const Reply opened = request("/open/1");
    if (opened.status != 200)
        return {};
    m_id = QString::fromLatin1(opened.body.trimmed());
    ProtocolSession session(ProtocolSession::Role::Client);
    session.start();
    const QByteArray path = "/send/" + m_id.toLatin1() + "/";
    QByteArray out = session.takeOutput();
    for (int polls = 0; polls < 50 && !session.isEstablished(); ++polls) {
        const Reply r = request(path + QByteArray::number(m_seq++), out);
        out.clear();
        if (r.status != 200)
            return {};
        session.receive(r.body.mid(1));
        out = session.takeOutput();
    }
    if (!session.isEstablished())
        return {};
    session.send(platform::rtmp::encodeConnect(
        Command{QStringLiteral("connect"), 1, connectObject(app, m_socket.peerPort()), args},
        ObjectEncoding::Amf0));
    out += session.takeOutput();
    for (int polls = 0; polls < 50; ++polls) {
        const Reply r = request(path + QByteArray::number(m_seq++), out);
        out.clear();
        if (r.status != 200)
            return {};
        session.receive(r.body.mid(1));
        while (auto m = session.next())
            if (m->messageType() == platform::rtmp::MessageType::CommandAmf0 &&
                platform::rtmp::decodeCommand(*m).name == QLatin1String("_result"))
                return m_id;
        out = session.takeOutput();
    }
    return {};
}

DescriptorSqueeze::DescriptorSqueeze(int leave) {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // A little above the highest descriptor in use, so that taking the rest is quick.
    int highest = 0;
    for (int fd = 0; fd < 65536; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            highest = fd;
    m_savedSoft = qint64(limit.rlim_cur);
    rlimit lowered = limit;
    lowered.rlim_cur = rlim_t(qMin<qint64>(qint64(limit.rlim_cur), highest + 64));
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (;;) {
        const int fd = dup(0);
        if (fd < 0)
            break;
        m_fds.push_back(fd);
    }
    for (int i = 0; i < leave && !m_fds.empty(); ++i) {
        ::close(m_fds.back());
        m_fds.pop_back();
    }
}

DescriptorSqueeze::~DescriptorSqueeze() {
    release();
}

void DescriptorSqueeze::release() {
    for (int fd : m_fds)
        ::close(fd);
    m_fds.clear();
    if (m_savedSoft >= 0) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = rlim_t(m_savedSoft);
        setrlimit(RLIMIT_NOFILE, &limit);
        m_savedSoft = -1;
    }
}

} // namespace standin::hostile
