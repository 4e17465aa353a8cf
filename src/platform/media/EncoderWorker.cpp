/*
 * Feeds pictures and PCM to the encoders and emits the packets that come out. Errors become
 * signals too, and each finished call lowers the pending counter its caller raised.
 */
#include "platform/media/EncoderWorker.h"

namespace platform::media {

void EncoderWorker::encodeVideo(const QVideoFrame& frame, const VideoEncoderSettings& settings,
                                quint32 timestamp, bool keyFrame, quint64 run) {
    auto r = m_video.encode(frame, settings, keyFrame);
    // Exactly one of the three signals goes out per picture, and an error wins over an empty body.
    if (!r.error.isEmpty())
        emit failed(r.error, run);
    else if (r.body.isEmpty())
        emit videoSkipped(run);
    else
        emit packetReady(MediaPacket{MediaPacket::Video, timestamp, r.body}, run);
    // Counted done once its results are on their way, so an empty queue means every result is sent.
    --pendingVideo;
}

void EncoderWorker::encodeAudio(const QByteArray& pcm, int sampleRate, quint32 timestamp, quint64 run) {
    auto r = m_audio.encode(pcm, sampleRate, timestamp);
    for (const auto& p : r.packets)
        emit packetReady(p, run);
    if (!r.error.isEmpty())
        emit failed(r.error, run);
    --pendingAudio;
}

// Shares pendingAudio with encodeAudio(), so queueing a flush must raise that counter too.
void EncoderWorker::flushAudio(quint64 run) {
    auto r = m_audio.flush();
    for (const auto& p : r.packets)
        emit packetReady(p, run);
    --pendingAudio;
}

void EncoderWorker::reset() {
    m_video.reset();
    m_audio.reset();
}

} // namespace platform::media
