/*
 * Turns what a camera and a microphone capture into timed packets, encoding on a worker thread.
 * The devices are connected only while publishing: onFrame() and onSamples() post their data to
 * the worker, and its packets return through a queued signal to onPacket(), which emits
 * packetReady(). Each start() begins a new run, whose number travels with the data, so results of
 * an earlier run are told apart. Pending counters limit how much waits for the encoder; beyond
 * that, new input is dropped.
 */
#include "platform/media/MediaPublisher.h"

#include "platform/core/Clock.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/media/AudioEncoder.h"
#include "platform/media/EncoderWorker.h"
#include "platform/media/FlvFormat.h"

namespace platform::media {

MediaPublisher::MediaPublisher(QObject* parent) : QObject(parent), m_worker(new EncoderWorker) {
    qRegisterMetaType<MediaPacket>();
    m_thread.setObjectName(QStringLiteral("media encoder"));
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &EncoderWorker::packetReady, this, &MediaPublisher::onPacket, Qt::QueuedConnection);
    connect(m_worker, &EncoderWorker::failed, this, &MediaPublisher::onFailed, Qt::QueuedConnection);
    // Pictures skipped by the worker count together with those onFrame() refuses.
    connect(
        m_worker, &EncoderWorker::videoSkipped, this,
        [this](quint64 run) {
            if (run == m_run) {
                ++m_dropped;
                emit statisticsChanged();
            }
        },
        Qt::QueuedConnection);
    m_thread.start();
}

// The devices are disconnected first, so no capture reaches the worker any more, and because
// disconnectMicrophone() may still post to it. It is deleted after its thread has ended.
MediaPublisher::~MediaPublisher() {
    disconnectCamera();
    disconnectMicrophone();
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
}

// Null detaches the camera. The old one must be disconnected before m_camera is overwritten, as
// disconnectCamera() works on that member. A new camera's first picture has nothing to build on,
// hence the key frame.
void MediaPublisher::attachCamera(std::shared_ptr<Camera> camera) {
    if (camera == m_camera)
        return;
    disconnectCamera();
    m_camera = std::move(camera);
    m_needKeyFrame = true;
    connectCamera();
    emit cameraChanged();
}

void MediaPublisher::attachMicrophone(std::shared_ptr<Microphone> microphone) {
    if (microphone == m_microphone)
        return;
    disconnectMicrophone();
    m_microphone = std::move(microphone);
    connectMicrophone();
    emit microphoneChanged();
}

void MediaPublisher::start() {
    if (m_publishing)
        return;
    // Set before the devices are connected, since connectCamera() and connectMicrophone() do
    // nothing while it is false.
    m_publishing = true;
    ++m_run;
    m_startMs = Clock::instance().elapsed();
    m_needKeyFrame = true;
    // Posted before the devices are connected, so the worker resets ahead of this run's first
    // picture or sound.
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->reset(); });
    connectCamera();
    connectMicrophone();
    emit publishingChanged();
}

void MediaPublisher::stop() {
    if (!m_publishing)
        return;
    disconnectCamera();
    disconnectMicrophone();
    // From here on onPacket() discards what the worker still delivers. The run number stays, so
    // encoding errors of the ended run are still reported until the next start().
    m_publishing = false;
    emit publishingChanged();
}

// Called on attaching and on start(), so either order works: the one that comes second makes the
// connection.
void MediaPublisher::connectCamera() {
    if (!m_camera || !m_publishing)
        return;
    connect(m_camera.get(), &Camera::frameCaptured, this, &MediaPublisher::onFrame);
    m_camera->addConsumer(this);
}

// Also runs for a camera attached but never connected, so removeConsumer() can be called without
// an earlier addConsumer().
void MediaPublisher::disconnectCamera() {
    if (!m_camera)
        return;
    disconnect(m_camera.get(), nullptr, this, nullptr);
    m_camera->removeConsumer(this);
}

void MediaPublisher::connectMicrophone() {
    if (!m_microphone || !m_publishing)
        return;
    connect(m_microphone.get(), &Microphone::samplesCaptured, this, &MediaPublisher::onSamples);
    connect(m_microphone.get(), &Microphone::activeChanged, this, &MediaPublisher::onMicrophoneActive);
    m_microphone->addConsumer(this);
}

void MediaPublisher::disconnectMicrophone() {
    if (!m_microphone)
        return;
    disconnect(m_microphone.get(), nullptr, this, nullptr);
    m_microphone->removeConsumer(this);
    // A flush counts as pending audio like a chunk of sound. It has the current run number, so its
    // packets pass onPacket() while publishing goes on.
    if (m_publishing) {
        ++m_worker->pendingAudio;
        QMetaObject::invokeMethod(m_worker, [w = m_worker, run = m_run] { w->flushAudio(run); });
    }
}

