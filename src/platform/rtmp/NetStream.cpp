/*
 * Plays or publishes one stream over a NetConnection. The constructor asks the server for a stream
 * id; until created() receives it, commands and data messages wait in one queue and media in
 * another, bounded one. After that, traffic goes out through the connection under that id.
 * Incoming messages are routed here by the connection: media updates the time, frame rate and
 * delay figures and reaches onMedia, status reports become events, and other data messages become
 * calls on the client object. m_state decides whether media is accepted, and once Closed it does
 * not change again.
 */
#include "platform/rtmp/NetStream.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/protocol/ControlMessages.h"
#include "platform/rtmp/protocol/Message.h"

namespace platform::rtmp {

using amf::Value;

NetStream::NetStream(NetConnection* connection, QObject* parent) : QObject(parent), m_connection(connection) {
    if (!connection || !connection->isServerConnection())
        throw IllegalOperationError(QStringLiteral("NetConnection object must be connected."));
    QPointer<NetStream> self(this);
    // The answer may come after this stream is deleted, so both callbacks hold a guarded pointer
    // instead of this.
    connection->call(QStringLiteral("createStream"),
                     Responder{[self](const Value& id) {
                                   if (self)
                                       self->created(quint32(id.toDouble()));
                               },
                               [self](const Value& info) {
                                   if (!self)
                                       return;
                                   // With m_creating off and no id, later commands, data and media
                                   // are dropped instead of queued for an id that will not come.
                                   self->m_creating = false;
                                   self->m_pending.clear();
                                   self->m_pendingMedia.clear();
                                   self->reportStatus(statusObject(QStringLiteral("error"),
                                                                   status::StreamFailed,
                                                                   info["description"].toString()));
                               }});
}

NetStream::~NetStream() {
    // The receivers are cleared first, so that nothing arriving during the close below is handed
    // to them from a half-destroyed stream.
    onMedia = {};
    m_client = nullptr;
    if (m_state != State::Closed)
        close();
    if (m_connection && m_streamId)
        m_connection->detachStream(m_streamId, this);
}

void NetStream::created(quint32 id) {
    m_creating = false;
    if (!m_connection || id == 0)
        return;
    m_streamId = id;
    // Attached before anything is sent, so that the server's reaction to the queued commands finds
    // this stream.
    m_connection->attachStream(id, this);
    if (m_state == State::Closed) {
        // Closed before the server made it: only free it again.
        m_connection->sendCommand(Command{QStringLiteral("deleteStream"), 0, Value::null(), {double(id)}}, 0,
                                  csid::Connection, ObjectEncoding::Amf0);
        return;
    }
    // Commands and data go out in the order they were given, and media after them: the server has
    // to see publish before the frames that belong to it.
    for (const Pending& p : std::exchange(m_pending, {})) {
        if (p.isCommand)
            command(p.name, p.args);
        else
            send(p.name, p.args);
        // play() had no id to send the buffer length with, so it follows its queued command here.
        if (p.isCommand && p.name == QLatin1StringView("play"))
            sendBufferLength();
    }
    for (const MediaMessage& m : std::exchange(m_pendingMedia, {}))
        sendMedia(m.kind, m.timestamp, m.body);
}

// Sends on this stream with transaction 0, so no answer is expected; results come back as status
// reports. Before the id is known the command is queued, and if creation failed or the connection
// closed it is dropped.
void NetStream::command(const QString& name, const QList<Value>& args) {
    if (!m_connection)
        return;
    if (!m_streamId) {
        if (m_creating)
            m_pending.append(Pending{true, name, args});
        return;
    }
    m_connection->sendCommand(Command{name, 0, Value::null(), args}, m_streamId, csid::Stream,
                              ObjectEncoding::Amf0);
}

void NetStream::play(const QString& name, double start, double length, bool reset) {
    if (m_state == State::Closed)
        return;
    // The state changes at once, not when the server confirms, so that the media that follows is
    // not refused by handleMessage().
    m_state = State::Playing;
    m_name = name;
    m_paused = false;
    // The new stream has its own timestamps, so the delay must be measured from a fresh base.
    m_haveDelayBase = false;
    // The wire counts in ms, as classic clients, librtmp and FFmpeg send it: -2 goes as -2000.
    command(QStringLiteral("play"), {name, start * 1000.0, length * 1000.0, reset});
    if (m_streamId)
        sendBufferLength();
}

void NetStream::publish(const QString& name, const QString& type) {
    if (m_state == State::Closed)
        return;
    // Set before the server answers, so sendMedia() accepts frames right away and queues them if
    // the id is still missing.
    m_state = State::Publishing;
    m_name = name;
    command(QStringLiteral("publish"), {name, type});
}

void NetStream::receiveAudio(bool on) {
    command(QStringLiteral("receiveAudio"), {on});
}

void NetStream::receiveVideo(bool on) {
    command(QStringLiteral("receiveVideo"), {on});
}

void NetStream::seek(double seconds) {
    // Timestamps jump with a seek, and the old base would turn the jump into a false delay. On the
    // wire 12.5 seconds goes as 12500.
    m_haveDelayBase = false;
    command(QStringLiteral("seek"), {seconds * 1000.0});
}

void NetStream::pause() {
    if (m_paused)
        return;
    m_paused = true;
    // The position goes along in ms: a pause at 3.2 seconds sends 3200.
    command(QStringLiteral("pause"), {true, m_time * 1000.0});
}

void NetStream::resume() {
    if (!m_paused)
        return;
    m_paused = false;
    // Without a new base, the time spent paused would be counted as delay.
    m_haveDelayBase = false;
    command(QStringLiteral("pause"), {false, m_time * 1000.0});
}

void NetStream::togglePause() {
    m_paused ? resume() : pause();
}

void NetStream::close() {
    if (m_state == State::Closed)
        return;
    const bool active = m_state != State::Idle;
    // Set before sending, which command() allows since it does not look at the state. If the id is
    // still to come, created() sees Closed and frees the stream then.
    m_state = State::Closed;
    m_pending.clear();
    m_pendingMedia.clear();
    if (!m_connection || !m_streamId || !m_connection->isServerConnection())
        return;
    // Status reports of the closing (Unpublish.Success, Play.Stop) still reach us on this id.
    if (active)
        command(QStringLiteral("closeStream"), {});
    // The id belongs to the connection's list of streams, so this goes out on stream 0 with the id
    // as argument. m_streamId is kept for the last status reports and for the destructor's
    // detachStream().
    m_connection->sendCommand(Command{QStringLiteral("deleteStream"), 0, Value::null(), {double(m_streamId)}},
                              0, csid::Connection, ObjectEncoding::Amf0);
}

void NetStream::unpublish() {
    if (m_state != State::Publishing)
        return;
    // Idle stops sendMedia() at once, while the stream itself stays usable for another publish().
    m_state = State::Idle;
    m_pendingMedia.clear();
    if (!m_streamId) {
        // Not made on the server yet: the queued publish never goes out.
        m_pending.removeIf(
            [](const Pending& p) { return p.isCommand && p.name == QLatin1String("publish"); });
        return;
    }
    // Only closeStream is sent, not deleteStream, so the server keeps the id.
    command(QStringLiteral("closeStream"), {});
}

void NetStream::send(const QString& handlerName, const QList<Value>& args) {
    if (!m_connection || m_state == State::Closed)
        return;
    // Queued in the same list as commands, which keeps a message such as the metadata behind the
    // publish it follows.
    if (!m_streamId) {
        if (m_creating)
            m_pending.append(Pending{false, handlerName, args});
        return;
    }
    // Always the AMF0 form: servers that store metadata read type 18 whatever was agreed, and the
    // writer switches to AMF3 by itself for values AMF0 cannot carry.
    m_connection->sendMessage(encodeData(DataMessage{handlerName, args}, ObjectEncoding::Amf0, m_streamId,
                                         csid::Stream, quint32(m_time * 1000)));
}

void NetStream::appendAudio(quint32 timestamp, const QByteArray& body) {
    sendMedia(MediaMessage::Audio, timestamp, body);
}

void NetStream::appendVideo(quint32 timestamp, const QByteArray& body) {
    sendMedia(MediaMessage::Video, timestamp, body);
}

void NetStream::sendMedia(MediaMessage::Kind kind, quint32 timestamp, const QByteArray& body) {
    if (m_state != State::Publishing || !m_connection)
        return;
    if (!m_streamId) {
        if (!m_creating)
            return;
        // When 256 messages are waiting, the 257th pushes out the oldest, so the newest media is
        // kept and m_dropped counts the loss.
        if (int(m_pendingMedia.size()) >= kMaxQueuedMedia) {
            m_pendingMedia.pop_front();
            ++m_dropped;
        }
        m_pendingMedia.push_back(MediaMessage{kind, timestamp, body});
        return;
    }
    // The Kind values 8 and 9 are also the RTMP message types for audio and video, so kind is sent
    // as the type directly.
    m_connection->sendMessage(Message{kind == MediaMessage::Audio ? csid::Audio : csid::Video, timestamp,
                                      quint8(kind), m_streamId, body});
    if (kind == MediaMessage::Video)
        countFrame();
    writeProperty(this, m_time, timestamp / 1000.0, "time", &NetStream::timeChanged);
}

void NetStream::setBufferTime(double seconds) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(seconds >= 0))
        throw ArgumentError(QStringLiteral("Invalid bufferTime %1").arg(seconds));
    // Sent only for a changed value on a playing stream with an id. Before the id arrives,
    // created() sends the value current by then after the queued play.
    if (writeProperty(this, m_bufferTime, seconds, "bufferTime", &NetStream::bufferTimeChanged) &&
        m_state == State::Playing && m_streamId)
        sendBufferLength();
}

