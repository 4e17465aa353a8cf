/*
 * Carries a two-way byte stream over HTTP requests, with one request in flight at a time. The
 * state runs from Idle through an optional Ident to Opening, Open, Closing and Closed. post sends
 * a request and onReply handles its answer, delivers the data and lets next choose between sending
 * queued bytes, polling at once and waiting on the poll timer. A connection lost between requests
 * is reopened by the next post; one lost during a request ends the tunnel through fail.
 */
#include "RtmptTunnel.h"

#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"

namespace platform::rtmp {

namespace {
const QByteArray kFcs = "application/x-fcs";
const QByteArray kEmptyBody(1, '\0'); // servers refuse an empty body
constexpr int kCloseLingerMs = 5000;
} // namespace

RtmptTunnel::RtmptTunnel(QObject* parent)
    : QObject(parent), m_poll(0, true), m_timeout(kRequestTimeoutMs, true) {
    m_poll.onTimeout([this] {
        // Passing true makes next send an idle request when nothing is queued; false would just
        // start the timer again.
        if (m_state == State::Open && !m_inFlight)
            next(true);
    });
    m_timeout.onTimeout([this] { fail(QStringLiteral("RTMPT request timed out")); });
}

RtmptTunnel::~RtmptTunnel() {
    close();
    if (m_socket) {
        // Let the /close (if written) go out after we are gone.
        QTcpSocket* socket = m_socket;
        m_socket = nullptr;
        // Cuts the handlers that use this object, and the next line stops the QObject parent from
        // deleting the socket with it.
        socket->disconnect(this);
        socket->setParent(nullptr);
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromHost();
            // Bounds the graceful close, so a peer that does not respond cannot keep the socket
            // for longer than 5000 ms.
            Timer::singleShot(kCloseLingerMs, socket, [socket] { socket->abort(); });
        }
    }
}

void RtmptTunnel::open(const QString& hostHeader, const QString& address, quint16 port) {
    if (m_state != State::Idle)
        throw IllegalOperationError(QStringLiteral("RTMPT tunnel already used"));
    m_hostHeader = hostHeader;
    m_address = address;
    m_port = port;
    if (m_sendIdent) {
        // This state moves on to Opening with any HTTP status, so a server that does not know the
        // path does not stop the tunnel.
        m_state = State::Ident;
        post("/fcs/ident2", kEmptyBody);
    } else {
        m_state = State::Opening;
        post("/open/1", kEmptyBody);
    }
}

void RtmptTunnel::write(const QByteArray& bytes) {
    if (m_state == State::Closing || m_state == State::Closed)
        return;
    // Bytes written before the tunnel opens or during a request collect here, in order, until next
    // takes them.
    m_out.append(bytes);
    if (m_state == State::Open && !m_inFlight) {
        // Sends now instead of waiting for the poll that was scheduled.
        m_poll.stop();
        next(false);
    }
}

// Silences all callbacks but onFinished. An open tunnel discards unsent data and tells the server
// with /close; if a request is in flight, its reply must come first and onReply then posts the
// /close. Before Open there is no session id to close, so the tunnel ends at once without calling
// onFinished, which is why RtmptTransport tests isFinished after this call.
void RtmptTunnel::close() {
    onOpened = nullptr;
    onData = nullptr;
    onFailed = nullptr;
    m_poll.stop();
    if (m_state == State::Open) {
        m_state = State::Closing;
        m_out.clear();
        if (!m_inFlight)
            post("/close/" + m_sessionId.toLatin1() + '/' + QByteArray::number(m_seq++), kEmptyBody);
        return;
    }
    if (m_state != State::Closing) {
        m_state = State::Closed;
        m_timeout.stop();
        dropSocket();
    }
}

void RtmptTunnel::ensureSocket() {
    // A socket that is still connecting is kept too; the connected handler writes the waiting
    // request.
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    dropSocket();
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    // Each connection gets a fresh parser, so a half reply or an error from the old one cannot
    // affect the new stream.
    m_parser = std::make_unique<HttpParser>(HttpParser::Kind::Response, kMaxReplyBody);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, [this] {
        guarded("rtmpt connected", [&] {
            m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            flushRequest();
        });
    });
    connect(socket, &QTcpSocket::readyRead, this, [this] { guarded("rtmpt read", [&] { onReadable(); }); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError) {
        guarded("rtmpt socket error", [&] {
            // Ignores signals from a socket that has since been replaced or dropped.
            if (socket != m_socket)
                return;
            if (m_inFlight || m_state == State::Opening || m_state == State::Ident)
                fail(QStringLiteral("RTMPT connection error: %1").arg(socket->errorString()));
            else
                dropSocket(); // between requests: the next one reconnects
        });
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        guarded("rtmpt disconnected", [&] {
            if (socket != m_socket)
                return;
            // A server may close an idle keep-alive connection; that loses nothing, as the session
            // does not depend on the socket.
            if (m_inFlight)
                fail(QStringLiteral("RTMPT connection closed by the server"));
            else
                dropSocket();
        });
    });
    m_requestWritten = false;
    socket->connectToHost(m_address, m_port);
}

void RtmptTunnel::post(const QByteArray& path, const QByteArray& body) {
    m_request = HttpMessage::request("POST", path, m_hostHeader.toUtf8(), kFcs, body);
    // Set before the socket is touched, because flushRequest, also when run from the connected
    // handler, writes nothing unless a request is in flight.
    m_inFlight = true;
    m_requestWritten = false;
    ++m_requests;
    m_timeout.start();
    ensureSocket();
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        flushRequest();
}

