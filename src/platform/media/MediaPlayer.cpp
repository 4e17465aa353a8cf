/*
 * Runs a played stream from packet to picture and sound across two threads. push() notes the
 * arrival and fills the jitter buffer, whose callback release() hands packets to sendVideo() or
 * sendAudio(); these post them to the worker, and its results come back through queued signals to
 * the on...() slots. The state here belongs to the player's thread, and settings reach the worker
 * as posted copies. The atomic pending counters show how far the decoder is behind. Each packet
 * carries m_generation out and back, so results from before a reset() are recognised and ignored.
 */
#include "platform/media/MediaPlayer.h"

#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/media/DecoderWorker.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {
// Codec configurations: never dropped, and kept current even while receiving is off.
bool isAvcSequenceHeader(const QByteArray& b) {
    // The low four bits are the FLV codec id, 7 for AVC, and a second byte of 0 marks the
    // configuration: 0x17 0x00 matches, 0x17 0x01 is a picture.
    return b.size() >= 2 && (quint8(b[0]) & 0x0F) == 7 && b[1] == 0;
}
bool isAacSequenceHeader(const QByteArray& b) {
    // The high four bits are the FLV sound format, 10 for AAC: 0xAF 0x00 matches, 0xAF 0x01 is
    // sound.
    return b.size() >= 2 && (quint8(b[0]) >> 4) == 10 && b[1] == 0;
}
bool isVideoCommand(const QByteArray& b) {
    // Frame type 5 is an FLV command frame, which carries no picture.
    return !b.isEmpty() && (quint8(b[0]) >> 4) == 5;
}
} // namespace

MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent), m_worker(new DecoderWorker), m_buffer([this](const MediaPacket& p) { release(p); }),
      m_stallTimer(kStallMs, true) {
    qRegisterMetaType<QVideoFrame>();
    m_buffer.setDelay(kDefaultBufferTime);
    m_stallTimer.onTimeout([this] { checkStall(); });
    m_thread.setObjectName(QStringLiteral("media decoder"));
    // The worker has no parent because Qt does not move an object with a parent to another thread;
    // the destructor deletes it.
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &DecoderWorker::pictureReady, this, &MediaPlayer::onPicture, Qt::QueuedConnection);
    connect(m_worker, &DecoderWorker::soundReady, this, &MediaPlayer::onSound, Qt::QueuedConnection);
    connect(m_worker, &DecoderWorker::videoDropped, this, &MediaPlayer::onDropped, Qt::QueuedConnection);
    connect(m_worker, &DecoderWorker::failed, this, &MediaPlayer::onFailed, Qt::QueuedConnection);
    connect(m_worker, &DecoderWorker::codecsChanged, this, &MediaPlayer::onCodecs, Qt::QueuedConnection);
    m_thread.start();
}

MediaPlayer::~MediaPlayer() {
    // Closing the sound device may run events (the PulseAudio backend waits inside a local event
    // loop): nothing may release packets to the worker or the output from here on, and results
    // still queued for this player are stale.
    m_buffer.clear();
    m_stallTimer.stop();
    // The worker may be deleted only once its thread has ended. Calls still posted to it are
    // discarded with it.
    m_thread.quit();
    m_thread.wait();
    delete m_worker;
    m_worker = nullptr;
    ++m_generation;
    m_audio.reset();
}

int MediaPlayer::pendingPackets() const {
    return m_worker->pendingVideo.load() + m_worker->pendingAudio.load();
}

void MediaPlayer::push(const MediaPacket& packet) {
    if (!m_worker)
        return; // going: see the destructor
    // Noted before the receive switches are looked at: a stream whose media is switched off here
    // is still arriving and must not count as stalled.
    m_lastArrival = Clock::instance().elapsed();
    if (m_stalled)
        writeProperty(this, m_stalled, false, "stalled", &MediaPlayer::stalledChanged);
    // The timer is not restarted for each packet; checkStall() works out the time that remains.
    if (!m_stallTimer.isActive())
        m_stallTimer.start(kStallMs);
    // What is not received is not buffered either; configurations still go through.
    if (packet.kind == MediaPacket::Video ? !m_receiveVideo && !isAvcSequenceHeader(packet.body)
                                          : !m_receiveAudio && !isAacSequenceHeader(packet.body))
        return;
    m_buffer.push(packet);
}

