#pragma once

#include "platform/core/Observable.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaPacket.h"
#include "platform/media/Microphone.h"

#include <QObject>
#include <QThread>
#include <QVariantMap>
#include <memory>

namespace platform::media {

class EncoderWorker;

// The user's outgoing media: the attached camera's pictures and microphone's samples, encoded on a
// worker thread into FLV tag bodies (Sorenson Spark video; Nellymoser audio at the microphone's
// rate, Speex at 16 kHz) with timestamps in ms since start(). Devices can be attached and detached
// at any time; they capture only while attached to a started publisher. The first video packet of
// a run, and the first after a camera change, is a key frame.
class MediaPublisher : public QObject, public Observable {
    Q_OBJECT
    Q_PROPERTY(platform::media::Camera* camera READ camera NOTIFY cameraChanged)
    Q_PROPERTY(platform::media::Microphone* microphone READ microphone NOTIFY microphoneChanged)
    Q_PROPERTY(bool publishing READ isPublishing NOTIFY publishingChanged)
    Q_PROPERTY(qint64 videoPacketsSent READ videoPacketsSent NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 audioPacketsSent READ audioPacketsSent NOTIFY statisticsChanged)
    Q_PROPERTY(qint64 droppedFrames READ droppedFrames NOTIFY statisticsChanged)
public:
    // Pictures waiting for the encoder beyond this are dropped: a slow machine sends fewer frames
    // instead of queueing them without bound.
    static constexpr int kMaxPendingFrames = 3;
    static constexpr int kMaxPendingAudioChunks = 50;

    explicit MediaPublisher(QObject* parent = nullptr);
    ~MediaPublisher() override;

    // nullptr detaches.
    void attachCamera(std::shared_ptr<Camera> camera);
    void attachMicrophone(std::shared_ptr<Microphone> microphone);
    Camera* camera() const { return m_camera.get(); }
    Microphone* microphone() const { return m_microphone.get(); }

    // Publishing begins (timestamps count from here) and ends. A new start is a new run: its first
    // video packet is a key frame again.
    void start();
    void stop();
    bool isPublishing() const { return m_publishing; }

    // The next picture is coded as a key frame (a new player joined, say).
    void requestKeyFrame() { m_needKeyFrame = true; }

    // The stream's description for an "onMetaData" message: sizes, rates and codec ids of what is
    // attached now.
    QVariantMap metaData() const;

    qint64 videoPacketsSent() const { return m_videoSent; }
    qint64 audioPacketsSent() const { return m_audioSent; }
    qint64 droppedFrames() const { return m_dropped; }
    // Pictures and sound handed to the encoder whose packets have not been sent back yet.
    int pendingPackets() const;

signals:
    void packetReady(platform::media::MediaPacket::Kind kind, const QByteArray& body, quint32 timestamp);
    void error(const QString& message);
    void cameraChanged();
    void microphoneChanged();
    void publishingChanged();
    void statisticsChanged();

private:
    void connectCamera();
    void disconnectCamera();
    void connectMicrophone();
    void disconnectMicrophone();
    void onFrame(const QVideoFrame& frame, qint64 captureTimeMs);
    void onSamples(const QByteArray& pcm, int sampleRate, qint64 captureTimeMs);
    void onMicrophoneActive();
    void onPacket(const MediaPacket& packet, quint64 run);
    void onFailed(const QString& message, quint64 run);
    quint32 timestampOf(qint64 captureTimeMs) const;

    std::shared_ptr<Camera> m_camera;
    std::shared_ptr<Microphone> m_microphone;
    QThread m_thread;
    EncoderWorker* m_worker;
    bool m_publishing = false;
    bool m_needKeyFrame = true;
    quint64 m_run = 0;
    qint64 m_startMs = 0;
    qint64 m_videoSent = 0;
    qint64 m_audioSent = 0;
    qint64 m_dropped = 0;
};

} // namespace platform::media