void RtmptTunnel::flushRequest() {
    if (!m_inFlight || m_requestWritten || !m_socket)
        return;
    // Both post and the connected handler can get here; the flag keeps a request from being
    // written twice.
    m_requestWritten = true;
    m_socket->write(m_request);
}

void RtmptTunnel::onReadable() {
    if (!m_socket)
        return;
    if (!m_parser->feed(m_socket->readAll()))
        return fail(QStringLiteral("Bad RTMPT reply: %1").arg(m_parser->errorString()));
    // Tested on every round, since handling a reply can fail or close the tunnel and so drop the
    // socket.
    while (m_socket) {
        auto reply = m_parser->take();
        if (!reply)
            break;
        if (!m_inFlight)
            return fail(QStringLiteral("Unexpected RTMPT reply"));
        const bool keep = reply->keepAlive();
        onReply(*reply);
        if (!keep && m_socket && !m_inFlight)
            dropSocket();
    }
}

void RtmptTunnel::onReply(const HttpMessage& reply) {
    // Cleared before any callback runs, so a write made from onOpened or onData can post its
    // request immediately.
    m_inFlight = false;
    m_timeout.stop();
    switch (m_state) {
    case State::Ident:
        m_state = State::Opening; // whatever the answer: only a courtesy
        post("/open/1", kEmptyBody);
        return;
    case State::Opening: {
        if (reply.status != 200)
            return fail(QStringLiteral("RTMPT open refused: HTTP %1").arg(reply.status));
        // Servers may end the id with a newline, as the gateway here does. A slash or space inside
        // it would break the paths built from it, so such ids are refused below.
        const QByteArray id = reply.body.trimmed();
        if (id.isEmpty() || id.size() > 128 || id.contains('/') || id.contains(' '))
            return fail(QStringLiteral("Bad RTMPT session id"));
        m_sessionId = QString::fromLatin1(id);
        m_seq = 0;
        m_state = State::Open;
        if (onOpened)
            onOpened();
        // onOpened may already have written, which posted a request, or closed the tunnel; next
        // must not run in either case.
        if (m_state == State::Open && !m_inFlight)
            next(false);
        return;
    }
    case State::Open: {
        // RtmptTransport looks for the words "closed by the server" in this text to report a
        // normal close instead of an error, so the wording must stay in step with it.
        if (reply.status != 200)
            return fail(reply.status == 404 || reply.status == 400
                            ? QStringLiteral("RTMPT session closed by the server")
                            : QStringLiteral("RTMPT request failed: HTTP %1").arg(reply.status));
        if (reply.body.isEmpty())
            return fail(QStringLiteral("RTMPT reply without an interval byte"));
        m_interval = quint8(reply.body[0]);
        const QByteArray data = reply.body.mid(1);
        if (!data.isEmpty() && onData)
            onData(data);
        // A reply with data suggests more is waiting, so the next poll goes out at once; an empty
        // one leads to a pause.
        if (m_state == State::Open && !m_inFlight)
            next(!data.isEmpty());
        return;
    }
    case State::Closing:
        // m_request still holds the last request posted, so its path tells the answer to /close
        // from the answer to an earlier request.
        if (!reply.body.isEmpty() && reply.status == 200 && m_request.startsWith("POST /close/")) {
            m_state = State::Closed;
            dropSocket();
            if (auto finished = std::exchange(onFinished, nullptr))
                finished();
            return;
        }
        // The reply to the request before /close.
        post("/close/" + m_sessionId.toLatin1() + '/' + QByteArray::number(m_seq++), kEmptyBody);
        return;
    case State::Idle:
    case State::Closed:
        return;
    }
}

void RtmptTunnel::next(bool replyHadData) {
    const QByteArray session = m_sessionId.toLatin1();
    if (!m_out.isEmpty()) {
        // Sends at most kMaxSendBody bytes; the rest stays queued and follows after the reply,
        // ahead of any poll.
        const QByteArray body = m_out.left(kMaxSendBody);
        m_out.remove(0, body.size());
        post("/send/" + session + '/' + QByteArray::number(m_seq++), body);
    } else if (replyHadData) {
        post("/idle/" + session + '/' + QByteArray::number(m_seq++), kEmptyBody);
    } else {
        // The server's interval byte sets the pause: 0x21 gives 33 units. A byte of 0 is raised to
        // 1, so empty replies cannot turn into polling without a pause.
        m_poll.start(qMax(1, int(m_interval)) * kIntervalUnitMs);
    }
}

void RtmptTunnel::fail(const QString& error) {
    if (m_state == State::Closed)
        return;
    // Read before the state is overwritten: a failure while closing is not reported as an error,
    // but onFinished still runs so the owner can delete the tunnel.
    const bool wasClosing = m_state == State::Closing;
    m_state = State::Closed;
    m_inFlight = false;
    m_poll.stop();
    m_timeout.stop();
    m_out.clear();
    dropSocket();
    // The callback is moved out and the state settled before it runs, so it may call close on this
    // tunnel, and it cannot be called a second time.
    auto cb = std::exchange(onFailed, nullptr);
    onOpened = nullptr;
    onData = nullptr;
    if (cb && !wasClosing)
        cb(error);
    if (auto finished = std::exchange(onFinished, nullptr))
        finished();
}

void RtmptTunnel::dropSocket() {
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Cleared and disconnected first, because abort can emit disconnected, which would otherwise
    // come back into the handlers above.
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace platform::rtmp
