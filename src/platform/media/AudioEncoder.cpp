/*
 * Cuts a stream of mono samples into codec frames and packs the encoded frames into timestamped
 * FLV audio bodies. encode() queues samples in m_fifo and passes whole frames to encodeFrame(),
 * drain() collects the codec's packets in m_pending, and emitPending() turns that into a
 * MediaPacket once enough frames are in. A run is a stretch of samples with one rate and one base
 * time; a new rate or a time gap ends it through flush() and starts another with open().
 */
#include "platform/media/AudioEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace platform::media {

namespace {
const AVCodec* speexEncoder() {
    return avcodec_find_encoder_by_name("libspeex");
}
} // namespace

AudioEncoder::AudioEncoder() : m_packet(ff::makePacket()) {
    ff::routeLog();
}

AudioEncoder::~AudioEncoder() = default;

bool AudioEncoder::speexAvailable() {
    return speexEncoder() != nullptr;
}

// Speex is used for 16 kHz only, with Nellymoser's own 16 kHz code when libspeex is absent. Rates
// without a code of their own share the general Nellymoser one.
flv::SoundFormat AudioEncoder::formatFor(int sampleRate) {
    if (sampleRate == 16000)
        return speexAvailable() ? flv::SoundFormat::Speex : flv::SoundFormat::Nellymoser16k;
    if (sampleRate == 8000)
        return flv::SoundFormat::Nellymoser8k;
    return flv::SoundFormat::Nellymoser;
}

// m_baseMs is left alone, because encode() sets it after each successful open().
void AudioEncoder::reset() {
    m_ctx.reset();
    m_rate = 0;
    m_fifo.clear();
    m_pending.clear();
    m_pendingFrames = 0;
    m_inputSamples = 0;
}

bool AudioEncoder::open(int sampleRate, QString& error) {
    reset();
    m_format = formatFor(sampleRate);
    const bool speex = m_format == flv::SoundFormat::Speex;
    const AVCodec* codec = speex ? speexEncoder() : avcodec_find_encoder(AV_CODEC_ID_NELLYMOSER);
    if (!codec) {
        error = QStringLiteral("no %1 encoder").arg(flv::soundFormatName(m_format));
        return false;
    }
    m_ctx.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_ctx.get();
    c->sample_rate = sampleRate;
    c->sample_fmt = speex ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT;
    av_channel_layout_default(&c->ch_layout, 1);
    c->time_base = AVRational{1, sampleRate};
    if (speex)
        c->bit_rate = 0; // the codec's own quality setting
    // FFmpeg's Nellymoser encoder calls 5.5 kHz unofficial, yet FLV and its players have the rate.
    if (sampleRate == 5512)
        c->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
    const int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
        error = QStringLiteral("cannot open the %1 encoder at %2 Hz: %3")
                    .arg(flv::soundFormatName(m_format))
                    .arg(sampleRate)
                    .arg(ff::errorText(rc));
        m_ctx.reset();
        return false;
    }
    m_rate = sampleRate;
    m_frameSize = c->frame_size > 0 ? c->frame_size : 256;
    // With 256-sample frames, 20 ms at 44100 Hz is 882 samples or 3.4 frames, so 4 go in a tag; at
    // 8000 Hz it is 0.6, so 1.
    m_framesPerTag =
        speex ? 1 : std::max(1, int(std::ceil(kNellymoserTagMs * sampleRate / 1000.0 / m_frameSize)));
    m_frame = ff::makeFrame();
    m_frame->format = c->sample_fmt;
    m_frame->nb_samples = m_frameSize;
    av_channel_layout_copy(&m_frame->ch_layout, &c->ch_layout);
    m_frame->sample_rate = sampleRate;
    if (av_frame_get_buffer(m_frame.get(), 0) < 0) {
        error = QStringLiteral("out of memory for audio");
        m_ctx.reset();
        return false;
    }
    return true;
}

