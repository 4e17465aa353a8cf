#include "HttpGate.h"

#include "platform/core/Logging.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"

#include <QPointer>
#include <QTcpSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace standin::web {

namespace {

constexpr int kCloseFlushMs = 2000;

QByteArray reasonOf(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Error";
    }
}

} // namespace

// Follows one connection's requests from the bytes alone: where each head ends and how long its
// body is, so limits apply before Qt's server has buffered anything worth speaking of.
class GateWatch : public QObject {
public:
    GateWatch(HttpGate* gate, QTcpSocket* socket)
        : QObject(socket), m_gate(gate), m_socket(socket), m_request(gate->limits().requestTimeoutMs, true),
          m_idle(gate->limits().idleTimeoutMs, true) {
        ++gate->m_open;
        m_request.onTimeout([this] { refuse(408, "The request did not arrive in time."); });
        m_idle.onTimeout([this] { close(); });
        connect(socket, &QTcpSocket::readyRead, this,
                [this] { platform::guarded("http gate read", [&] { onReadyRead(); }); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this](qint64) {
            platform::guarded("http gate written", [&] {
                if (m_socket && m_socket->bytesToWrite() == 0 && !m_closing) {
                    m_awaiting = 0; // every answer so far went out
                    update();
                }
            });
        });
        update();
    }
    ~GateWatch() override {
        if (m_gate)
            --m_gate->m_open;
    }

private:
    bool inRequest() const { return !m_head.isEmpty() || m_remaining > 0; }

    void onReadyRead() {
        if (!m_socket)
            return;
        if (m_closing) {
            m_socket->readAll(); // refused: nothing more reaches the server
            return;
        }
        const qint64 n = m_socket->bytesAvailable();
        if (n <= 0)
            return;
        feed(m_socket->peek(n));
        if (m_closing)
            m_socket->readAll();
        update();
    }

    void feed(QByteArray input) {
        const HttpGate::Limits& limits = m_gate->limits();
        while (!input.isEmpty() && !m_closing) {
            if (m_remaining > 0) {
                const qint64 take = qMin<qint64>(input.size(), m_remaining);
                m_remaining -= take;
                input.remove(0, take);
                if (m_remaining == 0)
                    ++m_awaiting;
                continue;
            }
            m_head.append(input);
            input.clear();
            while (m_head.startsWith("\r\n")) // blank lines between requests are allowed
                m_head.remove(0, 2);
            const qsizetype end = m_head.indexOf("\r\n\r\n");
            if ((end < 0 && m_head.size() > limits.maxHeadBytes) || end + 4 > limits.maxHeadBytes)
                return refuse(431, "The request head is too long.");
            if (end < 0)
                return;
            const QByteArray head = m_head.left(end);
            input = m_head.mid(end + 4);
            m_head.clear();
            if (!readHead(head))
                return;
            if (m_remaining == 0)
                ++m_awaiting;
        }
    }

    bool readHead(const QByteArray& head) {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/")) {
            refuse(400, "The request line cannot be read.");
            return false;
        }
        std::optional<qint64> length;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "transfer-encoding" && value.toLower() != "identity") {
                // Sized bodies only: a chunked one would be buffered unseen.
                refuse(411, "Send the body with a Content-Length.");
                return false;
            }
            if (name == "content-length") {
                bool ok = !value.isEmpty();
                for (char c : value)
                    ok = ok && c >= '0' && c <= '9';
                const qint64 n = ok && value.size() <= 18 ? value.toLongLong() : -1;
                if (n < 0 || (length && *length != n)) {
                    refuse(400, "The Content-Length cannot be read.");
                    return false;
                }
                length = n;
            }
        }
        const qint64 limit = m_gate->bodyLimitFor(requestLine[1]);
        if (length.value_or(0) > limit) {
            refuse(413, QStringLiteral("The body may be at most %1 bytes.").arg(limit).toUtf8());
            return false;
        }
        m_remaining = length.value_or(0);
        return true;
    }

    void update() {
        if (m_closing || !m_socket)
            return;
        if (!inRequest())
            m_request.stop();
        else if (!m_request.isActive())
            m_request.start();
        if (!inRequest() && m_awaiting == 0)
            m_idle.start();
        else
            m_idle.stop();
    }

    void refuse(int status, const QByteArray& why) {
        if (m_closing || !m_socket)
            return;
        ++m_gate->m_refused;
        qCInfo(lcStandinHttp) << "refused" << status << m_socket->peerAddress().toString() << why;
        m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) +
                        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(why.size()) + "\r\nConnection: close\r\n\r\n" + why);
        close();
    }

    // Ends the connection after what was written: the answer goes out, then our side of the
    // connection is shut while the peer's further bytes are read and dropped (a peer still sending
    // a body would otherwise get a reset that can destroy the answer before it is read).
    void close() {
        if (m_closing || !m_socket)
            return;
        m_closing = true;
        m_request.stop();
        m_idle.stop();
        QPointer<QTcpSocket> socket = m_socket;
        const auto shutWrite = [socket] {
            if (socket && socket->bytesToWrite() == 0 && socket->socketDescriptor() >= 0)
                ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        };
        socket->flush();
        shutWrite();
        connect(socket, &QTcpSocket::bytesWritten, this, [shutWrite](qint64) { shutWrite(); });
        connect(socket, &QTcpSocket::disconnected, socket, [socket] { socket->abort(); });
        // A peer that never reads, or never stops sending, would keep the descriptor for ever.
        platform::Timer::singleShot(kCloseFlushMs, socket, [socket] {
            if (socket)
                socket->abort();
        });
    }

    QPointer<HttpGate> m_gate;
    QPointer<QTcpSocket> m_socket;
    platform::Timer m_request;
    platform::Timer m_idle;
    QByteArray m_head;      // the head being read
    qint64 m_remaining = 0; // body bytes still to come
    int m_awaiting = 0;     // requests complete and not yet answered
    bool m_closing = false;
};

HttpGate::HttpGate(QObject* parent) : QTcpServer(parent) {
    // Qt pauses the listener for good when accepting fails (no descriptors left).
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        platform::guarded("http gate accept", [&] { acceptFailed(); });
    });
}

HttpGate::~HttpGate() = default;

qint64 HttpGate::bodyLimitFor(const QByteArray& target) const {
    return m_bodyLimit ? m_bodyLimit(target) : m_limits.maxBodyBytes;
}

void HttpGate::acceptFailed() {
    pauseAccepting();
    qCInfo(lcStandinHttp) << "accept failed:" << errorString() << "- retrying in" << m_limits.acceptRetryMs
                          << "ms";
    platform::Timer::singleShot(m_limits.acceptRetryMs, this, [this] { resumeListening(); });
}

// Qt's socket engine keeps the first error it met for good, so every later "no connection
// waiting" would read as the same failure: listening goes on with a fresh engine on a copy of the
// descriptor (the same socket, so nothing waiting in its backlog is lost).
void HttpGate::resumeListening() {
    if (!isListening())
        return;
    const int fresh = ::dup(int(socketDescriptor()));
    if (fresh < 0) {
        platform::Timer::singleShot(m_limits.acceptRetryMs, this, [this] { resumeListening(); });
        return;
    }
    close();
    if (!setSocketDescriptor(fresh)) {
        qCWarning(lcStandinHttp) << "cannot listen again:" << errorString();
        ::close(fresh);
    }
}

void HttpGate::incomingConnection(qintptr handle) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        ::close(int(handle));
        return;
    }
    new GateWatch(this, socket);
    addPendingConnection(socket);
}

} // namespace standin::web