void NetStream::sendBufferLength() {
    if (!m_connection || !m_streamId)
        return;
    // The server is told in ms, so the default of 0.1 seconds goes as 100.
    m_connection->sendMessage(
        control::userControl(UserControlEvent::setBufferLength(m_streamId, quint32(m_bufferTime * 1000))));
}

// --- incoming ---------------------------------------------------------------------------------

void NetStream::handleMessage(const Message& m) {
    if (isData(m)) {
        DataMessage d;
        try {
            d = decodeData(m);
        } catch (const FormatError& e) {
            qCWarning(lcRtmp) << "ignoring malformed data message on stream" << m_streamId << ":"
                              << e.message();
            return;
        }
        handleData(d.handler, d.args);
        return;
    }
    // Data messages above pass in any state, but media is wanted only while playing; frames still
    // under way after a close are dropped here.
    if (m_state != State::Playing || !(m.is(MessageType::Audio) || m.is(MessageType::Video)))
        return;
    QPointer<NetStream> self(this);
    if (m.is(MessageType::Video) && !m.payload.isEmpty()) {
        countFrame();
        measureDelay(m.timestamp);
    }
    writeProperty(this, m_time, m.timestamp / 1000.0, "time", &NetStream::timeChanged);
    // A listener to the time change may have deleted the stream, in which case onMedia must not be
    // read.
    if (self && onMedia)
        onMedia(MediaMessage{m.is(MessageType::Audio) ? MediaMessage::Audio : MediaMessage::Video,
                             m.timestamp, m.payload});
}

