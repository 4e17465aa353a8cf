/*
 * Serves the server end of the tunnel over HTTP. adopt wires a socket to a parser and two timers,
 * and passes each parsed request to handle, which finds or creates the session named in the path
 * and returns the reply bytes. Sessions live in one map and are not bound to a connection, so
 * successive requests of a session may come over different sockets. A timer sweeps out silent or
 * finished sessions and runs while the map has entries.
 */
#include "RtmptGateway.h"

#include "HttpParser.h"

#include "platform/core/Clock.h"
#include "platform/core/UncaughtErrors.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace platform::rtmp {

namespace {
const QByteArray kFcs = "application/x-fcs";
constexpr int TcpCloseFlushMs = 2000;

QByteArray notFound() {
    return HttpMessage::response(404, "Not Found", "text/plain", "Not Found");
}
QByteArray ok(const QByteArray& body) {
    return HttpMessage::response(200, "OK", kFcs, body);
}
} // namespace

// The sweep comes every 30,000 / 3 = 10,000 ms, so a silent session may last up to about 40
// seconds before it is dropped.
RtmptGateway::RtmptGateway(QObject* parent) : QObject(parent), m_sweep(kSessionTimeoutMs / 3) {
    m_sweep.onTimeout([this] { sweep(); });
}

RtmptGateway::~RtmptGateway() {
    closeAll();
}

void RtmptGateway::closeAll() {
    // Iterates over a copy with the map already emptied, so a close callback that calls back into
    // the gateway cannot disturb the loop. The copy also keeps the sessions alive until each is
    // closed.
    const auto sessions = m_sessions;
    m_sessions.clear();
    for (const auto& s : sessions)
        s->handleClose();
    m_sweep.stop();
}

QString RtmptGateway::newSessionId() const {
    for (;;) {
        const quint64 n = QRandomGenerator::system()->generate64();
        // Pads to a fixed 16 digits: 255 becomes 00000000000000FF.
        const QString id = QString::number(n, 16).toUpper().rightJustified(16, '0');
        if (!m_sessions.contains(id))
            return id;
    }
}

void RtmptGateway::sweep() {
    const qint64 now = Clock::instance().elapsed();
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        // This reference keeps the session alive after erase gives up the map's own, so
        // handleClose can still run on it.
        auto session = it.value();
        if (session->isFinished() || now - session->lastRequestAt() > kSessionTimeoutMs) {
            it = m_sessions.erase(it);
            session->handleClose();
        } else {
            ++it;
        }
    }
    if (m_sessions.isEmpty())
        m_sweep.stop();
}

// Called when the session limit is reached, to make room at once instead of waiting for the next
// sweep. Sessions the server closed before they were established go even if they still have queued
// bytes.
void RtmptGateway::dropAbandoned() {
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        auto session = it.value();
        if (session->isAbandoned() || session->isFinished()) {
            it = m_sessions.erase(it);
            session->handleClose();
        } else {
            ++it;
        }
    }
}

QByteArray RtmptGateway::handle(const HttpMessage& request, const QString& peer) {
    if (request.method != "POST")
        return HttpMessage::response(405, "Method Not Allowed", "text/plain", "");
    const QList<QByteArray> parts = request.target.split('/'); // "", command, id, seq
    // value gives an empty array when the part is missing, so a short target ends in the 404
    // below. The sequence number is not read.
    const QByteArray command = parts.value(1);
    if (command == "open") {
        if (m_sessions.size() >= kMaxSessions)
            dropAbandoned();
        // Counted again, because the purge may have freed nothing.
        if (m_sessions.size() >= kMaxSessions)
            return HttpMessage::response(503, "Service Unavailable", "text/plain", "");
        auto session = std::make_shared<RtmptServerSession>(newSessionId(), peer);
        // The last request time starts at 0, so without this a sweep could take a new session for
        // one that has long been silent.
        session->touch();
        m_sessions.insert(session->id(), session);
        if (!m_sweep.isActive())
            m_sweep.start();
        // Runs before the id is returned, so the RTMP side is attached before the client can send
        // its first data.
        if (onSession)
            onSession(session);
        return ok(session->id().toLatin1() + '\n');
    }
    if (command != "send" && command != "idle" && command != "close")
        return notFound(); // /fcs/ident2 and anything else
    const QString id = QString::fromLatin1(parts.value(2));
    auto it = m_sessions.find(id);
    // A finished session stays in the map until a request or a sweep meets it. Answering 404 tells
    // the client's tunnel that the server ended the session.
    if (it == m_sessions.end() || it.value()->isFinished()) {
        if (it != m_sessions.end()) {
            auto session = it.value();
            m_sessions.erase(it);
            session->handleClose();
        }
        return notFound();
    }
    auto session = it.value(); // keeps it alive through the callbacks below
    if (command == "close") {
        m_sessions.erase(it);
        session->handleClose();
        // The client's tunnel needs a non-empty body with status 200 to count the close as done.
        return ok(QByteArray(1, '\0'));
    }
    if (command == "send")
        return ok(session->handleSend(request.body));
    return ok(session->handleIdle());
}

