#pragma once

#include "platform/core/Observable.h"
#include "platform/core/Timer.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/JitterBuffer.h"
#include "platform/media/MediaPacket.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

namespace platform::media {

class DecoderWorker;

// A played stream's audio and video: FLV tag bodies with their timestamps go in (from a played
// stream), pass a small jitter buffer, are decoded on a worker thread and come out as pictures on
// a video surface (the QVideoSink of a QML VideoOutput) and as sound on an audio output. Damaged
// packets and codec errors are reported by error() and the picture resumes at the next key frame;
// nothing here blocks the event loop.
class MediaPlayer : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(bool receiveAudio READ receiveAudio WRITE setReceiveAudio NOTIFY receiveAudioChanged)
    Q_PROPERTY(bool receiveVideo READ receiveVideo WRITE setReceiveVideo NOTIFY receiveVideoChanged)
    Q_PROPERTY(int bufferTime READ bufferTime WRITE setBufferTime NOTIFY bufferTimeChanged)
    Q_PROPERTY(bool smoothing READ smoothing WRITE setSmoothing NOTIFY smoothingChanged)
    Q_PROPERTY(QSize outputSize READ outputSize WRITE setOutputSize NOTIFY outputSizeChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QSize videoSize READ videoSize NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged)
    Q_PROPERTY(QString videoCodec READ videoCodec NOTIFY codecChanged)
    Q_PROPERTY(QString audioCodec READ audioCodec NOTIFY codecChanged)
    Q_PROPERTY(bool stalled READ isStalled NOTIFY stalledChanged)
    Q_PROPERTY(qint64 decodedFrames READ decodedFrames NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 droppedFrames READ droppedFrames NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 decodedAudioSamples READ decodedAudioSamples NOTIFY statisticsChanged)
public:
    // Packets handed to the decoder whose results have not been sent back yet (once it is 0, every
    // result is queued on the player's thread). Beyond this the decoder is behind: video
    // skips to the next key frame and audio packets are dropped, instead of queueing without bound.
    static constexpr int kMaxPendingVideo = 8;
    static constexpr int kMaxPendingAudio = 64;
    // No media for this long after some arrived: the stream counts as stalled.
    static constexpr int kStallMs = 3000;
    static constexpr int kDefaultBufferTime = 100;

    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    void push(const MediaPacket& packet);
    void pushAudio(quint32 timestamp, const QByteArray& body) { push({MediaPacket::Audio, timestamp, body}); }
    void pushVideo(quint32 timestamp, const QByteArray& body) { push({MediaPacket::Video, timestamp, body}); }
    // A new stream follows: forget buffered packets, codecs and sequence headers.
    void reset();

    QVideoSink* videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink* sink);
    // Takes the output. Without one, the device's default output (or a null one on a machine
    // without sound) is opened at the first sound.
    void setAudioOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* audioOutput() const { return m_audio.get(); }

    bool receiveAudio() const { return m_receiveAudio; }
    void setReceiveAudio(bool on);
    bool receiveVideo() const { return m_receiveVideo; }
    void setReceiveVideo(bool on);

    // Jitter buffer delay in ms; 0 decodes packets as they come.
    int bufferTime() const { return m_buffer.delay(); }
    void setBufferTime(int ms);

    // Pictures are scaled to outputSize (empty: as decoded), smoothly when smoothing is on.
    bool smoothing() const { return m_smoothing; }
    void setSmoothing(bool on);
    QSize outputSize() const { return m_outputSize; }
    void setOutputSize(QSize size);

    double volume() const { return m_volume; }
    void setVolume(double volume);

    // Size of the last decoded picture (before scaling).
    QSize videoSize() const { return m_videoSize; }
    int videoWidth() const { return m_videoSize.width(); }
    int videoHeight() const { return m_videoSize.height(); }
    QString videoCodec() const { return m_videoCodec; }
    QString audioCodec() const { return m_audioCodec; }
    bool isStalled() const { return m_stalled; }

    qint64 decodedFrames() const { return m_decodedFrames; }
    qint64 droppedFrames() const { return m_droppedFrames; }
    qint64 decodedAudioSamples() const { return m_decodedSamples; }
    qint64 droppedAudioPackets() const { return m_droppedAudio; }
    qint64 errorCount() const { return m_errors; }
    // Packets handed to the decoder and not yet decoded.
    int pendingPackets() const;

signals:
    void error(const QString& message);
    // Every picture shown, with its presentation timestamp.
    void frameDecoded(const QVideoFrame& frame, quint32 timestamp);
    void videoSinkChanged();
    void receiveAudioChanged();
    void receiveVideoChanged();
    void bufferTimeChanged();
    void smoothingChanged();
    void outputSizeChanged();
    void volumeChanged();
    void videoSizeChanged();
    void codecChanged();
    void stalledChanged();
    void statisticsChanged();

private:
    void release(const MediaPacket& packet);
    void sendVideo(const MediaPacket& packet);
    void sendAudio(const MediaPacket& packet);
    void onPicture(const QVideoFrame& frame, quint32 timestamp, QSize decodedSize, quint64 generation);
    void onSound(const QByteArray& pcm, qint64 samples, quint64 generation);
    void onDropped(int count, quint64 generation);
    void onFailed(const QString& message, quint64 generation);
    void onCodecs(const QString& video, const QString& audio, quint64 generation);
    void checkStall();
    void applyVideoOutput();
    void applyAudioOutput();
    void dropVideo(int count = 1);

    QThread m_thread;
    DecoderWorker* m_worker;
    JitterBuffer m_buffer;
    Timer m_stallTimer;
    QPointer<QVideoSink> m_sink;
    std::unique_ptr<AudioOutput> m_audio;
    quint64 m_generation = 0;
    bool m_receiveAudio = true;
    bool m_receiveVideo = true;
    bool m_skipToKeyFrame = false; // video packets were dropped: the decoder can only resume at a key frame
    bool m_smoothing = false;
    QSize m_outputSize;
    double m_volume = 1;
    QSize m_videoSize;
    QString m_videoCodec;
    QString m_audioCodec;
    bool m_stalled = false;
    qint64 m_lastArrival = -1;
    qint64 m_decodedFrames = 0;
    qint64 m_droppedFrames = 0;
    qint64 m_decodedSamples = 0;
    qint64 m_droppedAudio = 0;
    qint64 m_errors = 0;
};

} // namespace platform::media
