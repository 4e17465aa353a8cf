// NetConnection's traffic once connected: messages from the server (answers, server calls, stream
// and shared object messages) and the calls it makes, with the table of outstanding transactions.

#include "platform/rtmp/NetConnection.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/core/Timer.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/protocol/Aggregate.h"
#include "platform/rtmp/protocol/ProtocolSession.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include <QMetaObject>
#include <memory>

namespace platform::rtmp {

using amf::Value;

namespace {
// The connect command's transaction number. call() starts its own numbers above it, so the reply
// to connect and the answer to a call cannot be confused.
constexpr double kConnectTid = 1;
// Calls from this size on have their decoded values let go of later (see handle()).
constexpr qsizetype kReleaseLaterBytes = 64 * 1024;
// How much later: past the window's next frame (a queued call would run before it, since a window
// asks for its frames on a timer of its own, about every 16 ms).
constexpr int kReleaseLaterMs = 50;

// The info object for a call that failed. It goes to a local responder when we give up on a call,
// and to the server when one of its calls to us fails.
Value callFailed(const QString& description) {
    return statusObject(QStringLiteral("error"), status::CallFailed, description);
}
} // namespace

// --- incoming ---------------------------------------------------------------------------------

void NetConnection::onTransportData(const QByteArray& bytes) {
    // Handling a message can run application code that closes, reopens or deletes this connection.
    // The generation and the guarded pointer are taken first, so that the loop can tell when
    // m_session is no longer the one these bytes came from.
    const quint64 generation = m_linkGeneration;
    QPointer<NetConnection> self(this);
    try {
        m_session->receive(bytes);
        while (self && generation == m_linkGeneration) {
            auto m = m_session->next();
            if (!m)
                break;
            handle(*m);
        }
    } catch (const FormatError& e) {
        // An error raised on a link that has since been replaced must not take down the new one.
        if (!self || generation != m_linkGeneration)
            return;
        // The byte stream can no longer be trusted: the connection ends.
        qCWarning(lcRtmp) << "dropping connection to" << m_uri << ":" << e.message();
        onTransportLost(e.message());
        return;
    }
    // Flushed even when no handler sent anything, since the session answers pings by itself.
    if (self && generation == m_linkGeneration)
        flush();
}

// Commands are sorted out first, everything else by message type. A malformed command, data
// message, aggregate or shared object message is logged and dropped by its own catch and the link
// lives on; a FormatError that escapes from here ends the connection in onTransportData().
void NetConnection::handle(const Message& m) {
    if (isCommand(m)) {
        Command c;
        try {
            c = decodeCommand(m);
        } catch (const FormatError& e) {
            qCWarning(lcRtmp) << "ignoring malformed command:" << e.message();
            return;
        }
        handleCommand(c, m);
        // Letting go of a large call's decoded values takes a while (a big room's key frame is
        // megabytes of small objects): they go a little later, so that what the call changed is
        // seen and drawn first.
        if (m.payload.size() >= kReleaseLaterBytes)
            Timer::singleShot(kReleaseLaterMs, this,
                              [held = std::make_shared<Command>(std::move(c))]() mutable { held.reset(); });
        return;
    }
    switch (m.messageType()) {
    case MessageType::UserControl:
        handleUserControl(UserControlEvent::parse(m.payload));
        return;
    case MessageType::Audio:
    case MessageType::Video:
    case MessageType::DataAmf0:
    case MessageType::DataAmf3:
        // Stream 0 is the connection itself. Its data messages are turned into server calls with
        // transaction 0, which handleServerCall() does not answer; audio and video have no
        // receiver there and are dropped.
        if (m.streamId == 0) {
            if (isData(m)) {
                // Data messages on the connection reach the client object, unanswered.
                try {
                    const DataMessage d = decodeData(m);
                    handleServerCall(Command{d.handler, 0, Value::null(), d.args});
                } catch (const FormatError& e) {
                    qCWarning(lcRtmp) << "ignoring malformed data message:" << e.message();
                }
            }
            return;
        }
        // An id that no stream is attached to yields a null pointer, and the message is dropped.
        if (auto s = m_streams.value(m.streamId))
            s->handleMessage(m);
        return;
    case MessageType::Aggregate: {
        QList<Message> parts;
        try {
            parts = splitAggregate(m);
        } catch (const FormatError& e) {
            qCWarning(lcRtmp) << "ignoring malformed aggregate:" << e.message();
            return;
        }
        QPointer<NetConnection> self(this);
        const quint64 generation = m_linkGeneration;
        // Each part goes through handle() as if it had come alone, so the same checks as in
        // onTransportData() are needed between parts: one part's handler may end the link or
        // delete the connection.
        for (const Message& part : std::as_const(parts)) {
            if (!self || generation != m_linkGeneration)
                return;
            // An aggregate inside an aggregate is skipped, which keeps the recursion one level
            // deep.
            if (!part.is(MessageType::Aggregate))
                handle(part);
        }
        return;
    }
    case MessageType::SharedObjectAmf0:
    case MessageType::SharedObjectAmf3: {
        SharedObjectMessage so;
        try {
            so = SharedObjectMessage::decode(m);
        } catch (const FormatError& e) {
            qCWarning(lcRtmp) << "ignoring malformed shared object message:" << e.message();
            return;
        }
        if (auto target = m_sharedObjects.value(so.name))
            target->handleMessage(so);
        return;
    }
    default:
        return;
    }
}

// The order of the tests matters: answers are matched by transaction number whatever stream they
// name, then a non-zero stream id hands the command to its stream, and what remains is a status
// report or a server call for the connection.
void NetConnection::handleCommand(const Command& c, const Message& m) {
    const bool ok = c.name == QLatin1StringView("_result");
    if (ok || c.name == QLatin1StringView("_error")) {
        // Number 1 means the connect reply only while connecting. Later it falls through to
        // handleAnswer(), which finds no call under it, as call() does not give it out.
        if (m_state == State::Connecting && c.transactionId == kConnectTid)
            handleConnectReply(c, ok);
        else
            handleAnswer(c, ok);
        return;
    }
    if (m.streamId != 0) {
        if (auto s = m_streams.value(m.streamId))
            s->handleCommand(c);
        return;
    }
    if (c.name == QLatin1StringView("onStatus")) {
        // A report without members, such as a bare string, is wrapped into a status object with
        // its text as the code, so listeners can read the same fields either way.
        Value info = c.args.value(0);
        if (!info.hasMembers())
            info = statusObject(QStringLiteral("status"), info.toString());
        report(info);
        return;
    }
    handleServerCall(c);
}

void NetConnection::handleConnectReply(const Command& c, bool ok) {
    Value info = c.args.value(0);
    if (!info.hasMembers())
        info = Value::object();
    if (ok) {
        m_connectTimer.stop();
        m_state = State::Connected;
        // A numeric objectEncoding of 3 selects AMF3 and another number, such as 0, AMF0. Without
        // a number the encoding we asked for stands.
        const Value agreed = info["objectEncoding"];
        const ObjectEncoding encoding =
            agreed.isNumber() ? (agreed.toInt() == 3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0)
                              : m_requestedEncoding;
        writeProperty(this, m_encoding, encoding, "objectEncoding", &NetConnection::objectEncodingChanged);
        // Calls made while connecting go out now, after m_encoding is settled, because
        // sendCommand() encodes with it. They keep the transaction numbers call() gave them, under
        // which their responders already wait in m_calls.
        for (const QueuedCall& q : std::exchange(m_queuedCalls, {}))
            sendCall(q.name, q.tid, q.args);
        flush();
        if (!info.contains(QStringLiteral("code")))
            info.set(QStringLiteral("code"), status::ConnectSuccess);
        if (!info.contains(QStringLiteral("level")))
            info.set(QStringLiteral("level"), QStringLiteral("status"));
        // Listeners run inside setConnected() may delete the connection, so the report needs the
        // guard.
        QPointer<NetConnection> self(this);
        setConnected(true);
        if (self)
            report(info);
        return;
    }
    // A refusal is the attempt's one final report: no Closed follows when the server hangs up.
    const QString code = info["code"].toString() == status::ConnectInvalidApp ? status::ConnectInvalidApp
                                                                              : status::ConnectRejected;
    // The server's code survives only if it is InvalidApp; any other, or a missing one, becomes
    // Rejected. Further members of the info object are kept.
    info.set(QStringLiteral("code"), code);
    info.set(QStringLiteral("level"), QStringLiteral("error"));
    if (!info.contains(QStringLiteral("description")))
        info.set(QStringLiteral("description"), QStringLiteral("Connection failed."));
    // The link and the state are cleared before any responder runs. One that calls again from its
    // onStatus then gets the "not connected" failure instead of joining the calls being failed.
    dropLink();
    m_state = State::Disconnected;
    QPointer<NetConnection> self(this);
    failCalls(QStringLiteral("The connection was refused."));
    if (self)
        report(info);
}

void NetConnection::handleAnswer(const Command& c, bool ok) {
    // Zero, negative numbers and those above 4294967295 cannot be ids from call(); they are
    // dropped before the narrowing to quint32.
    if (c.transactionId <= 0 || c.transactionId > double(std::numeric_limits<quint32>::max()))
        return;
    auto it = m_calls.find(quint32(c.transactionId));
    if (it == m_calls.end()) {
        qCDebug(lcRtmp) << "answer for unknown transaction" << c.transactionId;
        return;
    }
    // The responder is taken out and its entry erased before it runs, because it may make new
    // calls, which change m_calls, or delete the connection. No member is touched after the
    // callback.
    const Responder responder = std::move(it->second.responder);
    m_calls.erase(it);
    if (m_calls.empty())
        m_callSweep.stop();
    const Value value = c.args.value(0);
    if (ok) {
        if (responder.onResult)
            responder.onResult(value);
    } else if (responder.onStatus) {
        responder.onStatus(value);
    }
}

void NetConnection::handleServerCall(const Command& c) {
    const double tid = c.transactionId;
    // The client object is asked first, so it can take over onBWCheck and onBWDone as well.
    // Transaction 0 means the server wants no answer, and every answer below is conditional on
    // that.
    if (m_client && m_client->hasOperation(c.name)) {
        Value result;
        try {
            result = m_client->invoke(c.name, c.args);
        } catch (...) {
            // The server is told of the failure before the exception is reported locally, so its
            // call does not stay open.
            const auto error = std::current_exception();
            if (tid != 0)
                answer(tid, false, callFailed(describeError(error)));
            reportUncaught(error, "NetConnection client call");
            return;
        }
        if (tid != 0)
            answer(tid, true, result);
        return;
    }
    // The bandwidth check, when the client object leaves it to us.
    if (c.name == QLatin1StringView("onBWCheck")) {
        if (tid != 0)
            answer(tid, true, 0);
        return;
    }
    if (c.name == QLatin1StringView("onBWDone")) {
        // The bandwidth comes either as a plain number or in an object: 2400 and {kbitDown: 2400}
        // both store 2400. With anything else the earlier figure stays.
        const Value first = c.args.value(0);
        if (first.isNumber())
            m_bandwidthKbps = first.toDouble();
        else if (first.hasMembers() && first["kbitDown"].isNumber())
            m_bandwidthKbps = first["kbitDown"].toDouble();
        if (tid != 0)
            answer(tid, true, Value::null());
        return;
    }
    qCWarning(lcRtmp) << "server called" << c.name << "which the client does not offer";
    if (tid != 0)
        answer(tid, false, callFailed(QStringLiteral("Method not found (%1).").arg(c.name)));
}

void NetConnection::handleUserControl(const UserControlEvent& e) {
    switch (e.eventType()) {
    case UserControlType::StreamBegin:
    case UserControlType::StreamEOF:
    case UserControlType::StreamDry:
    case UserControlType::StreamIsRecorded:
    case UserControlType::BufferEmpty:
    case UserControlType::BufferReady:
        // For these events the value is the stream id they concern.
        if (auto s = m_streams.value(e.value))
            s->handleUserControl(e);
        return;
    default:
        return; // pings are answered by the session
    }
}

// Sends the reply under the server's own transaction number, with a null command object and the
// value as the single argument.
void NetConnection::answer(double tid, bool ok, const Value& value) {
    sendCommand(
        Command{ok ? QStringLiteral("_result") : QStringLiteral("_error"), tid, Value::null(), {value}}, 0,
        csid::Connection);
}

// --- outgoing ---------------------------------------------------------------------------------

void NetConnection::call(const QString& name, const Responder& responder, const QList<Value>& args) {
    // Connecting counts as well: such calls are queued below until the connect reply arrives.
    const bool server = m_state == State::Connecting || m_state == State::Connected;
    if (!server) {
        // Nothing to deliver it to; the responder hears so from the event loop.
        if (responder.onStatus)
            Timer::singleShot(0, this, [f = responder.onStatus, name] {
                f(callFailed(QStringLiteral("%1: not connected to a server.").arg(name)));
            });
        return;
    }
    double tid = 0;
    // A call whose responder wants no answer keeps transaction 0 and gets no entry in m_calls, so
    // neither the limit nor the timeout applies to it.
    if (responder.wantsAnswer()) {
        if (int(m_calls.size()) >= kMaxOutstandingCalls) {
            if (responder.onStatus)
                Timer::singleShot(0, this, [f = responder.onStatus] {
                    f(callFailed(QStringLiteral("Too many calls waiting for an answer.")));
                });
            return;
        }
        // Takes the next number that is free. With m_nextTid at 4 and calls 4 and 5 still waiting,
        // this one gets 6 and the next search starts at 7. Past 4294967295 the counter wraps to 0,
        // and the loop steps over 0 and 1 again.
        quint32 id = m_nextTid;
        while (id <= kConnectTid || m_calls.count(id))
            ++id;
        m_nextTid = id + 1;
        tid = id;
        // The deadline counts from here, so time spent in the queue while connecting is part of
        // it.
        m_calls[id] = PendingCall{name, responder, Clock::instance().elapsed() + kCallTimeoutMs};
        // A running timer is left alone: all calls have the same timeout, so those already waiting
        // are due no later than this one, and sweepCalls() sets the timer anew for the rest.
        if (!m_callSweep.isActive())
            m_callSweep.start(kCallTimeoutMs);
    }
    if (m_state == State::Connecting) {
        m_queuedCalls.append(QueuedCall{name, tid, args});
        return;
    }
    sendCall(name, tid, args);
    flush();
}

void NetConnection::sendCall(const QString& name, double tid, const QList<Value>& args) {
    sendCommand(Command{name, tid, Value::null(), args}, 0, csid::Connection);
}

void NetConnection::sendCommand(const Command& c, quint32 streamId, quint32 chunkStream,
                                std::optional<ObjectEncoding> encoding) {
    // Without a session the command is silently dropped. Otherwise an encoding passed by the
    // caller wins over the agreed one, which is how NetStream keeps its commands in AMF0.
    if (!m_session)
        return;
    m_session->send(encodeCommand(c, encoding.value_or(m_encoding), streamId, chunkStream));
    flush();
}

void NetConnection::sendMessage(const Message& m) {
    if (!m_session)
        return;
    m_session->send(m);
    flush();
}

void NetConnection::failCalls(const QString& description) {
    // The table is emptied before the responders run, so a call made from one of them lands in the
    // new table and is not failed along with these. Queued calls that want an answer are in
    // m_calls too, so clearing the queue loses no report.
    auto calls = std::exchange(m_calls, {});
    m_queuedCalls.clear();
    m_callSweep.stop();
    QPointer<NetConnection> self(this);
    for (auto& [tid, call] : calls) {
        if (!self)
            return;
        if (call.responder.onStatus)
            call.responder.onStatus(callFailed(description));
    }
}

// Works in two passes: first the expired entries are removed and the next deadline found, then
// their responders run. Calling them inside the first loop would let them change m_calls under the
// iterator.
void NetConnection::sweepCalls() {
    const qint64 now = Clock::instance().elapsed();
    QList<Responder> expired;
    qint64 nextDue = -1;
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        if (it->second.deadline <= now) {
            qCInfo(lcRtmp) << "call" << it->second.name << "got no answer in time";
            expired.append(std::move(it->second.responder));
            it = m_calls.erase(it);
        } else {
            nextDue = nextDue < 0 ? it->second.deadline : qMin(nextDue, it->second.deadline);
            ++it;
        }
    }
    // With now at 30000 and deadlines 29990 and 30400, the first call has expired and the timer is
    // set to 400 ms. This comes before the callbacks, which may delete the connection.
    if (nextDue >= 0)
        m_callSweep.start(int(qMax<qint64>(1, nextDue - now)));
    QPointer<NetConnection> self(this);
    for (const Responder& r : expired) {
        if (!self)
            return;
        if (r.onStatus)
            r.onStatus(callFailed(QStringLiteral("The call got no answer in time.")));
    }
}

// --- streams and shared objects ---------------------------------------------------------------

void NetConnection::attachStream(quint32 streamId, NetStream* stream) {
    m_streams.insert(streamId, stream);
}

void NetConnection::detachStream(quint32 streamId, NetStream* stream) {
    auto it = m_streams.find(streamId);
    // Removes the entry only if it is this stream's or its stream is gone; another stream attached
    // under the same id since then stays.
    if (it != m_streams.end() && (it->isNull() || it->data() == stream))
        m_streams.erase(it);
}

void NetConnection::attachSharedObject(SharedObject* so) {
    // Keyed by name, so an object attached later under the same name takes over its messages.
    m_sharedObjects.insert(so->name(), so);
}

void NetConnection::detachSharedObject(SharedObject* so) {
    auto it = m_sharedObjects.find(so->name());
    // As with streams, an object that has been replaced under its name must not remove its
    // successor.
    if (it != m_sharedObjects.end() && (it->isNull() || it->data() == so))
        m_sharedObjects.erase(it);
}

} // namespace platform::rtmp