// Raising the generation comes first, so results of the old stream that are already queued are
// ignored. The worker's own reset is posted and runs before the decoding of any packet pushed
// later.
void MediaPlayer::reset() {
    ++m_generation;
    m_buffer.clear();
    m_skipToKeyFrame = false;
    m_stallTimer.stop();
    m_lastArrival = -1;
    if (m_stalled)
        writeProperty(this, m_stalled, false, "stalled", &MediaPlayer::stalledChanged);
    QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->reset(); });
}

// The switches are checked again because they may have changed while the packet was in the buffer.
void MediaPlayer::release(const MediaPacket& packet) {
    if (packet.kind == MediaPacket::Video) {
        if (m_receiveVideo || isAvcSequenceHeader(packet.body))
            sendVideo(packet);
    } else if (m_receiveAudio || isAacSequenceHeader(packet.body)) {
        sendAudio(packet);
    }
}

void MediaPlayer::dropVideo(int count) {
    m_droppedFrames += count;
    emit statisticsChanged();
}

// Configurations and command frames pass whatever the load. Other packets are dropped while the
// decoder is behind, and from the first drop on until a key frame, since the pictures between
// build on the lost one.
void MediaPlayer::sendVideo(const MediaPacket& packet) {
    if (!isAvcSequenceHeader(packet.body) && !isVideoCommand(packet.body)) {
        if (m_skipToKeyFrame && !packet.isKeyFrame()) {
            dropVideo();
            return;
        }
        // With eight packets pending even a key frame is dropped, and the skipping goes on to the
        // next one.
        if (m_worker->pendingVideo.load() >= kMaxPendingVideo) {
            dropVideo();
            m_skipToKeyFrame = true;
            return;
        }
        if (m_skipToKeyFrame) {
            m_skipToKeyFrame = false;
            // Posted before the key frame itself, so the worker knows of the gap when it gets
            // there.
            QMetaObject::invokeMethod(m_worker, [w = m_worker] { w->waitForKeyFrame(); });
        }
    }
    // Counted before posting, so the worker cannot finish the packet before it is counted.
    ++m_worker->pendingVideo;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, body = packet.body, ts = packet.timestamp,
                                         g = m_generation] { w->decodeVideo(body, ts, g); });
}

void MediaPlayer::sendAudio(const MediaPacket& packet) {
    // The device is opened when there is sound for it, and before its first packet is decoded, so
    // the decoder already converts to the device's format.
    if (!m_audio) {
        m_audio = AudioOutput::createDefault();
        applyAudioOutput();
    }
    // The AAC configuration passes even at the limit, as the sound after it cannot be decoded
    // without it.
    if (m_worker->pendingAudio.load() >= kMaxPendingAudio && !isAacSequenceHeader(packet.body)) {
        ++m_droppedAudio;
        return;
    }
    ++m_worker->pendingAudio;
    QMetaObject::invokeMethod(m_worker, [w = m_worker, body = packet.body, ts = packet.timestamp,
                                         g = m_generation] { w->decodeAudio(body, ts, g); });
}

// Runs on the player's thread. The picture is announced by frameDecoded() even when no sink is
// set; m_sink turns null by itself if the sink is destroyed.
void MediaPlayer::onPicture(const QVideoFrame& frame, quint32 timestamp, QSize decodedSize,
                            quint64 generation) {
    guarded("MediaPlayer picture", [&] {
        if (generation != m_generation)
            return;
        ++m_decodedFrames;
        writeProperty(this, m_videoSize, decodedSize, "videoSize", &MediaPlayer::videoSizeChanged);
        if (m_sink)
            m_sink->setVideoFrame(frame);
        emit frameDecoded(frame, timestamp);
        emit statisticsChanged();
    });
}

void MediaPlayer::onSound(const QByteArray& pcm, qint64 samples, quint64 generation) {
    guarded("MediaPlayer sound", [&] {
        if (generation != m_generation)
            return;
        m_decodedSamples += samples;
        // Sound decoded before receiving was switched off is counted but not played.
        if (m_receiveAudio && m_audio && !pcm.isEmpty())
            m_audio->write(pcm);
        emit statisticsChanged();
    });
}

void MediaPlayer::onDropped(int count, quint64 generation) {
    guarded("MediaPlayer dropped", [&] {
        // Drops made by the worker add to the same count as those made in sendVideo().
        if (generation == m_generation)
            dropVideo(count);
    });
}

