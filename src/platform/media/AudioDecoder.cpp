/*
 * Turns FLV audio tag bodies into 16-bit PCM through FFmpeg. decode() reads the tag header, has
 * open() replace the codec when the format calls for it, sends the payload as one packet and lets
 * receive() pull out the frames, which convert() resamples and appends to one Result. Codec and
 * resampler are replaced separately: the first follows the tag header, the second the decoded
 * frames and the requested output. AAC audio is refused until its sequence header has opened the
 * codec.
 */
#include "platform/media/AudioDecoder.h"

#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

namespace platform::media {

namespace {

// The Nellymoser codes share one decoder, since the rate reaches it through the context that
// open() fills in. Both PCM codes are read as little-endian, and 8-bit samples as unsigned.
// DeviceSpecific ends as AV_CODEC_ID_NONE, which makes open() fail with a "no decoder" error.
AVCodecID codecIdOf(const flv::AudioHeader& h) {
    using flv::SoundFormat;
    switch (h.format) {
    case SoundFormat::PcmPlatform:
    case SoundFormat::PcmLittleEndian:
        return h.sixteenBit ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_PCM_U8;
    case SoundFormat::Adpcm:
        return AV_CODEC_ID_ADPCM_SWF;
    case SoundFormat::Mp3:
    case SoundFormat::Mp3_8k:
        return AV_CODEC_ID_MP3;
    case SoundFormat::Nellymoser16k:
    case SoundFormat::Nellymoser8k:
    case SoundFormat::Nellymoser:
        return AV_CODEC_ID_NELLYMOSER;
    case SoundFormat::G711ALaw:
        return AV_CODEC_ID_PCM_ALAW;
    case SoundFormat::G711MuLaw:
        return AV_CODEC_ID_PCM_MULAW;
    case SoundFormat::Aac:
        return AV_CODEC_ID_AAC;
    case SoundFormat::Speex:
        return AV_CODEC_ID_SPEEX;
    case SoundFormat::DeviceSpecific:
        break;
    }
    return AV_CODEC_ID_NONE;
}

} // namespace

AudioDecoder::AudioDecoder(int outputRate, int outputChannels)
    : m_frame(ff::makeFrame()), m_packet(ff::makePacket()), m_outRate(outputRate),
      m_outChannels(outputChannels) {
    ff::routeLog();
}

AudioDecoder::~AudioDecoder() = default;

QString AudioDecoder::codecName() const {
    return m_haveCodec ? flv::soundFormatName(m_format) : QString();
}

// The output format survives a reset. So does m_format, which therefore means something only while
// m_haveCodec is true.
void AudioDecoder::reset() {
    m_ctx.reset();
    m_swr.reset();
    m_haveCodec = false;
    m_params = {};
    m_aacConfig.clear();
}

void AudioDecoder::setOutputFormat(int rate, int channels) {
    if (rate == m_outRate && channels == m_outChannels)
        return;
    m_outRate = rate;
    m_outChannels = channels;
    // Only the resampler depends on the output format. convert() makes a new one at the next
    // frame, while the codec keeps its state.
    m_swr.reset();
}

bool AudioDecoder::open(const flv::AudioHeader& h, const QByteArray& extradata, QString& error) {
    m_ctx.reset();
    m_swr.reset();
    // Stays false until every step below has succeeded, so a failed open is tried again by the
    // next packet that can open a codec.
    m_haveCodec = false;
    const AVCodec* decoder = avcodec_find_decoder(codecIdOf(h));
    if (!decoder) {
        error = QStringLiteral("no %1 decoder").arg(flv::soundFormatName(h.format));
        return false;
    }
    m_ctx.reset(avcodec_alloc_context3(decoder));
    AVCodecContext* c = m_ctx.get();
    // AAC and MP3 carry their own parameters; the others take the header's.
    c->sample_rate = h.sampleRate;
    av_channel_layout_default(&c->ch_layout, h.channels);
    if (!ff::setExtradata(c, extradata)) {
        error = QStringLiteral("out of memory");
        m_ctx.reset();
        return false;
    }
    const int rc = avcodec_open2(c, decoder, nullptr);
    if (rc < 0) {
        error = QStringLiteral("cannot open the %1 decoder: %2")
                    .arg(flv::soundFormatName(h.format), ff::errorText(rc));
        m_ctx.reset();
        return false;
    }
    m_params = Params{h.formatId, h.sampleRate, h.channels, h.sixteenBit};
    m_format = h.format;
    m_haveCodec = true;
    return true;
}

AudioDecoder::Result AudioDecoder::decode(const QByteArray& body, quint32 timestamp) {
    Result out;
    if (body.size() > kMaxBodySize) {
        out.error = QStringLiteral("audio packet of %1 bytes is over the limit").arg(body.size());
        return out;
    }
    const auto parsed = flv::parseAudioHeader(body);
    if (!parsed.header) {
        out.error = parsed.error;
        return out;
    }
    const flv::AudioHeader& h = *parsed.header;
    const char* data = body.constData() + h.payloadOffset;
    const qsizetype size = body.size() - h.payloadOffset;
    if (h.format == flv::SoundFormat::Aac) {
        if (h.aacPacketType == flv::AacPacketType::SequenceHeader) {
            const QByteArray config(data, size);
            if (config.size() < 2) {
                out.error = QStringLiteral("malformed AAC sequence header");
                return out;
            }
            // A repeated sequence header with the same bytes leaves the running decoder and its
            // state alone. If another format was opened in between, m_format differs and the same
            // configuration opens AAC again.
            if (!m_haveCodec || m_format != h.format || config != m_aacConfig) {
                m_aacConfig = config;
                open(h, config, out.error);
            }
            return out;
        }
        if (!m_haveCodec || m_format != flv::SoundFormat::Aac) {
            out.error = QStringLiteral("AAC audio before its sequence header");
            return out;
        }
    } else {
        // For formats other than MP3, any difference re-opens the decoder: ADPCM going from 22050
        // to 44100 Hz differs in rate and gets a new one.
        const Params p{h.formatId, h.sampleRate, h.channels, h.sixteenBit};
        // MP3 frames name their own rate, so the header's bits do not re-open its decoder.
        const bool same =
            m_haveCodec && (p == m_params || (m_format == flv::SoundFormat::Mp3 && h.format == m_format));
        if (!same && !open(h, {}, out.error))
            return out;
    }
    // Checked after the codec choice, so a packet without payload can still open the codec for its
    // format before it is reported.
    if (size <= 0) {
        out.error = QStringLiteral("empty %1 packet").arg(flv::soundFormatName(h.format));
        return out;
    }
    // The packet gets its own buffer because FFmpeg may read a little past the payload;
    // av_new_packet adds the padding for that.
    if (av_new_packet(m_packet.get(), int(size)) < 0) {
        out.error = QStringLiteral("out of memory");
        return out;
    }
    std::memcpy(m_packet->data, data, size_t(size));
    m_packet->pts = m_packet->dts = timestamp;
    const int rc = avcodec_send_packet(m_ctx.get(), m_packet.get());
    av_packet_unref(m_packet.get());
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
        out.error =
            QStringLiteral("%1 decoding failed: %2").arg(flv::soundFormatName(h.format), ff::errorText(rc));
        // Drops what the codec has buffered, so the next packet starts afresh without the cost of
        // opening the codec again.
        avcodec_flush_buffers(m_ctx.get());
        return out;
    }
    receive(out);
    return out;
}