void RtmptGateway::adopt(QTcpSocket* socket, QByteArray initial) {
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    auto parser = std::make_shared<HttpParser>(HttpParser::Kind::Request, kMaxRequestBody);
    const QString peer = socket->peerAddress().toString() + ':' + QString::number(socket->peerPort());
    // An idle connection, or one whose request never completes, holds a descriptor: both end.
    auto idle = std::make_shared<Timer>(kConnectionIdleMs, true);
    auto unfinished = std::make_shared<Timer>(kRequestTimeoutMs, true);
    // The timer callbacks can outlive the socket, so they reach it through a pointer that turns
    // null when it is deleted.
    const QPointer<QTcpSocket> guard = socket;
    idle->onTimeout([guard] {
        if (guard)
            guard->abort();
    });
    unfinished->onTimeout([guard] {
        if (!guard)
            return;
        guard->write(HttpMessage::response(408, "Request Timeout", "text/plain", "", false));
        // Lets the pending 408 go out before closing; the abort below ends the wait if the peer
        // does not take it within 2000 ms.
        guard->disconnectFromHost();
        Timer::singleShot(TcpCloseFlushMs, guard, [guard] {
            if (guard)
                guard->abort();
        });
    });
    idle->start();
    auto serve = [this, socket, parser, peer, idle, unfinished](const QByteArray& bytes) {
        if (!parser->feed(bytes)) {
            socket->write(HttpMessage::response(400, "Bad Request", "text/plain", "", false));
            socket->disconnectFromHost();
            return;
        }
        bool answered = false;
        // One read can complete several requests; they are answered in arrival order, as HTTP
        // requires.
        while (auto request = parser->take()) {
            answered = true;
            socket->write(handle(*request, peer));
            if (!request->keepAlive()) {
                socket->disconnectFromHost();
                return;
            }
        }
        // Restarted by answered requests and not by mere bytes, so a trickle of data does not
        // extend the idle time.
        if (answered)
            idle->start();
        if (parser->hasPartial()) {
            // Later pieces of the same request do not restart the clock: one begun at 0 s and
            // still incomplete at 10 s times out, however often bytes arrive. After an answer, the
            // leftover bytes belong to a new request, which gets its full time.
            if (answered || !unfinished->isActive())
                unfinished->start();
        } else {
            unfinished->stop();
        }
    };
    connect(socket, &QTcpSocket::readyRead, socket,
            [socket, serve] { guarded("rtmpt server read", [&] { serve(socket->readAll()); }); });
    connect(socket, &QTcpSocket::disconnected, socket, [socket, idle, unfinished] {
        idle->stop();
        unfinished->stop();
        // Deleting the socket removes its connections, and with them the lambdas' shared
        // references to the parser and timers.
        socket->deleteLater();
    });
    guarded("rtmpt server first request", [&] {
        // Bytes already waiting in the socket may not raise readyRead again, so they are read
        // here, after those handed over, to keep stream order.
        initial.append(socket->readAll());
        serve(initial);
    });
}

} // namespace platform::rtmp
