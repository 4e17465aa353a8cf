#pragma once

#include "platform/media/AudioDecoder.h"
#include "platform/media/VideoDecoder.h"

#include <QObject>
#include <atomic>

namespace platform::media {

// A player's codecs on its worker thread. Calls arrive as queued invocations; results go back by
// queued signals tagged with the stream generation, so the player can drop what an old stream
// still produces after reset().
class DecoderWorker : public QObject {
    Q_OBJECT
public:
    std::atomic<int> pendingVideo{0};
    std::atomic<int> pendingAudio{0};

    void decodeVideo(const QByteArray& body, quint32 timestamp, quint64 generation);
    void decodeAudio(const QByteArray& body, quint32 timestamp, quint64 generation);
    void waitForKeyFrame() { m_video.waitForKeyFrame(); }
    void reset();
    void setVideoOutput(QSize size, bool smoothing);
    void setAudioOutput(int rate, int channels) { m_audio.setOutputFormat(rate, channels); }

signals:
    void pictureReady(const QVideoFrame& frame, quint32 timestamp, QSize decodedSize, quint64 generation);
    void videoDropped(int count, quint64 generation);
    void soundReady(const QByteArray& pcm, qint64 sourceSamples, quint64 generation);
    void failed(const QString& message, quint64 generation);
    void codecsChanged(const QString& video, const QString& audio, quint64 generation);

private:
    void reportCodecs(quint64 generation);

    VideoDecoder m_video;
    AudioDecoder m_audio;
    QString m_videoCodec;
    QString m_audioCodec;
};

} // namespace platform::media
