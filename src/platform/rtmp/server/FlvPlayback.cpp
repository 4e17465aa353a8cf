/*
 * Streams a recorded file to one client by pulling tags from the file cursor and delivering them
 * no further ahead than a moving time horizon. start() and seek() position the cursor, announce
 * the stream, send the prelude and set the clock base; pump() then sends what is due and re-arms
 * the timer for the rest. The timer, resume() and unpausing all lead back into pump(), whose flags
 * decide whether it may run. The file must have been opened before start().
 */
#include "FlvPlayback.h"

#include "Server.h"
#include "ServerClient.h"
#include "ServerCommands.h"

#include "platform/core/Clock.h"

namespace platform::rtmp {

namespace {
constexpr int kQueueRetryMs = 50;

Message toMessage(const FlvTag& tag, quint32 streamId) {
    Message m;
    m.type = tag.type;
    m.timestamp = tag.timestamp;
    m.streamId = streamId;
    m.payload = tag.data;
    m.csid = tag.type == FlvTag::Audio ? csid::Audio : tag.type == FlvTag::Video ? csid::Video : csid::Stream;
    return m;
}
} // namespace

FlvPlayback::FlvPlayback(ServerClient& client, quint32 streamId, QString name)
    : m_client(client), m_streamId(streamId), m_name(std::move(name)), m_timer(0, true) {
    m_timer.onTimeout([this] { pump(); });
}

FlvPlayback::~FlvPlayback() = default;

bool FlvPlayback::open(const QString& path) {
    return m_file.open(path);
}

// The client's buffer length held within the two bounds: 0 gives 1000, 3000 stays 3000, 60000
// gives 10000.
quint32 FlvPlayback::lead() const {
    return qBound(kMinLeadMs, m_bufferMs, kMaxLeadMs);
}

// Decoder configuration has to precede the frames after a jump, so the stored tags are sent again,
// stamped with the landing position rather than their own times.
void FlvPlayback::sendPrelude(quint32 timestamp) {
    m_client.sendData(m_streamId, server::Data{QStringLiteral("|RtmpSampleAccess"), {false, false}});
    m_client.sendData(m_streamId, server::Data{QStringLiteral("onStatus"),
                                               {amf::Value::object({{"code", "NetStream.Data.Start"}})}});
    for (const auto* tag : {&m_file.metadata(), &m_file.videoConfig(), &m_file.audioConfig()}) {
        if (!*tag)
            continue;
        // A copy, so the new timestamp does not alter the tag kept by m_file.
        FlvTag t = **tag;
        t.timestamp = timestamp;
        m_client.deliver(toMessage(t, m_streamId), false);
    }
}

void FlvPlayback::start(quint32 startMs, qint64 durationMs, bool reset) {
    const quint32 at = m_file.seek(startMs);
    // Counted from the requested start, not from where the file landed: start 5000 with duration
    // 2000 ends at 7000 even if sending begins at 4200.
    m_endMs = durationMs >= 0 ? qint64(startMs) + durationMs : -1;
    m_client.sendUserControl(UserControlEvent::streamIsRecorded(m_streamId));
    m_client.sendUserControl(UserControlEvent::streamBegin(m_streamId));
    if (reset)
        m_client.sendStreamStatus(m_streamId, "status", "NetStream.Play.Reset",
                                  "Playing and resetting " + m_name + ".", m_name);
    m_client.sendStreamStatus(m_streamId, "status", "NetStream.Play.Start", "Started playing " + m_name + ".",
                              m_name);
    sendPrelude(at);
    // These two form one pair: file time m_baseTs corresponds to clock time m_baseClock. Changing
    // one without the other shifts the pacing.
    m_baseTs = at;
    m_baseClock = Clock::instance().elapsed();
    pump();
}

void FlvPlayback::seek(quint32 ms) {
    if (m_stopped)
        return;
    m_timer.stop();
    // A seek revives a playback that had completed; the end set by start() still applies.
    m_done = false;
    const quint32 at = m_file.seek(ms);
    m_client.sendUserControl(UserControlEvent::streamEof(m_streamId));
    m_client.sendUserControl(UserControlEvent::streamIsRecorded(m_streamId));
    m_client.sendUserControl(UserControlEvent::streamBegin(m_streamId));
    m_client.sendStreamStatus(m_streamId, "status", "NetStream.Seek.Notify",
                              QStringLiteral("Seeking %1 (stream ID: %2).").arg(at).arg(m_streamId), m_name);
    m_client.sendStreamStatus(m_streamId, "status", "NetStream.Play.Start", "Started playing " + m_name + ".",
                              m_name);
    sendPrelude(at);
    m_baseTs = at;
    m_baseClock = Clock::instance().elapsed();
    // While paused, only the notices and prelude go out; media waits for the unpause.
    if (!m_paused)
        pump();
}

// atMs matters only when unpausing, and the file cursor does not move. With the cursor at 8000,
// atMs 5000 and a lead of 1000, the horizon is 6000, so the next tag waits 2000 ms.
void FlvPlayback::pause(bool pause, quint32 atMs) {
    if (m_stopped)
        return;
    m_paused = pause;
    if (pause) {
        m_timer.stop();
        m_client.sendStreamStatus(m_streamId, "status", "NetStream.Pause.Notify", "Pausing " + m_name + ".",
                                  m_name);
        return;
    }
    m_client.sendStreamStatus(m_streamId, "status", "NetStream.Unpause.Notify", "Unpausing " + m_name + ".",
                              m_name);
    // The player's clock resumes where it paused; what was sent ahead is still in its buffer.
    m_baseTs = atMs;
    m_baseClock = Clock::instance().elapsed();
    pump();
}

void FlvPlayback::resume() {
    if (!m_stopped && !m_paused && !m_done && !m_pumping)
        pump();
}

// Final: seek(), pause(), resume() and pump() all return early afterwards.
void FlvPlayback::stop() {
    m_stopped = true;
    m_timer.stop();
}

void FlvPlayback::pump() {
    if (m_stopped || m_paused || m_done || m_pumping)
        return;
    m_pumping = true;
    const qint64 now = Clock::instance().elapsed();
    // In file time: base 20000, 500 ms elapsed and a lead of 3000 give 23500, so a tag at 23540
    // waits 40 ms.
    const qint64 horizon = qint64(m_baseTs) + (now - m_baseClock) + lead();
    while (!m_stopped) {
        // The end is inclusive: a tag stamped exactly m_endMs is still sent.
        if (m_file.atEnd() || (m_endMs >= 0 && qint64(m_file.cursorTimestamp()) > m_endMs)) {
            // Cleared before leaving, or pump() would refuse to run after a later seek().
            m_pumping = false;
            return complete();
        }
        const qint64 ts = m_file.cursorTimestamp();
        if (ts > horizon) {
            m_timer.start(int(qMax<qint64>(10, ts - horizon)));
            break;
        }
        if (m_client.queuedBytes() > m_client.server().limits().softQueueBytes) {
            m_timer.start(kQueueRetryMs); // resume() usually comes first
            break;
        }
        auto tag = m_file.next();
        if (!tag)
            continue; // unreadable tag: skip it
        // The prelude already carried these.
        if ((m_file.metadata() && tag->type == FlvTag::Script && tag->data == m_file.metadata()->data) ||
            (m_file.videoConfig() && tag->type == FlvTag::Video && tag->data == m_file.videoConfig()->data) ||
            (m_file.audioConfig() && tag->type == FlvTag::Audio && tag->data == m_file.audioConfig()->data))
            continue;
        // Counts tags sent by this loop, not the prelude, and keeps adding up across seeks.
        m_bytes += tag->data.size();
        m_client.deliver(toMessage(*tag, m_streamId), false);
    }
    m_pumping = false;
}

void FlvPlayback::complete() {
    // Set before the sends, so a resume() arriving during them does not pump again.
    m_done = true;
    m_timer.stop();
    m_client.sendData(m_streamId, server::Data{QStringLiteral("onPlayStatus"),
                                               {amf::Value::object({{"level", "status"},
                                                                    {"code", "NetStream.Play.Complete"},
                                                                    {"duration", m_file.duration() / 1000.0},
                                                                    {"bytes", double(m_bytes)}})}});
    m_client.sendUserControl(UserControlEvent::streamEof(m_streamId));
    m_client.sendStreamStatus(m_streamId, "status", "NetStream.Play.Stop", "Stopped playing " + m_name + ".",
                              m_name);
}

} // namespace platform::rtmp