void AudioDecoder::receive(Result& out) {
    // One packet may yield no frame or several. EAGAIN is the normal end: the codec wants more
    // input.
    while (true) {
        const int rc = avcodec_receive_frame(m_ctx.get(), m_frame.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return;
        if (rc < 0) {
            out.error = QStringLiteral("%1 decoding failed: %2")
                            .arg(flv::soundFormatName(m_format), ff::errorText(rc));
            avcodec_flush_buffers(m_ctx.get());
            return;
        }
        if (!convert(m_frame.get(), out))
            out.error = QStringLiteral("cannot convert decoded audio");
        av_frame_unref(m_frame.get());
    }
}

bool AudioDecoder::convert(const AVFrame* f, Result& out) {
    if (f->nb_samples <= 0 || f->sample_rate <= 0 || f->ch_layout.nb_channels <= 0)
        return false;
    // Compared with the decoded frame, not the tag header, because the decoder has the last word
    // on rate, sample format and channels. A null m_swr also covers a changed output format.
    if (!m_swr || f->sample_rate != m_swrRate || f->format != m_swrFormat ||
        f->ch_layout.nb_channels != m_swrChannels) {
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, m_outChannels);
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, m_outRate,
                                const_cast<AVChannelLayout*>(&f->ch_layout), AVSampleFormat(f->format),
                                f->sample_rate, 0, nullptr) < 0 ||
            swr_init(swr) < 0) {
            swr_free(&swr);
            m_swr.reset();
            return false;
        }
        m_swr.reset(swr);
        m_swrRate = f->sample_rate;
        m_swrFormat = f->format;
        m_swrChannels = f->ch_layout.nb_channels;
    }
    // An upper bound that includes samples the resampler still holds from earlier frames; the
    // buffer is cut to the real count after the conversion.
    const int capacity = swr_get_out_samples(m_swr.get(), f->nb_samples);
    if (capacity <= 0)
        return true;
    const qsizetype start = out.pcm.size();
    out.pcm.resize(start + qsizetype(capacity) * m_outChannels * 2);
    auto* to = reinterpret_cast<uint8_t*>(out.pcm.data() + start);
    const int n =
        swr_convert(m_swr.get(), &to, capacity, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    if (n < 0) {
        // Takes back the room added for this frame, so PCM from earlier frames of the packet stays
        // intact.
        out.pcm.resize(start);
        return false;
    }
    // Two bytes per sample: with a capacity of 1200, 1152 samples converted and stereo output, the
    // 4800 added bytes shrink to 4608.
    out.pcm.resize(start + qsizetype(n) * m_outChannels * 2);
    out.sourceSamples += f->nb_samples;
    return true;
}

} // namespace platform::media
