/*
 * Drives a bare client-side ProtocolSession from tests. Incoming bytes enter through feed(), which
 * turns them into messages and queues them in the inbox; the wait functions poll that inbox and
 * take out what matches. Outgoing messages are encoded by the session, and flushOut() hands its
 * pending output to `out`, which connectTcp() points at a socket. Answers to bandwidth checks are
 * the one thing sent without a test asking for it.
 */
#include "RawClient.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace rtmptest {

// The session's opening bytes are produced here, before there is anywhere to send them. They stay
// in the session until the first flushOut() that finds `out` set.
RawClient::RawClient() {
    session.start();
}

RawClient::~RawClient() {
    if (m_socket) {
        // Disconnecting first keeps the signals raised by abort() from calling back into an object
        // that is being destroyed. The socket has no parent, so it is deleted here.
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

// True means that TCP is connected, not that the handshake is finished; a test that needs the
// latter waits for session.isEstablished().
bool RawClient::connectTcp(quint16 port) {
    m_socket = new QTcpSocket;
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { feed(m_socket->readAll()); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { m_closed = true; });
    out = [this](const QByteArray& b) {
        if (m_socket)
            m_socket->write(b);
    };
    m_socket->connectToHost(QHostAddress::LocalHost, port);
    if (!testsupport::waitFor([this] { return m_socket->state() == QAbstractSocket::ConnectedState; }))
        return false;
    // Sends what the constructor left in the session. Without this the server would hear nothing,
    // as the other flushes follow a send or incoming bytes.
    flushOut();
    return true;
}

void RawClient::stopReading() {
    QObject::disconnect(m_socket, &QTcpSocket::readyRead, this, nullptr);
    // Dropping the handler is not enough, since Qt would go on moving bytes from the kernel into
    // its own buffer. A limit of one byte stops that; zero would mean no limit.
    m_socket->setReadBufferSize(1);
}

void RawClient::resumeReading() {
    m_socket->setReadBufferSize(0);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { feed(m_socket->readAll()); });
    // Bytes already in Qt's buffer need not raise readyRead again, so they are drained by hand.
    if (m_socket->bytesAvailable() > 0)
        feed(m_socket->readAll());
}

void RawClient::flushOut() {
    if (session.hasOutput() && out)
        out(session.takeOutput());
}

// One piece of input may complete several messages or none, hence the loop. An exception ends it
// and is kept in lastError; messages queued before it stay in the inbox. The flush comes after
// either outcome, because receiving can itself produce output.
void RawClient::feed(const QByteArray& bytes) {
    try {
        session.receive(bytes);
        while (auto m = session.next()) {
            if (answerBandwidthChecks && isCommand(*m)) {
                const Command c = decodeCommand(*m);
                // A zero transaction id means that the caller wants no answer. An answered check
                // is left out of the inbox, so a test that waits for onBWCheck has to turn
                // answering off first.
                if (c.name == QLatin1String("onBWCheck") && c.transactionId != 0) {
                    send(encodeCommand(Command{"_result", c.transactionId, amf::Value::null(), {0}},
                                       ObjectEncoding::Amf0));
                    continue;
                }
            }
            inbox.push_back(*m);
        }
    } catch (const std::exception& e) {
        lastError = QString::fromUtf8(e.what());
    }
    flushOut();
}

void RawClient::send(const Message& m) {
    session.send(m);
    flushOut();
}

// Bypasses the session, which therefore knows nothing of these bytes. Without a carrier they are
// dropped.
void RawClient::sendRaw(const QByteArray& bytes) {
    if (out)
        out(bytes);
}

void RawClient::command(const QString& name, double tid, const QList<amf::Value>& args, quint32 streamId,
                        bool amf3, amf::Value commandObject) {
    // Stream 0 is the connection itself and has its own chunk stream; commands for another stream
    // travel on the one that data() uses too.
    send(encodeCommand(Command{name, tid, commandObject, args},
                       amf3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0, streamId,
                       streamId ? csid::Stream : csid::Connection));
}

void RawClient::data(quint32 streamId, const QString& handler, const QList<amf::Value>& args, quint32 ts) {
    send(encodeData(DataMessage{handler, args}, ObjectEncoding::Amf0, streamId, csid::Stream, ts));
}

void RawClient::media(quint32 streamId, MessageType type, quint32 ts, const QByteArray& payload) {
    Message m;
    m.csid = type == MessageType::Audio ? csid::Audio : csid::Video;
    m.type = quint8(type);
    m.timestamp = ts;
    m.streamId = streamId;
    m.payload = payload;
    send(m);
}

// Takes the first _result or _error of whatever transaction, so it belongs before other calls are
// made. Empty if neither comes in time.
std::optional<Command> RawClient::connectApp(const QString& app, const QList<amf::Value>& args,
                                             int objectEncoding) {
    amf::Value obj = amf::Value::object({{"app", app},
                                         {"flashVer", "LNX 11,2,202,235"},
                                         {"tcUrl", "rtmp://127.0.0.1/" + app},
                                         {"fpad", false},
                                         {"capabilities", 239.0},
                                         {"audioCodecs", 3575.0},
                                         {"videoCodecs", 252.0},
                                         {"videoFunction", 1.0},
                                         {"objectEncoding", double(objectEncoding)}});
    command("connect", 1, args, 0, false, obj);
    auto m = waitFor([](const Message& m) {
        if (!isCommand(m))
            return false;
        const QString n = decodeCommand(m).name;
        return n == QLatin1String("_result") || n == QLatin1String("_error");
    });
    if (!m)
        return std::nullopt;
    return decodeCommand(*m);
}

quint32 RawClient::createStream() {
    // Shared by all clients and starting at 101, so these ids stay clear of the small ones that
    // tests pick themselves, such as 77.
    static double tid = 100;
    const double mine = ++tid;
    command("createStream", mine);
    // A refusal comes as _error, which does not match, so a refused stream yields 0 after the full
    // wait.
    auto m = waitFor([mine](const Message& m) {
        return isCommand(m) && decodeCommand(m).name == QLatin1String("_result") &&
               decodeCommand(m).transactionId == mine;
    });
    return m ? quint32(decodeCommand(*m).args.value(0).toInt()) : 0;
}

// Every poll scans the inbox from the oldest message, so a match that arrived before the call is
// found at once. Messages passed over stay, which means that successive waits do not prove an
// order of arrival. The function returns right after erase(), which invalidates the iterator.
std::optional<Message> RawClient::waitFor(const std::function<bool(const Message&)>& pred, int ms) {
    std::optional<Message> found;
    testsupport::waitFor(
        [&] {
            for (auto it = inbox.begin(); it != inbox.end(); ++it) {
                if (pred(*it)) {
                    found = *it;
                    inbox.erase(it);
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

std::optional<Command> RawClient::waitCommand(const QString& name, int ms) {
    auto m = waitFor([&](const Message& m) { return isCommand(m) && decodeCommand(m).name == name; }, ms);
    if (!m)
        return std::nullopt;
    return decodeCommand(*m);
}

bool RawClient::waitStatus(quint32 streamId, const QString& code, int ms) {
    return waitFor(
               [&](const Message& m) {
                   if (!isCommand(m) || m.streamId != streamId)
                       return false;
                   const Command c = decodeCommand(m);
                   return c.name == QLatin1String("onStatus") && c.args.value(0)["code"].toString() == code;
               },
               ms)
        .has_value();
}

// The flag is set by the TCP socket's disconnected signal, so with another carrier this runs into
// its time limit.
bool RawClient::waitClosed(int ms) {
    return testsupport::waitFor([this] { return m_closed; }, ms);
}

} // namespace rtmptest
