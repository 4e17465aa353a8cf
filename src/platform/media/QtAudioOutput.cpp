#include "platform/media/QtAudioOutput.h"

#include "platform/media/MediaLog.h"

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
    m_sink->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    m_io = m_sink->start();
}

QtAudioOutput::~QtAudioOutput() {
    m_sink->stop();
}

qint64 QtAudioOutput::write(const QByteArray& pcm) {
    if (!m_io) {
        count(0, pcm.size());
        return 0;
    }
    const qint64 room = m_sink->bytesFree();
    const qint64 frame = m_format.bytesPerFrame();
    const qint64 take = std::min<qint64>(pcm.size(), room - room % std::max<qint64>(1, frame));
    const qint64 written = take > 0 ? m_io->write(pcm.constData(), take) : 0;
    count(std::max<qint64>(0, written), pcm.size() - std::max<qint64>(0, written));
    return written;
}

void QtAudioOutput::setVolume(double volume) {
    m_sink->setVolume(volume);
}

} // namespace platform::media