AudioEncoder::Result AudioEncoder::encode(const QByteArray& pcm, int sampleRate, quint32 timestampMs) {
    Result out;
    // Two bytes make a sample; an odd last byte is ignored.
    const auto count = qsizetype(pcm.size() / 2);
    if (count == 0)
        return out;
    // The context is tested too, since open() can fail after m_rate is set, and the same rate must
    // then open again.
    if (sampleRate != m_rate || !m_ctx) {
        out = flush();
        if (!open(sampleRate, out.error))
            return out;
        m_baseMs = timestampMs;
    } else {
        // Samples still queued count as well. With a base of 1000 ms and 44100 samples at 44100
        // Hz, the next chunk is expected at 2000 ms: one stamped 2150 continues the run, one
        // stamped 2201 starts a new one.
        const qint64 expected = m_baseMs + (m_inputSamples + qint64(m_fifo.size())) * 1000 / m_rate;
        if (std::llabs(expected - qint64(timestampMs)) > kGapMs) {
            Result flushed = flush();
            if (!open(sampleRate, out.error))
                return out;
            out.packets = std::move(flushed.packets);
            m_baseMs = timestampMs;
        }
    }
    const auto* samples = reinterpret_cast<const qint16*>(pcm.constData());
    m_fifo.insert(m_fifo.end(), samples, samples + count);
    size_t used = 0;
    // Advancing an offset moves the remainder only once, after the loop. From 600 queued samples
    // and 256-sample frames, two frames are encoded and 88 samples wait for the next chunk.
    while (m_fifo.size() - used >= size_t(m_frameSize) && out.error.isEmpty()) {
        encodeFrame(m_fifo.data() + used, m_frameSize, out);
        used += size_t(m_frameSize);
    }
    if (!out.error.isEmpty())
        return out; // the codec was reset, and its buffer with it
    m_fifo.erase(m_fifo.begin(), m_fifo.begin() + qsizetype(used));
    return out;
}

AudioEncoder::Result AudioEncoder::flush() {
    Result out;
    if (!m_ctx)
        return out;
    if (!m_fifo.empty()) {
        // Fills the last, partial frame with silence, since the frame buffer is always sent whole.
        m_fifo.resize(size_t(m_frameSize), 0);
        encodeFrame(m_fifo.data(), m_frameSize, out);
        m_fifo.clear();
    }
    // A null frame tells the codec that the input has ended and makes it hand out what it holds
    // back. It takes no more frames after that, hence the reset() below.
    if (avcodec_send_frame(m_ctx.get(), nullptr) >= 0)
        drain(out);
    // Sends a tag with fewer frames than usual rather than losing them.
    emitPending(out);
    reset();
    return out;
}

void AudioEncoder::encodeFrame(const qint16* samples, int count, Result& out) {
    // The codec may still hold a reference to the previous frame's buffer; writing into it
    // directly could change audio not yet encoded.
    if (av_frame_make_writable(m_frame.get()) < 0) {
        out.error = QStringLiteral("out of memory for audio");
        return;
    }
    if (m_ctx->sample_fmt == AV_SAMPLE_FMT_FLT) {
        auto* f = reinterpret_cast<float*>(m_frame->data[0]);
        for (int i = 0; i < count; ++i)
            f[i] = samples[i] / 32768.0f;
    } else {
        std::copy(samples, samples + count, reinterpret_cast<qint16*>(m_frame->data[0]));
    }
    // Counted in samples, matching the time base of 1/rate. drain() turns it back into
    // milliseconds.
    m_frame->pts = m_inputSamples;
    m_inputSamples += count;
    const int rc = avcodec_send_frame(m_ctx.get(), m_frame.get());
    if (rc < 0) {
        out.error = QStringLiteral("audio encoding failed: %1").arg(ff::errorText(rc));
        reset();
        return;
    }
    drain(out);
}

void AudioEncoder::drain(Result& out) {
    int rc;
    while ((rc = avcodec_receive_packet(m_ctx.get(), m_packet.get())) >= 0) {
        // The codec's priming delay gives the first packets negative times; they start the run.
        const qint64 pts = std::max<qint64>(0, m_packet->pts == AV_NOPTS_VALUE ? 0 : m_packet->pts);
        const auto ts = quint32(m_baseMs + pts * 1000 / m_rate);
        // A tag has one header byte and takes the time of its first frame; later frames are
        // appended bare.
        if (m_pendingFrames == 0) {
            m_pendingTimestamp = ts;
            m_pending.append(char(flv::audioHeaderByte(m_format, m_rate)));
        }
        m_pending.append(reinterpret_cast<const char*>(m_packet->data), m_packet->size);
        av_packet_unref(m_packet.get());
        if (++m_pendingFrames >= m_framesPerTag)
            emitPending(out);
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF)
        out.error = QStringLiteral("audio encoding failed: %1").arg(ff::errorText(rc));
}

void AudioEncoder::emitPending(Result& out) {
    if (m_pendingFrames == 0)
        return;
    out.packets.push_back(MediaPacket{MediaPacket::Audio, m_pendingTimestamp, m_pending});
    m_pending.clear();
    m_pendingFrames = 0;
}

} // namespace platform::media
