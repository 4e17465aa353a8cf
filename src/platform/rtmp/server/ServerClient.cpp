/*
 * Serves one RTMP client from handshake to teardown. Bytes from the link enter the protocol
 * session, whole messages come out of it, and handle() routes them to the command, media, data and
 * shared object handlers, which consult the application and the server's stream registry. Replies
 * go back through deliver(), which checks the link's queue before the session encodes them and
 * flush() passes the bytes on. m_state moves from Handshake through AwaitingConnect, Connecting
 * and Connected to Closed, and decides what a handler may do. Application callbacks and sends can
 * both close the client, so code that follows them often has to check the state again.
 */
#include "ServerClient.h"

#include "BandwidthCheck.h"
#include "FlvPlayback.h"
#include "Server.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/flv/FlvFile.h"
#include "platform/rtmp/protocol/SharedObjectMessage.h"

#include "platform/core/Logging.h"

namespace platform::rtmp {

using server::Command;
using server::Data;

namespace {
// Sent twice on accept: as the acknowledgement window and as the peer bandwidth.
constexpr quint32 kWindowAckSize = 2'500'000;
// Takes effect only once a connect is accepted; a rejection still goes out with the chunk size the
// session started with.
constexpr quint32 kOutgoingChunkSize = 4096;

// Serves both directions: as the info of an _error sent to the client, and as the value given to a
// local responder whose call cannot be completed.
amf::Value callFailed(const QString& description) {
    return server::statusInfo("error", "NetConnection.Call.Failed", description);
}

// "name?query" and the "flv:" prefix name the same stream.
QString streamName(const amf::Value& v) {
    QString name = v.toString();
    if (!v.isString())
        return {};
    // The query goes first, then one leading prefix: "flv:clip?key=1" becomes "flv:clip" and then
    // "clip". A value that is not a string has already returned an empty name, which publish and
    // play refuse.
    const qsizetype q = name.indexOf('?');
    if (q >= 0)
        name.truncate(q);
    if (name.startsWith(QLatin1String("flv:")))
        name.remove(0, 4);
    return name;
}
} // namespace

// Defined here, where FlvPlayback is a complete type, as the owning playback pointer needs for its
// deletion.
ServerClient::Stream::~Stream() = default;

// Only wires up the timeouts; no timer runs until start(). The server is held by reference and is
// used even in the destructor, so it must outlive the client.
ServerClient::ServerClient(Server& server, std::shared_ptr<ClientLink> link, QString id)
    : m_server(server), m_link(std::move(link)), m_id(std::move(id)),
      m_session(ProtocolSession::Role::Server), m_deadline(server.limits().connectTimeoutMs, true),
      m_idle(server.limits().idleTimeoutMs, true),
      m_unfinished(server.limits().unfinishedMessageTimeoutMs, true) {
    m_deadline.onTimeout([this] { fault(QStringLiteral("no connect within the time limit")); });
    // Takes two expiries to drop a client. The first sends a ping and rearms with the ping
    // timeout; the second finds m_pinged still set and faults. Any bytes received in between clear
    // the flag in watchActivity().
    m_idle.onTimeout([this] {
        if (m_pinged)
            return fault(QStringLiteral("no answer to a ping"));
        // A quiet member of a quiet room is still there: a ping tells it from a vanished peer.
        m_pinged = true;
        m_session.sendUserControl(UserControlEvent::pingRequest(quint32(Clock::instance().elapsed())));
        // The ping went straight to the session, not through deliver(), so nothing else would push
        // it out on a silent connection.
        flush();
        m_idle.start(m_server.limits().pingTimeoutMs);
    });
    m_unfinished.onTimeout([this] { fault(QStringLiteral("a message left unfinished")); });
}

// Passes false so that the application gets no onUnpublish, onStop or onDisconnect for an object
// already being destroyed. The registries are still cleaned up and pending calls still answered.
ServerClient::~ServerClient() {
    if (m_state != State::Closed)
        teardown(false);
}

QString ServerClient::peerAddress() const {
    return m_link ? m_link->peerAddress() : QString();
}
bool ServerClient::isTunnelled() const {
    return m_link && m_link->isTunnel();
}

// The link callbacks are set before the session starts. The deadline covers the handshake and the
// wait for connect together, and handleConnect() stops it.
void ServerClient::start() {
    m_link->onData = [this](const QByteArray& bytes) { onData(bytes); };
    m_link->onClosed = [this] { onLinkClosed(); };
    // Playbacks continue when the link has drained its output, so recordings are paced by how fast
    // the client reads.
    m_link->onDrained = [this] {
        for (auto& [id, s] : m_streams)
            if (s->playback)
                s->playback->resume();
    };
    m_session.start();
    m_deadline.start();
}

// Does nothing once teardown has released the link, so callers need not check for it.
void ServerClient::flush() {
    if (m_link && m_session.hasOutput())
        m_link->send(m_session.takeOutput());
}

// One call may complete several messages or none. Exceptions thrown while parsing or handling end
// in fault(), so bad input costs this client its connection and does not reach the link's caller.
void ServerClient::onData(const QByteArray& bytes) {
    if (m_state == State::Closed)
        return;
    try {
        m_session.receive(bytes);
        if (m_state == State::Handshake && m_session.isEstablished()) {
            m_state = State::AwaitingConnect;
            if (m_link)
                m_link->established = true;
        }
        // The state is tested on every pass because handling a message can close the client;
        // messages still waiting in the session are then left alone.
        while (m_state != State::Closed) {
            auto m = m_session.next();
            if (!m)
                break;
            handle(*m);
        }
        // Sends what the session queued without a deliver() call during this round.
        flush();
        watchActivity();
    } catch (const std::exception& e) {
        fault(QString::fromUtf8(e.what()));
    }
}

void ServerClient::watchActivity() {
    if (m_state == State::Closed)
        return;
    // Before Connected the idle timer is left alone. From then on any received bytes count as a
    // sign of life, not just the answer to a ping.
    if (m_state == State::Connected) {
        m_pinged = false;
        m_idle.start(m_server.limits().idleTimeoutMs);
    }
    // The clock runs from the moment something is left unfinished until nothing is.
    if (m_session.pendingPayloadBytes() == 0)
        m_unfinished.stop();
    else if (!m_unfinished.isActive())
        m_unfinished.start(m_server.limits().unfinishedMessageTimeoutMs);
}

// teardown() closes the link itself, but sets Closed first, so a close reported back from there
// ends here.
void ServerClient::onLinkClosed() {
    if (m_state != State::Closed)
        teardown(true);
}

// Drops the client without flushing, unlike disconnect(). Repeated calls do nothing, so nested
// failures are harmless.
void ServerClient::fault(const QString& why) {
    if (m_state == State::Closed)
        return;
    // Logged before teardown, which releases the link and with it the peer address.
    qCInfo(lcRtmpServer) << "dropping client" << m_id << peerAddress() << ':' << why;
    teardown(true);
}

// The orderly way out: flushing first lets a last message, such as a rejected connect's _error,
// reach the link before it is closed.
void ServerClient::disconnect() {
    if (m_state == State::Closed)
        return;
    flush();
    teardown(true);
}

void ServerClient::teardown(bool notifyApp) {
    // Must come first. Everything below may call back into this object, and Closed makes
    // deliver(), fault(), disconnect() and onLinkClosed() return at once instead of tearing down
    // again.
    m_state = State::Closed;
    m_deadline.stop();
    m_idle.stop();
    m_unfinished.stop();
    m_bwCheck.reset();
    // Named copies, not structured bindings: lambdas below capture them.
    for (auto& entry : m_streams) {
        auto& s = entry.second;
        if (s->playback)
            s->playback->stop();
        // m_appKnows is set just before onConnect, so a client dropped earlier leaves no trace in
        // the application. Idle streams are not reported.
        if (notifyApp && m_appKnows) {
            if (s->mode == Stream::Mode::Publishing)
                guarded("rtmp server onUnpublish",
                        [&] { m_server.application()->onUnpublish(*this, s->name); });
            else if (s->mode != Stream::Mode::Idle)
                guarded("rtmp server onStop", [&] { m_server.application()->onStop(*this, s->name); });
        }
    }
    m_server.streams().removeClient(this);
    m_server.sharedObjects().removeClient(this);
    // The streams stay until the destructor: a playback may be the caller.
    auto calls = std::exchange(m_calls, {});
    if (m_link) {
        m_link->close();
        m_link.reset();
    }
    // The calls were moved out of m_calls beforehand, so a responder that reaches back into the
    // client cannot disturb this loop. Each one gets a failure, whatever notifyApp says.
    for (auto& call : calls) {
        auto& r = call.second;
        if (r.onStatus)
            guarded("rtmp server call answer",
                    [&] { r.onStatus(callFailed(QStringLiteral("Connection closed."))); });
    }
    if (notifyApp && m_appKnows)
        guarded("rtmp server onDisconnect", [&] { m_server.application()->onDisconnect(*this); });
    // Comes last: nothing here touches the client after the server has been told.
    m_server.clientGone(this);
}

// Gives null for an unknown id, so ids from the wire can be passed in directly. The client keeps
// ownership, and the pointer dies when closeStream() erases the stream.
ServerClient::Stream* ServerClient::stream(quint32 id) {
    auto it = m_streams.find(id);
    return it == m_streams.end() ? nullptr : it->second.get();
}

// ---- sending

bool ServerClient::deliver(const Message& m, bool droppable) {
    // Returns whether the message was sent. It can tear the client down, so callers must not
    // assume the connection is still open afterwards.
    if (m_state == State::Closed || !m_link)
        return false;
    const qint64 queued = m_link->queuedBytes();
    const Server::Limits& limits = m_server.limits();
    // Two limits guard the queue. With a soft limit of 1000 and a hard one of 5000, a queue of
    // 3000 bytes loses droppable messages but still takes commands, while at 6000 the client is
    // dropped whatever the message. The new message's own size is not counted.
    if (queued > limits.hardQueueBytes) {
        fault(QStringLiteral("output queue over %1 bytes").arg(limits.hardQueueBytes));
        return false;
    }
    if (droppable && queued > limits.softQueueBytes) {
        ++m_droppedFrames;
        return false;
    }
    m_session.send(m);
    flush();
    return true;
}

// AMF3 is used only if the caller allows it and the client asked for it in connect; status
// messages pass false and stay AMF0. A stream id of 0 selects the connection's chunk stream.
void ServerClient::sendCommand(const Command& c, quint32 streamId, bool allowAmf3) {
    const bool amf3 = allowAmf3 && m_objectEncoding == 3;
    deliver(server::encodeCommand(c, amf3, streamId, streamId ? csid::Stream : csid::Connection), false);
}

void ServerClient::sendResult(double tid, const amf::Value& value) {
    sendCommand(Command{QStringLiteral("_result"), tid, amf::Value::null(), {value}});
}

void ServerClient::sendError(double tid, const amf::Value& info) {
    // Descriptions often quote what the client sent: a huge argument must not come back whole.
    amf::Value bounded = info;
    const amf::Value description = info.get("description");
    // A longer text is cut to the limit and then gets the dots, so the result can be three
    // characters over it. The caller's value stays as it was.
    if (description.isString() && description.toString().size() > Server::kMaxErrorDescription)
        bounded.set("description",
                    description.toString().left(Server::kMaxErrorDescription) + QStringLiteral("..."));
    sendCommand(Command{QStringLiteral("_error"), tid, amf::Value::null(), {bounded}});
}

// Connection-level status: message stream 0, and transaction 0 because no answer is expected.
void ServerClient::sendStatus(const amf::Value& info) {
    sendCommand(Command{QStringLiteral("onStatus"), 0, amf::Value::null(), {info}}, 0, false);
}

void ServerClient::sendStreamStatus(quint32 streamId, const QString& level, const QString& code,
                                    const QString& description, const QString& details) {
    sendCommand(Command{QStringLiteral("onStatus"),
                        0,
                        amf::Value::null(),
                        {server::statusInfo(level, code, description, details, m_id)}},
                streamId, false);
}

void ServerClient::sendUserControl(const UserControlEvent& e) {
    deliver(control::userControl(e), false);
}

void ServerClient::sendData(quint32 streamId, const Data& d, quint32 timestamp) {
    deliver(server::encodeData(d, false, streamId, csid::Stream, timestamp), false);
}

// Without a responder the call goes out with transaction 0 and nothing is remembered. If it cannot
// be made, the responder hears so before this method returns, and nothing is sent.
void ServerClient::call(const QString& name, std::optional<Responder> responder,
                        const QList<amf::Value>& args) {
    if (m_state != State::Connected) {
        if (responder && responder->onStatus)
            responder->onStatus(callFailed(QStringLiteral("Not connected.")));
        return;
    }
    quint32 tid = 0;
    if (responder) {
        if (int(m_calls.size()) >= m_server.limits().maxPendingCalls) {
            if (responder->onStatus)
                responder->onStatus(callFailed(QStringLiteral("Too many calls waiting for an answer.")));
            return;
        }
        // The counter may wrap, so ids still pending are skipped. After 4294967295 come 0 and 1,
        // both refused, and then 2 unless it is still waiting. The cap on pending calls keeps the
        // loop finite.
        do {
            tid = m_nextTid++;
        } while (tid == 0 || tid == 1 || m_calls.count(tid)); // 0: no answer; 1: connect's
        // Stored before sending: if deliver() drops the client, teardown finds the responder and
        // answers it.
        m_calls.emplace(tid, std::move(*responder));
    }
    sendCommand(Command{name, double(tid), amf::Value::null(), args});
}

// The transaction id is fixed at 0, since one prepared call may go to many clients and no answer
// could be matched.
PreparedCall::PreparedCall(const QString& name, const QList<amf::Value>& args)
    : m_command{name, 0, amf::Value::null(), args} {}

// Encodes on first use and keeps one message per encoding, so sending to a hundred clients encodes
// at most twice. The reference is valid as long as the PreparedCall lives.
const Message& PreparedCall::message(bool amf3) const {
    std::optional<Message>& m = amf3 ? m_amf3 : m_amf0;
    if (!m)
        m = server::encodeCommand(m_command, amf3, 0, csid::Connection);
    return *m;
}

void ServerClient::call(const PreparedCall& prepared) {
    if (m_state == State::Connected)
        deliver(prepared.message(m_objectEncoding == 3), false);
}

void ServerClient::startBandwidthCheck(const QList<amf::Value>& request) {
    // A request is ignored while m_bwCheck is set, so two checks never run side by side.
    if (m_state != State::Connected || m_bwCheck)
        return;
    m_bwCheck = std::make_unique<BandwidthCheck>(*this, request);
    m_bwCheck->start();
}

// ---- receiving

void ServerClient::handle(const Message& m) {
    switch (m.messageType()) {
    case MessageType::CommandAmf0:
    case MessageType::CommandAmf3:
        handleCommand(m);
        return;
    case MessageType::DataAmf0:
    case MessageType::DataAmf3:
        handleDataMessage(m);
        return;
    case MessageType::Audio:
    case MessageType::Video:
        handleMedia(m);
        return;
    case MessageType::UserControl:
        handleUserControl(m);
        return;
    case MessageType::SharedObjectAmf0:
    case MessageType::SharedObjectAmf3:
        // Decoded only when connected; earlier shared object messages are ignored without being
        // parsed.
        if (m_state == State::Connected)
            m_server.sharedObjects().handle(*this, SharedObjectMessage::decode(m));
        return;
    default:
        return; // control messages are the protocol session's; others are ignored
    }
}

// The order decides who gets a name: connect, then answers to our own calls, then connection and
// stream commands, and the application last. A built-in name therefore never reaches onCall.
void ServerClient::handleCommand(const Message& m) {
    const Command c = server::decodeCommand(m);
    if (c.name == QLatin1String("connect")) {
        // Only the first connect passes, as handleConnect() leaves AwaitingConnect at once; a
        // second one drops the client.
        if (m_state != State::AwaitingConnect)
            return fault(QStringLiteral("connect out of turn"));
        return handleConnect(c);
    }
    if (m_state != State::Connected)
        return; // nothing else is valid before the connect is answered
    const double tid = c.transactionId;
    const QString& n = c.name;
    if (n == QLatin1String("_result") || n == QLatin1String("_error"))
        return handleAnswer(c, n == QLatin1String("_result"));
    if (n == QLatin1String("createStream")) {
        if (int(m_streams.size()) >= m_server.limits().maxStreamsPerClient)
            return sendError(tid, callFailed(QStringLiteral("Too many streams.")));
        // Ids come from a counter and a deleted one is not handed out again next, so late messages
        // for a deleted stream find nothing.
        const quint32 id = m_nextStreamId++;
        auto s = std::make_unique<Stream>();
        s->id = id;
        m_streams.emplace(id, std::move(s));
        return sendResult(tid, double(id));
    }
    if (n == QLatin1String("deleteStream")) {
        const quint32 id = quint32(c.args.value(0).toInt());
        return closeStream(id, true);
    }
    if (n == QLatin1String("releaseStream") || n == QLatin1String("FCPublish") ||
        n == QLatin1String("FCUnpublish") || n == QLatin1String("FCSubscribe") ||
        n == QLatin1String("FCUnsubscribe") || n == QLatin1String("_checkbw")) {
        // Encoder extras of classic servers: acknowledged, nothing to do.
        if (tid != 0)
            sendResult(tid, amf::Value::null());
        return;
    }
    if (n == QLatin1String("getStreamLength")) {
        FlvFile file;
        const QString path = m_server.recordingPath(streamName(c.args.value(0)));
        // FLV durations are in milliseconds and the answer in seconds: 90500 gives 90.5. A missing
        // or unreadable recording gives 0, not an error.
        const double seconds = !path.isEmpty() && file.open(path) ? file.duration() / 1000.0 : 0.0;
        if (tid != 0)
            sendResult(tid, seconds);
        return;
    }
    if (n == QLatin1String("checkBandwidth")) {
        // The request is answered before the check starts sending its own traffic.
        if (tid != 0)
            sendResult(tid, amf::Value::null());
        startBandwidthCheck(c.args);
        return;
    }
    static const QStringList streamCommands = {"play",  "play2",    "publish",      "closeStream", "seek",
                                               "pause", "pauseRaw", "receiveAudio", "receiveVideo"};
    if (streamCommands.contains(n))
        return handleStreamCommand(m.streamId, c);
    handleAppCall(c);
}

void ServerClient::handleAnswer(const Command& c, bool ok) {
    auto it = m_calls.find(quint32(c.transactionId));
    if (it == m_calls.end())
        return; // not ours, or already given up
    // Moved out and erased before it runs, so the responder may make new calls, and a teardown
    // from inside it will not answer it a second time.
    Responder r = std::move(it->second);
    m_calls.erase(it);
    const amf::Value value = c.args.value(0);
    if (ok && r.onResult)
        r.onResult(value);
    else if (!ok && r.onStatus)
        r.onStatus(value);
}

// Exceptions from the application become an _error for this call; unlike those from parsing, they
// do not cost the client its connection.
void ServerClient::handleAppCall(const Command& c) {
    CallResult r;
    try {
        r = m_server.application()->onCall(*this, c.name, c.args);
    } catch (const Error& e) {
        r = CallResult::error(e.message());
    } catch (const std::exception& e) {
        r = CallResult::error(QString::fromUtf8(e.what()));
    }
    // The application may have closed the client during onCall, and transaction 0 means the caller
    // wants no answer.
    if (m_state != State::Connected || c.transactionId == 0)
        return;
    if (r.ok)
        sendResult(c.transactionId, r.value);
    else
        sendError(c.transactionId, r.value);
}

void ServerClient::handleConnect(const Command& c) {
    // From here the application may take as long as it likes to decide, so the connect deadline
    // must not fire.
    m_deadline.stop();
    m_state = State::Connecting;
    // Kept in members because accept() or reject() may answer long after this message is gone.
    m_connectTid = c.transactionId;
    m_connectObject = c.commandObject;
    m_connectArgs = c.args;
    m_app = c.commandObject.get("app").toString();
    m_objectEncoding = c.commandObject.get("objectEncoding").toDouble() == 3 ? 3 : 0;
    // Set before the callback, so that a client closed inside onConnect still gets its
    // onDisconnect.
    m_appKnows = true;
    ConnectDecision d;
    try {
        d = m_server.application()->onConnect(*this, m_connectObject, m_connectArgs);
    } catch (const Error& e) {
        d = ConnectDecision::reject({}, e.message());
    } catch (const std::exception& e) {
        d = ConnectDecision::reject({}, QString::fromUtf8(e.what()));
    }
    // The state has moved on if the application called accept() or reject(), or closed the client,
    // inside onConnect; its return value is then ignored. Defer leaves the client in Connecting.
    if (m_state != State::Connecting || d.kind == ConnectDecision::Kind::Defer)
        return;
    finishConnect(std::move(d));
}

// Works only in Connecting, so a second or late decision has no effect. The same holds for
// reject().
void ServerClient::accept(const amf::Value& extraInfo) {
    if (m_state == State::Connecting)
        finishConnect(ConnectDecision::accept(extraInfo));
}

void ServerClient::reject(const amf::Value& application, const QString& description) {
    if (m_state == State::Connecting)
        finishConnect(ConnectDecision::reject(application, description));
}

void ServerClient::finishConnect(ConnectDecision d) {
    using Kind = ConnectDecision::Kind;
    if (d.kind != Kind::Accept) {
        const bool invalid = d.kind == Kind::InvalidApp;
        amf::Value info = server::statusInfo(
            "error", invalid ? "NetConnection.Connect.InvalidApp" : "NetConnection.Connect.Rejected",
            !d.description.isEmpty() ? d.description
            : invalid                ? QStringLiteral("No such application: %1").arg(m_app)
                                     : QStringLiteral("Connection rejected."));
        if (!d.value.isUndefined())
            info.set("application", d.value);
        sendCommand(Command{QStringLiteral("_error"), m_connectTid, amf::Value::null(), {info}}, 0, false);
        return disconnect();
    }
    // These are only queued in the session; the flush behind sendCommand() sends them, ahead of
    // the _result.
    m_session.sendWindowAckSize(kWindowAckSize);
    m_session.sendPeerBandwidth(kWindowAckSize, BandwidthLimit::Dynamic);
    m_session.setOutgoingChunkSize(kOutgoingChunkSize);
    m_session.sendUserControl(UserControlEvent::streamBegin(0));
    const amf::Value props =
        amf::Value::object({{"fmsVer", "FMS/3,5,7,7009"}, {"capabilities", 31.0}, {"mode", 1.0}});
    amf::Value info = server::statusInfo("status", "NetConnection.Connect.Success", "Connection succeeded.");
    info.set("objectEncoding", double(m_objectEncoding));
    info.set("clientid", m_id);
    // Added last, so a member from the application replaces a standard one of the same name, such
    // as "description".
    if (d.value.hasMembers())
        for (const auto& [k, v] : d.value.members())
            info.set(k, v);
    // Must precede onConnected, because call() and startBandwidthCheck() refuse to work in any
    // other state.
    m_state = State::Connected;
    m_idle.start(m_server.limits().idleTimeoutMs);
    sendCommand(Command{QStringLiteral("_result"), m_connectTid, props, {info}}, 0, false);
    m_server.application()->onConnected(*this);
    if (m_state == State::Connected && m_server.bandwidthCheckOnConnect())
        startBandwidthCheck();
}

void ServerClient::handleUserControl(const Message& m) {
    const UserControlEvent e = UserControlEvent::parse(m.payload);
    if (e.is(UserControlType::SetBufferLength)) {
        if (Stream* s = stream(e.value)) {
            // Remembered even without a playback, since clients may announce the buffer before
            // play; playStream() passes it on. Other events need no handling here: their arrival
            // alone has reset the idle check.
            s->bufferMs = e.bufferMs;
            if (s->playback)
                s->playback->setBufferMs(e.bufferMs);
        }
    }
}

void ServerClient::handleMedia(const Message& m) {
    // Stricter than for data messages, which are merely ignored before connect.
    if (m_state != State::Connected)
        return fault(QStringLiteral("media before connect"));
    Stream* s = stream(m.streamId);
    if (!s || s->mode != Stream::Mode::Publishing)
        return; // late frames after an unpublish are harmless
    m_server.streams().relayMedia(s->name, m);
}

void ServerClient::handleDataMessage(const Message& m) {
    if (m_state != State::Connected)
        return;
    const Data d = server::decodeData(m);
    Stream* s = stream(m.streamId);
    if (s && s->mode == Stream::Mode::Publishing)
        m_server.streams().relayData(s->name, d, m.timestamp);
}

// ---- streams

void ServerClient::handleStreamCommand(quint32 streamId, const Command& c) {
    Stream* s = stream(streamId);
    if (!s) {
        if (c.transactionId != 0)
            sendError(c.transactionId, callFailed(QStringLiteral("No such stream %1.").arg(streamId)));
        return;
    }
    const QString& n = c.name;
    if (n == QLatin1String("publish"))
        return publishStream(*s, c);
    if (n == QLatin1String("play") || n == QLatin1String("play2"))
        return playStream(*s, c);
    if (n == QLatin1String("closeStream"))
        return closeStream(streamId, false);
    if (n == QLatin1String("receiveAudio") || n == QLatin1String("receiveVideo")) {
        const bool on = c.args.value(0).toBool();
        if (n == QLatin1String("receiveAudio"))
            s->receiveAudio = on;
        else {
            s->receiveVideo = on;
            // Video can only be decoded from a key frame onwards, so switching it on must wait for
            // the next one.
            s->waitingKeyFrame = true;
        }
        return;
    }
    if (n == QLatin1String("seek")) {
        // Negative positions become 0, as converting a negative double to unsigned is undefined.
        if (s->playback)
            return s->playback->seek(quint32(qMax(0.0, c.args.value(0).toDouble())));
        return sendStreamStatus(streamId, "error", "NetStream.Seek.Failed",
                                "Seek is only possible in recordings.", s->name);
    }
    if (n == QLatin1String("pause") || n == QLatin1String("pauseRaw")) {
        const bool pause = c.args.value(0).toBool();
        const double at = c.args.value(1).toDouble();
        if (s->playback)
            return s->playback->pause(pause, at >= 0 ? quint32(at) : 0);
        // A live stream has no position to hold: pausing clears both receive flags, and resuming
        // joins again at a key frame.
        if (s->mode == Stream::Mode::PlayingLive) {
            s->receiveAudio = s->receiveVideo = !pause;
            s->waitingKeyFrame = true;
        }
        return sendStreamStatus(streamId, "status",
                                pause ? "NetStream.Pause.Notify" : "NetStream.Unpause.Notify",
                                pause ? "Paused." : "Unpaused.", s->name);
    }
}

// Lets the stream with this name be stopped from the server's side. The stream object stays open
// and Idle, and the client gets the usual Unpublish status. Returning straight away avoids walking
// on after callbacks have run.
bool ServerClient::endPublishing(const QString& name) {
    for (auto& entry : m_streams) {
        if (entry.second->mode == Stream::Mode::Publishing && entry.second->name == name) {
            closeStream(entry.first, false);
            return true;
        }
    }
    return false;
}

// With deleting false the client is told and the stream returns to Idle, ready for another publish
// or play. With deleting true no status is sent and the stream is erased, so a Stream pointer held
// by the caller is then dangling.
void ServerClient::closeStream(quint32 streamId, bool deleting) {
    Stream* s = stream(streamId);
    if (!s)
        return;
    const QString name = s->name;
    switch (s->mode) {
    case Stream::Mode::Publishing:
        m_server.streams().unpublish(name, this);
        if (!deleting)
            sendStreamStatus(streamId, "status", "NetStream.Unpublish.Success", name + " is now unpublished.",
                             name);
        // Idle before the callback, so a teardown from inside it does not report this stream
        // again.
        s->mode = Stream::Mode::Idle;
        m_server.application()->onUnpublish(*this, name);
        break;
    case Stream::Mode::PlayingLive:
    case Stream::Mode::PlayingRecorded:
        m_server.streams().unsubscribe(name, this, streamId);
        if (s->playback) {
            s->playback->stop();
            s->playback.reset();
        }
        if (!deleting)
            sendStreamStatus(streamId, "status", "NetStream.Play.Stop", "Stopped playing " + name + ".",
                             name);
        s->mode = Stream::Mode::Idle;
        m_server.application()->onStop(*this, name);
        break;
    case Stream::Mode::Idle:
        break;
    }
    // After a teardown the streams must stay until the destructor, so nothing is erased then.
    if (deleting && m_state != State::Closed)
        m_streams.erase(streamId);
}

void ServerClient::publishStream(Stream& s, const Command& c) {
    const quint32 id = s.id;
    // A publish on a busy stream ends its current use first, with the normal status and callback.
    if (s.mode != Stream::Mode::Idle)
        closeStream(id, false);
    const QString name = streamName(c.args.value(0));
    QString type = c.args.value(1).isString() ? c.args.value(1).toString() : QStringLiteral("live");
    // Unknown types count as live, so a typo never creates a file.
    if (type != QLatin1String("record") && type != QLatin1String("append"))
        type = QStringLiteral("live");
    if (name.isEmpty())
        return sendStreamStatus(id, "error", "NetStream.Publish.BadName", "No stream name given.", name);
    if (m_server.streams().isPublished(name))
        return sendStreamStatus(id, "error", "NetStream.Publish.BadName",
                                name + " is already being published.", name);
    const StreamDecision d = m_server.application()->onPublish(*this, name, type);
    if (m_state != State::Connected)
        return;
    if (!d.allowed)
        return sendStreamStatus(
            id, "error", "NetStream.Publish.BadName",
            d.description.isEmpty() ? QStringLiteral("Publishing refused.") : d.description, name);
    std::unique_ptr<FlvWriter> recorder;
    // Opened before the name is registered: if the file cannot be written, the stream is still
    // Idle and the name still free.
    if (type != QLatin1String("live")) {
        const QString path = m_server.recordingPath(name);
        recorder = std::make_unique<FlvWriter>();
        if (path.isEmpty() ||
            !recorder->open(path, type == QLatin1String("append") ? FlvWriter::Mode::Append
                                                                  : FlvWriter::Mode::Overwrite))
            return sendStreamStatus(id, "error", "NetStream.Record.NoAccess", "Cannot record " + name + ".",
                                    name);
    }
    // Noted now, because the move below empties recorder.
    const bool recording = recorder != nullptr;
    m_server.streams().publish(name, this, id, type, std::move(recorder));
    s.mode = Stream::Mode::Publishing;
    s.name = name;
    sendUserControl(UserControlEvent::streamBegin(id));
    sendStreamStatus(id, "status", "NetStream.Publish.Start", name + " is now published.", name);
    if (recording)
        sendStreamStatus(id, "status", "NetStream.Record.Start", "Recording " + name + ".", name);
}

void ServerClient::playStream(Stream& s, const Command& c) {
    const quint32 id = s.id;
    if (s.mode != Stream::Mode::Idle)
        closeStream(id, false);
    if (m_state != State::Connected)
        return;
    const QString name = streamName(c.args.value(0));
    const amf::Value startArg = c.args.value(1);
    // Without a number the start is -2: live if someone is publishing, otherwise the recording.
    const double start = startArg.isNumber() ? startArg.toDouble() : -2;
    const amf::Value durationArg = c.args.value(2);
    const double duration = durationArg.isNumber() ? durationArg.toDouble() : -1;
    const bool reset = c.args.size() > 3 ? c.args[3].toBool() : true;
    if (name.isEmpty())
        return sendStreamStatus(id, "error", "NetStream.Play.StreamNotFound", "No stream name given.", name);

    const StreamDecision d = m_server.application()->onPlay(*this, name, start);
    if (m_state != State::Connected)
        return;
    if (!d.allowed)
        return sendStreamStatus(id, "error", "NetStream.Play.Failed",
                                d.description.isEmpty() ? QStringLiteral("Playing refused.") : d.description,
                                name);

    // On the wire the start and length are milliseconds, as Flash Player, librtmp and FFmpeg send
    // them (-2000 any, -1000 live only); -2 and -1 mean the same.
    const bool liveOnly = start == -1 || start == -1000;
    const bool live = m_server.streams().isPublished(name) && !d.recordedOnly;
    const QString path = m_server.recordingPath(name);
    const bool recorded = !path.isEmpty() && QFile::exists(path);
    // A start of 5000 takes the recording even while the name is live; -2000 takes it only if
    // nobody is publishing; -1000 never does.
    const bool useRecording = !liveOnly && recorded && (start >= 0 || !live);
    if (d.recordedOnly && !useRecording)
        return sendStreamStatus(id, "error", "NetStream.Play.StreamNotFound",
                                "No recording named " + name.left(200) + ".", name);
    s.name = name;
    s.waitingKeyFrame = true;
    if (useRecording) {
        auto playback = std::make_unique<FlvPlayback>(*this, id, name);
        playback->setBufferMs(s.bufferMs);
        // Mode and playback are set only after a successful open, so a failure leaves the stream
        // Idle.
        if (!playback->open(path))
            return sendStreamStatus(id, "error", "NetStream.Play.Failed", playback->errorString(), name);
        s.mode = Stream::Mode::PlayingRecorded;
        s.playback = std::move(playback);
        FlvPlayback* p = s.playback.get();
        // Started once the stream is fully set up. A start of -2 is clamped to 0, and 4e9 still
        // fits 32 bits. A duration of zero or less is passed as -1.
        p->start(quint32(qBound(0.0, start, 4e9)), duration > 0 ? qint64(duration) : -1, reset);
        return;
    }
    // Only an explicit position fails here. With -2 or -1 the client becomes a subscriber even if
    // nobody is publishing yet.
    if (start >= 0 && !live)
        return sendStreamStatus(id, "error", "NetStream.Play.StreamNotFound", "No such stream: " + name + ".",
                                name);
    s.mode = Stream::Mode::PlayingLive;
    sendUserControl(UserControlEvent::streamBegin(id));
    if (reset)
        sendStreamStatus(id, "status", "NetStream.Play.Reset", "Playing and resetting " + name + ".", name);
    sendStreamStatus(id, "status", "NetStream.Play.Start", "Started playing " + name + ".", name);
    sendData(id, Data{QStringLiteral("|RtmpSampleAccess"), {false, false}});
    // Subscribing last puts the stream begin and Play.Start ahead of any media.
    m_server.streams().subscribe(name, this, id);
}

} // namespace platform::rtmp
