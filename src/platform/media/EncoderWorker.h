#pragma once

#include "platform/media/AudioEncoder.h"
#include "platform/media/MediaPacket.h"
#include "platform/media/VideoEncoder.h"

#include <QObject>
#include <atomic>

namespace platform::media {

// The publisher's codecs on their worker thread. Calls arrive as queued invocations; results go
// back by queued signals tagged with the publishing run they belong to, so the publisher can drop
// what a stopped run still produces.
class EncoderWorker : public QObject {
    Q_OBJECT
public:
    // Work handed over and not yet done; the publisher drops pictures beyond a few.
    std::atomic<int> pendingVideo{0};
    std::atomic<int> pendingAudio{0};

    void encodeVideo(const QVideoFrame& frame, const VideoEncoderSettings& settings, quint32 timestamp,
                     bool keyFrame, quint64 run);
    void encodeAudio(const QByteArray& pcm, int sampleRate, quint32 timestamp, quint64 run);
    // Ends the audio run (its buffered samples go out) or forgets everything.
    void flushAudio(quint64 run);
    void reset();

signals:
    void packetReady(const platform::media::MediaPacket& packet, quint64 run);
    void videoSkipped(quint64 run);
    void failed(const QString& message, quint64 run);

private:
    VideoEncoder m_video;
    AudioEncoder m_audio;
};

} // namespace platform::media
