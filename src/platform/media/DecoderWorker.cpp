/*
 * Turns each compressed body into signals. A body goes through the matching decoder, changed codec
 * names are announced first, then pictures or sound follow, then drops and errors, and last the
 * pending counter falls by one. The counters are only lowered here, so whoever queues a body must
 * raise the matching one beforehand.
 */
#include "platform/media/DecoderWorker.h"

namespace platform::media {

void DecoderWorker::decodeVideo(const QByteArray& body, quint32 timestamp, quint64 generation) {
    auto r = m_video.decode(body, timestamp);
    reportCodecs(generation);
    for (const auto& p : r.pictures)
        emit pictureReady(p.frame, p.timestamp, p.decodedSize, generation);
    if (r.dropped)
        emit videoDropped(r.dropped, generation);
    if (!r.error.isEmpty())
        emit failed(r.error, generation);
    // Counted done once its results are on their way, so an empty queue means every result is sent.
    --pendingVideo;
}

void DecoderWorker::decodeAudio(const QByteArray& body, quint32 timestamp, quint64 generation) {
    auto r = m_audio.decode(body, timestamp);
    reportCodecs(generation);
    // Sound that was consumed without giving any PCM is still reported, so the receiver's count of
    // source samples stays complete.
    if (!r.pcm.isEmpty() || r.sourceSamples)
        emit soundReady(r.pcm, r.sourceSamples, generation);
    if (!r.error.isEmpty())
        emit failed(r.error, generation);
    --pendingAudio;
}

void DecoderWorker::reset() {
    m_video.reset();
    m_audio.reset();
}

void DecoderWorker::setVideoOutput(QSize size, bool smoothing) {
    m_video.setOutputSize(size);
    m_video.setSmoothing(smoothing);
}

void DecoderWorker::reportCodecs(quint64 generation) {
    const QString v = m_video.codecName(), a = m_audio.codecName();
    if (v == m_videoCodec && a == m_audioCodec)
        return;
    m_videoCodec = v;
    m_audioCodec = a;
    emit codecsChanged(v, a, generation);
}

} // namespace platform::media