void MediaPlayer::onFailed(const QString& message, quint64 generation) {
    guarded("MediaPlayer error", [&] {
        if (generation != m_generation)
            return;
        ++m_errors;
        qCInfo(lcMedia) << "played stream:" << message;
        emit error(message);
    });
}

void MediaPlayer::onCodecs(const QString& video, const QString& audio, quint64 generation) {
    guarded("MediaPlayer codecs", [&] {
        if (generation != m_generation)
            return;
        // Both are written before the test, so a change of the first does not keep the second from
        // being stored, and codecChanged() is emitted once for both.
        const bool v = writeProperty(this, m_videoCodec, video, "videoCodec");
        const bool a = writeProperty(this, m_audioCodec, audio, "audioCodec");
        if (v || a)
            emit codecChanged();
    });
}

// If the timer started at 0 and the last packet came at 1200, the check at 3000 finds 1800 ms of
// quiet and waits another 1200. After a stall is reported the timer rests until the next push().
void MediaPlayer::checkStall() {
    if (m_lastArrival < 0)
        return;
    const qint64 quiet = Clock::instance().elapsed() - m_lastArrival;
    if (quiet < kStallMs) {
        m_stallTimer.start(int(kStallMs - quiet));
        return;
    }
    qCInfo(lcMedia) << "played stream stalled: no media for" << quiet << "ms";
    writeProperty(this, m_stalled, true, "stalled", &MediaPlayer::stalledChanged);
}

void MediaPlayer::setVideoSink(QVideoSink* sink) {
    if (m_sink == sink)
        return;
    // Kept for the change notice, which needs the old value after m_sink is overwritten.
    QVideoSink* old = m_sink;
    m_sink = sink;
    emit videoSinkChanged();
    notifyPropertyChange(this, "videoSink", toVariant(old), toVariant(sink));
}

// Passing null closes the current output; the next sound packet then opens the default one.
void MediaPlayer::setAudioOutput(std::unique_ptr<AudioOutput> output) {
    m_audio = std::move(output);
    if (m_audio)
        applyAudioOutput();
}

// Needs m_audio to be set. Rate and channels are read here and posted as values, so the worker
// does not touch the output.
void MediaPlayer::applyAudioOutput() {
    m_audio->setVolume(m_volume);
    QMetaObject::invokeMethod(m_worker, [w = m_worker, rate = m_audio->sampleRate(),
                                         ch = m_audio->channels()] { w->setAudioOutput(rate, ch); });
}

void MediaPlayer::setReceiveAudio(bool on) {
    writeProperty(this, m_receiveAudio, on, "receiveAudio", &MediaPlayer::receiveAudioChanged);
}

// Switching off stops further packets, but pictures already with the decoder are still shown.
void MediaPlayer::setReceiveVideo(bool on) {
    if (on && !m_receiveVideo)
        m_skipToKeyFrame = true; // the pictures in between never came
    writeProperty(this, m_receiveVideo, on, "receiveVideo", &MediaPlayer::receiveVideoChanged);
}

void MediaPlayer::setBufferTime(int ms) {
    // Compared after clamping, so -5 with a delay of 0 changes nothing.
    if (std::max(0, ms) == m_buffer.delay())
        return;
    const int old = m_buffer.delay();
    m_buffer.setDelay(ms);
    emit bufferTimeChanged();
    notifyPropertyChange(this, "bufferTime", old, m_buffer.delay());
}

void MediaPlayer::setSmoothing(bool on) {
    if (writeProperty(this, m_smoothing, on, "smoothing", &MediaPlayer::smoothingChanged))
        applyVideoOutput();
}

void MediaPlayer::setOutputSize(QSize size) {
    if (writeProperty(this, m_outputSize, size, "outputSize", &MediaPlayer::outputSizeChanged))
        applyVideoOutput();
}

void MediaPlayer::applyVideoOutput() {
    QMetaObject::invokeMethod(m_worker, [w = m_worker, size = m_outputSize, smooth = m_smoothing] {
        w->setVideoOutput(size, smooth);
    });
}

void MediaPlayer::setVolume(double volume) {
    // 1.7 becomes 1 and -0.2 becomes 0; NaN and the infinities give full volume. The value is kept
    // without an output and applied when one is opened.
    const double v = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 1.0;
    if (writeProperty(this, m_volume, v, "volume", &MediaPlayer::volumeChanged) && m_audio)
        m_audio->setVolume(v);
}

} // namespace platform::media
