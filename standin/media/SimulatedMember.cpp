/*
 * Plays one room member whose behaviour follows what the server sends. A bulk of table records
 * gives it a queue, a stream name and a chat channel, and commands make it start or stop
 * publishing. The IDs learned this way gate the outgoing calls, so chatting, hand raising and
 * asking to speak do nothing until the member has joined. While it publishes, one timer feeds FLV
 * tags against the clock and another repeats the picture's description; m_publishing is the switch
 * that both handlers test.
 */
#include "SimulatedMember.h"

#include "platform/core/Clock.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"

namespace standin::media {

using platform::amf::Value;
using platform::rtmp::NetConnection;
using platform::rtmp::NetStatusEvent;
using platform::rtmp::NetStream;

SimulatedMember::SimulatedMember(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_pump(kPumpIntervalMs),
      m_videoInfo(kVideoInfoIntervalMs) {
    // The timers and calls are only bound here; nothing runs until join() hands m_client to a
    // connection and a Publish command starts the timers.
    m_pump.onTimeout([this] { pump(); });
    m_videoInfo.onTimeout([this] { sendVideoInfo(); });
    m_client.onCall("WhoAmI", [this](const QList<Value>& a) { m_memberId = a.value(0).toInt(); });
    m_client.onCall("UpdateEventBulk", [this](const QList<Value>& a) { onBulk(a.value(0)); });
    // Empty handlers accept these calls and drop their content, since the member keeps no copy of
    // the tables.
    m_client.onCall("UpdateEvent", [](const QList<Value>&) {});
    m_client.onCall("TimeStamp", [](const QList<Value>&) {});
    m_client.onCall("RunCommand", [this](const QList<Value>& a) { runCommand(a.value(0)); });
    m_client.onCall("RunCommands", [this](const QList<Value>& a) {
        for (const Value& c : a.value(0).elements())
            runCommand(c);
    });
    // Without a file the loop stays closed and pump() returns at once, yet publishing still opens
    // the stream and sends onVideoInfo.
    if (!m_options.loopFile.isEmpty())
        m_loop.open(m_options.loopFile);
}

SimulatedMember::~SimulatedMember() {
    stopPublishing();
    if (m_connection) {
        // m_client is a member of this object, so the connection must let go of it before closing
        // and before the members are destroyed.
        m_connection->setClient(nullptr);
        m_connection->close();
    }
}

void SimulatedMember::join() {
    // One object joins once: m_connection is not cleared by leave(), so a later join() does
    // nothing.
    if (m_connection)
        return;
    m_connection = new NetConnection(this);
    m_connection->setClient(&m_client);
    m_connection->addEventListener(NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "status"},
                                   [this](platform::Event& e) {
                                       const QString code = static_cast<NetStatusEvent&>(e).code();
                                       // Any status other than success counts as the end of
                                       // publishing, so neither timer keeps sending over a refused
                                       // or closed connection.
                                       if (code != platform::rtmp::status::ConnectSuccess) {
                                           m_publishing = false;
                                           m_pump.stop();
                                           m_videoInfo.stop();
                                       }
                                   });
    // An empty ticket means an anonymous login under the screen name; otherwise the ticket is sent
    // and the screen name is not.
    const Value login =
        m_options.ticket.isEmpty()
            ? Value::object({{"Type", "Anonymous"},
                             {"ScreenName", m_options.screenName},
                             {"Role", 1},
                             {"SessionID", Value::null()}})
            : Value::object({{"Type", "Ticket"}, {"Ticket", m_options.ticket}, {"SessionID", Value::null()}});
    m_connection->connect(m_options.roomUrl, {login});
}

void SimulatedMember::leave() {
    if (!m_connection)
        return;
    // Publishing stops and the two calls go out before the close, because call() drops whatever
    // comes after the connection is down.
    stopPublishing();
    if (isJoined()) {
        call(QStringLiteral("RemoveRoomMemberFromQueue"), {m_memberId, m_queueId});
        call(QStringLiteral("EjectRoomMember"), {m_memberId});
    }
    m_connection->close();
}

void SimulatedMember::call(const QString& name, const QList<Value>& args) {
    if (m_connection && m_connection->connected())
        m_connection->call(name, {}, args);
}

void SimulatedMember::say(const QString& text) {
    // isJoined() covers the member and the queue but not the channel, which stays 0 when the key
    // frame holds no ChatChannel row.
    if (isJoined() && m_channelId > 0)
        call(QStringLiteral("SendTextMessage"), {m_memberId, m_channelId, text});
}

void SimulatedMember::raiseHand(bool raised) {
    if (isJoined())
        call(QStringLiteral("SetRoomMemberHandRaised"), {m_memberId, raised});
}

void SimulatedMember::askToSpeak() {
    if (isJoined())
        call(QStringLiteral("AddSpeakerToQueue"), {m_memberId, m_queueId, -1, Value::null()});
}

void SimulatedMember::onBulk(const Value& records) {
    // Only the key frame's defaults matter here: the first queue, its stream and the first channel.
    if (m_queueId > 0)
        return;
    // Stream names are gathered in the loop and looked up after it, so the queue finds its stream
    // whatever the order of the records.
    QHash<int, QString> streams;
    Value queue;
    for (const Value& r : records.elements()) {
        const QString t = r["TableName"].toString();
        const Value v = r["Value"];
        if (!r["Key"].isNullOrUndefined() || !v.hasMembers())
            continue;
        // The first queue and the first channel win: the isUndefined() and == 0 tests pass over
        // later rows.
        if (t == QLatin1String("FMSStream"))
            streams.insert(v["ID"].toInt(), v["Name"].toString());
        else if (t == QLatin1String("SpeakersQueue") && queue.isUndefined())
            queue = v;
        else if (t == QLatin1String("ChatChannel") && m_channelId == 0)
            m_channelId = v["ID"].toInt();
    }
    if (queue.isUndefined())
        return;
    m_queueId = queue["ID"].toInt();
    // An unknown stream ID gives an empty name, which startPublishing() refuses.
    m_streamName = streams.value(queue["FMSStreamID"].toInt());
    // WhoAmI has to come before this bulk for onJoined to fire, because isJoined() also needs
    // m_memberId and later bulks return at the top.
    if (isJoined() && onJoined)
        onJoined();
}

void SimulatedMember::runCommand(const Value& command) {
    const QString type = command["Type"].toString();
    if (type == QLatin1String("Publish"))
        startPublishing();
    else if (type == QLatin1String("Unpublish"))
        stopPublishing();
    else if (type == QLatin1String("Disconnect") && m_connection)
        m_connection->close();
    else if (type == QLatin1String("SendMicAndCamList") && m_memberId > 0) {
        call(QStringLiteral("UpdateMicList"),
             {m_memberId, Value::array({Value::object({{"Name", "Tone generator"}, {"Selected", true}})})});
        call(QStringLiteral("UpdateCamList"),
             {m_memberId, Value::array({Value::object({{"Name", "Test pattern"}, {"Selected", true}})})});
    }
}

void SimulatedMember::startPublishing() {
    // A Publish that comes before the stream name is known is dropped, not remembered; a repeated
    // one leaves the running stream alone.
    if (m_publishing || m_streamName.isEmpty() || !m_connection || !m_connection->connected())
        return;
    if (!m_stream)
        m_stream = new NetStream(m_connection, this);
    m_stream->publish(m_streamName, QStringLiteral("live"));
    m_publishing = true;
    // Start time, loop base and file position are reset together, as pump() weighs them against
    // each other; a base left from an earlier turn would hold the tags back.
    m_startedAt = platform::Clock::instance().elapsed();
    m_loopBase = 0;
    m_loop.seek(0);
    // Sent by hand because the timer's first tick is 3000 ms away. m_publishing must already be
    // true, or nothing goes out.
    sendVideoInfo();
    m_videoInfo.start();
    m_pump.start();
}

void SimulatedMember::stopPublishing() {
    if (!m_publishing)
        return;
    m_publishing = false;
    m_pump.stop();
    m_videoInfo.stop();
    if (m_stream) {
        // A closed stream is not published again: the next turn makes a new one.
        m_stream->close();
        // An Unpublish command gets here from within a call delivered by the connection, so the
        // stream is deleted later from the event loop.
        m_stream->deleteLater();
        m_stream = nullptr;
    }
}

void SimulatedMember::sendVideoInfo() {
    if (m_publishing && m_stream)
        m_stream->send(QStringLiteral("onVideoInfo"),
                       {Value::object({{"h", 240}, {"w", 320}, {"o", 0}, {"p", 2}, {"c", 1}})});
}

void SimulatedMember::pump() {
    if (!m_publishing || !m_stream || !m_loop.isOpen() || m_loop.tagCount() == 0)
        return;
    const qint64 elapsed = platform::Clock::instance().elapsed() - m_startedAt;
    // Bounded per tick so a stalled loop cannot spin.
    for (int sent = 0; sent < 200; ++sent) {
        if (m_loop.atEnd()) {
            // Each pass starts one gap of 83 ms (1000 / 12 in integers) after the last one's
            // duration, which keeps timestamps rising across the seam. A 5000 ms loop starts its
            // passes at 0, 5083 and 10166.
            m_loopBase += m_loop.duration() + 1000 / 12;
            m_loop.seek(0);
        }
        // The next tag is not due yet and waits for a later tick. With a base of 5083 and a cursor
        // at 40, it goes out once 5123 ms have elapsed.
        if (qint64(m_loopBase) + m_loop.cursorTimestamp() > elapsed)
            return;
        const std::optional<platform::rtmp::FlvTag> tag = m_loop.next();
        if (!tag)
            return;
        const quint32 ts = m_loopBase + tag->timestamp;
        if (tag->type == platform::rtmp::FlvTag::Video) {
            m_stream->appendVideo(ts, tag->data);
            // Video tags alone are counted; audio is sent without touching framesSent().
            ++m_framesSent;
        } else if (tag->type == platform::rtmp::FlvTag::Audio) {
            m_stream->appendAudio(ts, tag->data);
        }
    }
}

} // namespace standin::media