void NetStream::handleCommand(const Command& c) {
    if (c.name == QLatin1StringView("onStatus")) {
        reportStatus(c.args.value(0));
        return;
    }
    // Any other command on the stream is treated like a data message of that name.
    handleData(c.name, c.args);
}

void NetStream::handleData(const QString& handler, const QList<Value>& args) {
    if (handler == QLatin1StringView("@setDataFrame")) {
        // A relay that did not strip the store request: what follows is the real message.
        if (!args.isEmpty() && args[0].isString())
            handleData(args[0].toString(), args.mid(1));
        return;
    }
    if (handler == QLatin1StringView("onStatus") || handler == QLatin1StringView("onPlayStatus")) {
        QPointer<NetStream> self(this);
        reportStatus(args.value(0));
        // onStatus ends here as a pure report, while onPlayStatus also goes on to the client
        // object. The listeners of the report may have deleted the stream.
        if (!self || handler == QLatin1StringView("onStatus"))
            return;
    }
    if (!m_client || !m_client->hasOperation(handler))
        return; // names the receiver does not offer are ignored
    try {
        m_client->invoke(handler, args);
    } catch (...) {
        // An exception from the client object stops here; it must not travel up into the
        // connection's receive loop.
        reportUncaught(std::current_exception(), "NetStream data message");
    }
}

void NetStream::handleUserControl(const UserControlEvent&) {
    // Stream Begin / EOF / Dry carry nothing a player acts on beyond the status reports.
}

void NetStream::reportStatus(Value info) {
    // A value without members becomes the code of a new status object, so that the event's code()
    // has something to read.
    if (!info.hasMembers())
        info = statusObject(QStringLiteral("status"), info.toString());
    NetStatusEvent e(std::move(info));
    dispatchEvent(e);
}

void NetStream::connectionClosed() {
    // Closed and a zero id together make the later destructor skip both close() and
    // detachStream().
    m_state = State::Closed;
    m_streamId = 0;
    m_creating = false;
    m_pending.clear();
    m_pendingMedia.clear();
}

void NetStream::countFrame() {
    const qint64 now = Clock::instance().elapsed();
    m_frameTimes.push_back(now);
    // Keeps the arrivals of the last second: at 5000 ms, those at 4000 or before go. With 25 left,
    // the rate is 25 * 1000 / 1000 = 25.
    while (!m_frameTimes.empty() && m_frameTimes.front() <= now - kFpsWindowMs)
        m_frameTimes.pop_front();
    writeProperty(this, m_fps, double(m_frameTimes.size()) * 1000.0 / kFpsWindowMs, "currentFPS",
                  &NetStream::currentFPSChanged);
}

void NetStream::measureDelay(quint32 timestamp) {
    const qint64 lateness = Clock::instance().elapsed() - qint64(timestamp);
    if (!m_haveDelayBase || lateness < m_delayBase) {
        m_haveDelayBase = true;
        m_delayBase = lateness;
    }
    writeProperty(this, m_liveDelay, double(lateness - m_delayBase) / 1000.0, "liveDelay",
                  &NetStream::liveDelayChanged);
}

} // namespace platform::rtmp