int MediaPublisher::pendingPackets() const {
    return m_worker->pendingVideo.load() + m_worker->pendingAudio.load();
}

quint32 MediaPublisher::timestampOf(qint64 captureTimeMs) const {
    // With a start at 5000, a capture at 5250 gets 250; one at 4990, from just before the start,
    // gets 0 instead of wrapping to a huge unsigned number.
    return quint32(std::max<qint64>(0, captureTimeMs - m_startMs));
}

void MediaPublisher::onFrame(const QVideoFrame& frame, qint64 captureTimeMs) {
    if (!m_publishing || !m_camera)
        return;
    // Refused before m_needKeyFrame is cleared, so a key frame still owed is asked of the next
    // picture that gets through.
    if (m_worker->pendingVideo.load() >= kMaxPendingFrames) {
        ++m_dropped;
        emit statisticsChanged();
        return;
    }
    // Read anew for each picture, so changed camera settings hold from the next one on; the worker
    // gets a copy and does not touch the camera.
    VideoEncoderSettings s;
    s.size = QSize(m_camera->width(), m_camera->height());
    s.fps = m_camera->fps();
    s.bandwidth = m_camera->bandwidth();
    s.quality = m_camera->quality();
    s.keyFrameInterval = m_camera->keyFrameInterval();
    const bool key = m_needKeyFrame;
    m_needKeyFrame = false;
    ++m_worker->pendingVideo;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, frame, s, ts = timestampOf(captureTimeMs), key,
                                         run = m_run] { w->encodeVideo(frame, s, ts, key, run); });
}

void MediaPublisher::onSamples(const QByteArray& pcm, int sampleRate, qint64 captureTimeMs) {
    // A silent microphone sends nothing: that is what its silence level is for.
    if (!m_publishing || !m_microphone || !m_microphone->isActive())
        return;
    // Chunks over the limit are left out without adding to m_dropped, which counts pictures.
    if (m_worker->pendingAudio.load() >= kMaxPendingAudioChunks)
        return;
    ++m_worker->pendingAudio;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, pcm, sampleRate, ts = timestampOf(captureTimeMs),
                                         run = m_run] { w->encodeAudio(pcm, sampleRate, ts, run); });
}

// Once the microphone falls silent onSamples() passes nothing on, so the worker is told to flush
// instead of waiting for another chunk.
void MediaPublisher::onMicrophoneActive() {
    if (m_publishing && m_microphone && !m_microphone->isActive()) {
        ++m_worker->pendingAudio;
        QMetaObject::invokeMethod(m_worker, [w = m_worker, run = m_run] { w->flushAudio(run); });
    }
}

void MediaPublisher::onPacket(const MediaPacket& packet, quint64 run) {
    guarded("MediaPublisher packet", [&] {
        if (run != m_run || !m_publishing)
            return;
        if (packet.kind == MediaPacket::Video) {
            // Sound has no such check: packets flushed when a microphone is detached still go out.
            if (!m_camera)
                return; // a picture of a camera detached meanwhile
            ++m_videoSent;
        } else {
            ++m_audioSent;
        }
        emit statisticsChanged();
        emit packetReady(packet.kind, packet.body, packet.timestamp);
    });
}

void MediaPublisher::onFailed(const QString& message, quint64 run) {
    guarded("MediaPublisher error", [&] {
        if (run != m_run)
            return;
        qCWarning(lcMedia) << "encoding:" << message;
        // The codec starts afresh, so the next picture must be a key frame.
        m_needKeyFrame = true;
        emit error(message);
    });
}

// Describes the devices attached at the moment of the call, publishing or not; a missing device
// leaves its keys out.
QVariantMap MediaPublisher::metaData() const {
    QVariantMap m;
    if (m_camera) {
        m.insert(QStringLiteral("width"), m_camera->width());
        m.insert(QStringLiteral("height"), m_camera->height());
        m.insert(QStringLiteral("framerate"), m_camera->fps());
        m.insert(QStringLiteral("videocodecid"), int(flv::VideoCodec::SorensonH263));
        // Bytes per second become kilobits per second: 16384 gives 131.072. A bandwidth of 0
        // leaves the key out.
        if (m_camera->bandwidth() > 0)
            m.insert(QStringLiteral("videodatarate"), m_camera->bandwidth() * 8.0 / 1000.0);
    }
    if (m_microphone) {
        const int rate = m_microphone->sampleRate();
        // The codec id follows from the sample rate, so the two are taken from the same reading.
        m.insert(QStringLiteral("audiocodecid"), int(AudioEncoder::formatFor(rate)));
        m.insert(QStringLiteral("audiosamplerate"), rate);
        m.insert(QStringLiteral("audiosamplesize"), 16);
        m.insert(QStringLiteral("stereo"), false);
    }
    m.insert(QStringLiteral("encoder"), QStringLiteral("Halvex media publisher"));
    return m;
}

} // namespace platform::media
