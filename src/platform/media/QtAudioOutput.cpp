/*
 * Feeds PCM to a QAudioSink through a byte queue. write() appends, trims the queue to its limit
 * and calls pump(), which moves what fits into the sink; the timer calls pump() again while sound
 * is left over.
 */
#include "platform/media/QtAudioOutput.h"

#include "platform/core/Logging.h"

#include <QAudioSink>

namespace platform::media {

std::unique_ptr<QtAudioOutput> QtAudioOutput::create(const QAudioDevice& device) {
    for (int rate : {44100, 48000}) {
        for (int channels : {2, 1}) {
            QAudioFormat f;
            f.setSampleRate(rate);
            f.setChannelCount(channels);
            f.setSampleFormat(QAudioFormat::Int16);
            if (device.isFormatSupported(f))
                return std::unique_ptr<QtAudioOutput>(new QtAudioOutput(device, f));
        }
    }
    qCWarning(lcMedia) << "sound device" << device.description() << "takes no 16-bit format";
    return nullptr;
}

QtAudioOutput::QtAudioOutput(const QAudioDevice& device, const QAudioFormat& format)
    : m_format(format), m_sink(std::make_unique<QAudioSink>(device, format)) {
    // bytesForDuration() takes microseconds, and the size must be set before start() to have an
    // effect.
    m_sink->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    m_io = m_sink->start();
    m_topUp.onTimeout([this] { pump(); });
}

QtAudioOutput::~QtAudioOutput() {
    // Stopping and destroying the sink may run events: nothing writes to it from here on.
    m_io = nullptr;
    m_topUp.stop();
    m_sink->stop();
    m_sink.reset();
}

qint64 QtAudioOutput::write(const QByteArray& pcm) {
    if (!m_io) {
        // With no open device the sound is counted as dropped.
        count(0, pcm.size());
        return 0;
    }
    m_queue.append(pcm);
    const qint64 frame = std::max(1, m_format.bytesPerFrame());
    const qint64 limit = m_format.bytesForDuration(qint64(kQueueMs) * 1000);
    if (m_queue.size() > limit) {
        const qint64 excess = m_queue.size() - limit;
        // Rounds up to whole frames so the channels stay in step: with 4-byte frames an excess of
        // 10 bytes drops 12, and one of 8 drops 8.
        const qint64 drop = excess + (frame - excess % frame) % frame;
        m_queue.remove(0, drop);
        count(0, drop);
    }
    pump();
    return pcm.size();
}

void QtAudioOutput::pump() {
    if (!m_io)
        return;
    const qint64 frame = std::max(1, m_format.bytesPerFrame());
    const qint64 room = m_sink->bytesFree();
    // Offers whole frames: with 1030 bytes free and 4-byte frames, at most 1028.
    const qint64 take = std::min<qint64>(m_queue.size(), room - room % frame);
    if (take > 0) {
        const qint64 written = m_io->write(m_queue.constData(), take);
        if (written > 0) {
            // The sink may take less than offered; the rest stays queued.
            m_queue.remove(0, written);
            count(written, 0);
        }
    }
    if (!m_queue.isEmpty() && !m_topUp.isActive())
        m_topUp.start();
}

void QtAudioOutput::setVolume(double volume) {
    m_sink->setVolume(volume);
}

} // namespace platform::media
