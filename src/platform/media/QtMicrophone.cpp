/*
 * Records through a QAudioSource and passes the sound to deliverSamples(). startCapture() picks
 * the format and sets up a resampler if it differs from 16-bit mono at the wanted rate; readyRead
 * then drives readAvailable(), which converts when m_convert is set. A rate change closes and
 * reopens the device.
 */
#include "platform/media/QtMicrophone.h"

#include "platform/core/Clock.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"

#include <QAudioSource>
#include <QIODevice>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace platform::media {

namespace {
// Gives the interleaved FFmpeg formats, matching Qt's sample layout. An unknown format gives NONE,
// which makes the converter setup in startCapture() fail.
AVSampleFormat sampleFormatOf(QAudioFormat::SampleFormat f) {
    switch (f) {
    case QAudioFormat::UInt8:
        return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16:
        return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32:
        return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float:
        return AV_SAMPLE_FMT_FLT;
    default:
        return AV_SAMPLE_FMT_NONE;
    }
}
} // namespace

QtMicrophone::QtMicrophone(const QAudioDevice& device, int index, QObject* parent)
    : Microphone(device.description(), index, parent), m_device(device) {}

QtMicrophone::~QtMicrophone() {
    // Called here because the base destructor can no longer reach this override.
    stopCapture();
}

void QtMicrophone::startCapture() {
    QAudioFormat wanted;
    wanted.setSampleRate(sampleRate());
    wanted.setChannelCount(1);
    wanted.setSampleFormat(QAudioFormat::Int16);
    m_format = m_device.isFormatSupported(wanted) ? wanted : m_device.preferredFormat();
    // A converter left from an earlier rate must not be applied to the new format.
    m_convert.reset();
    if (m_format != wanted) {
        AVChannelLayout in, out;
        av_channel_layout_default(&in, std::max(1, m_format.channelCount()));
        av_channel_layout_default(&out, 1);
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, sampleRate(), &in,
                                sampleFormatOf(m_format.sampleFormat()), m_format.sampleRate(), 0,
                                nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            qCWarning(lcMedia) << "microphone" << name() << "has no usable format";
            return;
        }
        m_convert.reset(swr);
    }
    m_source = std::make_unique<QAudioSource>(m_device, m_format);
    // 100 ms, given in microseconds: 1600 bytes for 16-bit mono at 8000 Hz.
    m_source->setBufferSize(m_format.bytesForDuration(100'000));
    m_io = m_source->start();
    if (m_io)
        connect(m_io, &QIODevice::readyRead, this,
                [this] { guarded("QtMicrophone read", [this] { readAvailable(); }); });
}

void QtMicrophone::stopCapture() {
    if (m_source)
        m_source->stop();
    m_source.reset();
    // The device belonged to the source, so the pointer is stale once the source is gone.
    m_io = nullptr;
}

void QtMicrophone::rateApplied() {
    stopCapture();
    startCapture();
}

void QtMicrophone::readAvailable() {
    if (!m_io)
        return;
    const QByteArray data = m_io->readAll();
    const int frameBytes = m_format.bytesPerFrame();
    if (data.isEmpty() || frameBytes <= 0)
        return;
    // 441 frames at 44100 Hz last 10 ms, so such a chunk is dated 10 ms before now.
    const int frames = int(data.size() / frameBytes);
    // The chunk ends now; its first sample was taken its duration earlier.
    const qint64 time =
        Clock::instance().elapsed() - qint64(frames) * 1000 / std::max(1, m_format.sampleRate());
    if (!m_convert) {
        deliverSamples(reinterpret_cast<const qint16*>(data.constData()), frames, time);
        return;
    }
    // The resampler may hold samples back or release earlier ones, so the output count varies;
    // swr_get_out_samples() gives an upper bound.
    std::vector<qint16> out(size_t(swr_get_out_samples(m_convert.get(), frames)) + 16);
    auto* outPtr = reinterpret_cast<uint8_t*>(out.data());
    const auto* inPtr = reinterpret_cast<const uint8_t*>(data.constData());
    const int n = swr_convert(m_convert.get(), &outPtr, int(out.size()), &inPtr, frames);
    if (n > 0)
        deliverSamples(out.data(), n, time);
}

} // namespace platform::media
