#pragma once

#include "platform/core/Timer.h"
#include "platform/rtmp/flv/FlvFile.h"

#include <QString>

namespace platform::rtmp {

class ServerClient;

// Plays a recorded FLV file on one stream of a client: from a start second (the key frame at or
// before it), paced at the file's own speed a little ahead of real time, with seek and pause, and
// the end reported as onPlayStatus NetStream.Play.Complete, Stream EOF and NetStream.Play.Stop.
// Waits (rather than drops) while the client's output queue is over the soft limit.
class FlvPlayback {
public:
    // How far ahead of the player's clock data is sent, at least (the client's buffer length if
    // longer, up to kMaxLeadMs).
    static constexpr quint32 kMinLeadMs = 1000;
    static constexpr quint32 kMaxLeadMs = 10'000;

    FlvPlayback(ServerClient& client, quint32 streamId, QString name);
    ~FlvPlayback();

    bool open(const QString& path);
    const QString& errorString() const { return m_file.errorString(); }
    void setBufferMs(quint32 ms) { m_bufferMs = ms; }

    // durationMs < 0: to the end.
    void start(quint32 startMs, qint64 durationMs, bool reset);
    void seek(quint32 ms);
    void pause(bool pause, quint32 atMs);
    // The client's queue shrank: go on if waiting for it.
    void resume();
    void stop();

    bool isComplete() const { return m_done; }
    quint32 position() const { return m_file.cursorTimestamp(); }

private:
    void sendPrelude(quint32 timestamp);
    void pump();
    void complete();
    quint32 lead() const;

    ServerClient& m_client;
    quint32 m_streamId;
    QString m_name;
    FlvFile m_file;
    Timer m_timer;
    quint32 m_bufferMs = 0;
    qint64 m_endMs = -1;
    quint32 m_baseTs = 0;
    qint64 m_baseClock = 0;
    qint64 m_bytes = 0;
    bool m_paused = false;
    bool m_done = false;
    bool m_stopped = false;
    bool m_pumping = false;
};

} // namespace platform::rtmp
