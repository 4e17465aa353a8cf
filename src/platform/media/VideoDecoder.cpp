/*
 * Turns one FLV video tag body per decode() call into zero or more pictures. decode() parses the
 * header, opens or keeps the codec, copies the payload into a packet and sends it; receive() then
 * drains the decoder and passes each undamaged picture through toVideoFrame(). Errors come back as
 * text in the Result, and m_waitKey carries the state between calls: while it is set, anything but
 * a key frame is dropped. H.264 needs its sequence header before the first picture, while the
 * other codecs are opened by their first key frame.
 */
#include "platform/media/VideoDecoder.h"

#include <QVideoFrameFormat>
#include <cstring>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace platform::media {

namespace {

AVCodecID codecIdOf(flv::VideoCodec codec) {
    switch (codec) {
    case flv::VideoCodec::SorensonH263:
        return AV_CODEC_ID_FLV1;
    case flv::VideoCodec::ScreenVideo:
        return AV_CODEC_ID_FLASHSV;
    case flv::VideoCodec::VP6:
        return AV_CODEC_ID_VP6F;
    case flv::VideoCodec::VP6Alpha:
        return AV_CODEC_ID_VP6A;
    case flv::VideoCodec::ScreenVideo2:
        return AV_CODEC_ID_FLASHSV2;
    case flv::VideoCodec::AVC:
        return AV_CODEC_ID_H264;
    }
    // Reached only by a value outside the cases above; openCodec() then finds no decoder and
    // reports that.
    return AV_CODEC_ID_NONE;
}

bool isVp6(flv::VideoCodec c) {
    return c == flv::VideoCodec::VP6 || c == flv::VideoCodec::VP6Alpha;
}

} // namespace

VideoDecoder::VideoDecoder() : m_frame(ff::makeFrame()), m_packet(ff::makePacket()) {
    ff::routeLog();
}

VideoDecoder::~VideoDecoder() = default;

QString VideoDecoder::codecName() const {
    return m_haveCodec ? flv::videoCodecName(m_codec) : QString();
}

// Unlike reset(), this keeps the codec and its extra data, so an H.264 stream can resume at the
// next key frame without a new sequence header. The flush discards the reference pictures and any
// output still queued.
void VideoDecoder::waitForKeyFrame() {
    m_waitKey = true;
    if (m_ctx)
        avcodec_flush_buffers(m_ctx.get());
}

void VideoDecoder::reset() {
    m_ctx.reset();
    m_haveCodec = false;
    m_extradata.clear();
    m_waitKey = true;
}

// Pictures already in the result stay there; only the error text is replaced.
void VideoDecoder::fail(Result& out, const QString& error) {
    out.error = error;
    waitForKeyFrame();
}

// The reset comes first and m_haveCodec is set last, so a failed open leaves no codec behind. For
// H.264, pictures are then refused until a sequence header arrives, and even an identical one is
// tried again.
bool VideoDecoder::openCodec(flv::VideoCodec codec, const QByteArray& extradata, QString& error) {
    reset();
    const AVCodec* decoder = avcodec_find_decoder(codecIdOf(codec));
    if (!decoder) {
        error = QStringLiteral("no %1 decoder").arg(flv::videoCodecName(codec));
        return false;
    }
    m_ctx.reset(avcodec_alloc_context3(decoder));
    AVCodecContext* c = m_ctx.get();
    c->thread_count = 1; // one stream per worker thread already; frame threads would add delay
    // Bounds the picture size a stream can declare, whatever its headers say.
    c->max_pixels = ff::kMaxPixels;
    if (!ff::setExtradata(c, extradata)) {
        error = QStringLiteral("out of memory");
        m_ctx.reset();
        return false;
    }
    const int rc = avcodec_open2(c, decoder, nullptr);
    if (rc < 0) {
        error = QStringLiteral("cannot open the %1 decoder: %2")
                    .arg(flv::videoCodecName(codec), ff::errorText(rc));
        m_ctx.reset();
        return false;
    }
    m_codec = codec;
    m_extradata = extradata;
    m_haveCodec = true;
    m_waitKey = true;
    return true;
}

VideoDecoder::Result VideoDecoder::decode(const QByteArray& body, quint32 timestamp) {
    Result out;
    // Checked before parsing; it also keeps the later cast of the payload size to int within
    // range.
    if (body.size() > kMaxBodySize) {
        fail(out, QStringLiteral("video packet of %1 bytes is over the limit").arg(body.size()));
        out.dropped = 1;
        return out;
    }
    const auto parsed = flv::parseVideoHeader(body);
    if (!parsed.header) {
        fail(out, parsed.error);
        out.dropped = 1;
        return out;
    }
    const flv::VideoHeader& h = *parsed.header;
    // Carries no picture, so the result stays empty and nothing is counted as dropped.
    if (h.frameType == flv::FrameType::InfoCommand)
        return out;
    const char* data = body.constData() + h.payloadOffset;
    qsizetype size = body.size() - h.payloadOffset;

    if (h.codec == flv::VideoCodec::AVC) {
        if (h.avcPacketType == flv::AvcPacketType::SequenceHeader) {
            const QByteArray config(data, size);
            // An H.264 configuration record starts with its version, 1, and cannot be shorter than
            // 7 bytes.
            if (config.size() < 7 || config[0] != 1) {
                fail(out, QStringLiteral("malformed H.264 sequence header"));
                return out;
            }
            // A repeated, identical header leaves the running codec alone. Reopening it would lose
            // the reference pictures and drop everything up to the next key frame.
            if (!m_haveCodec || m_codec != h.codec || config != m_extradata)
                openCodec(h.codec, config, out.error);
            return out;
        }
        if (h.avcPacketType == flv::AvcPacketType::EndOfSequence) {
            // A null packet starts draining: the decoder hands out the pictures it was holding
            // back for reordering.
            if (m_ctx && avcodec_send_packet(m_ctx.get(), nullptr) >= 0)
                receive(out);
            // A drained decoder accepts no more packets until it is flushed, which this call does.
            waitForKeyFrame();
            return out;
        }
        if (!m_haveCodec || m_codec != flv::VideoCodec::AVC) {
            fail(out, QStringLiteral("H.264 picture before its sequence header"));
            out.dropped = 1;
            return out;
        }
    } else {
        QByteArray extradata;
        if (isVp6(h.codec)) {
            // The first byte crops the coded size; the decoder reads it as its extra data.
            if (size < 1) {
                fail(out, QStringLiteral("truncated VP6 packet"));
                out.dropped = 1;
                return out;
            }
            extradata = QByteArray(data, 1);
            // The picture starts after the crop byte: a 10-byte payload gives 1 byte of extra data
            // and 9 bytes of picture.
            ++data;
            --size;
        }
        const bool sameCodec = m_haveCodec && m_codec == h.codec;
        // A changed crop byte reopens the codec only at a key frame. On an inter frame the running
        // codec is kept, because a new one would lack the reference pictures.
        const bool newCrop = isVp6(h.codec) && extradata != m_extradata;
        if (!sameCodec || (newCrop && h.isKey())) {
            if (!h.isKey()) {
                // A new codec can only start at a key frame.
                reset();
                out.dropped = 1;
                return out;
            }
            if (!openCodec(h.codec, extradata, out.error)) {
                out.dropped = 1;
                return out;
            }
        }
    }

    if (m_waitKey) {
        if (!h.isKey()) {
            out.dropped = 1;
            return out;
        }
        // Cleared before the picture is decoded; if a later step fails, fail() sets it again.
        m_waitKey = false;
    }
    if (size <= 0) {
        fail(out, QStringLiteral("empty %1 picture").arg(flv::videoCodecName(h.codec)));
        out.dropped = 1;
        return out;
    }
    // The payload is copied rather than pointed at because libavcodec reads past the end of its
    // input, and av_new_packet() allocates the padding for that.
    if (av_new_packet(m_packet.get(), int(size)) < 0) {
        fail(out, QStringLiteral("out of memory"));
        out.dropped = 1;
        return out;
    }
    std::memcpy(m_packet->data, data, size_t(size));
    m_packet->dts = timestamp;
    // Decoding and display order differ when H.264 uses B-frames: timestamp 1000 with composition
    // time 80 gives dts 1000 and pts 1080.
    m_packet->pts = qint64(timestamp) + h.compositionTime;
    if (h.isKey())
        m_packet->flags |= AV_PKT_FLAG_KEY;
    const int rc = avcodec_send_packet(m_ctx.get(), m_packet.get());
    // The codec holds its own reference by now; the packet must be blank again before the next
    // av_new_packet().
    av_packet_unref(m_packet.get());
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
        fail(out,
             QStringLiteral("%1 decoding failed: %2").arg(flv::videoCodecName(h.codec), ff::errorText(rc)));
        out.dropped = 1;
        return out;
    }
    const auto before = out.pictures.size();
    receive(out);
    // A packet that gave an error instead of its picture counts as dropped.
    if (!out.error.isEmpty() && out.pictures.size() == before)
        out.dropped = 1;
    return out;
}

// One packet can give no picture or several, so this loops until the decoder wants more input
// (EAGAIN) or is drained (EOF).
void VideoDecoder::receive(Result& out) {
    while (true) {
        const int rc = avcodec_receive_frame(m_ctx.get(), m_frame.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return;
        if (rc < 0) {
            fail(out, QStringLiteral("%1 decoding failed: %2")
                          .arg(flv::videoCodecName(m_codec), ff::errorText(rc)));
            return;
        }
        const bool damaged = m_frame->decode_error_flags != 0 || (m_frame->flags & AV_FRAME_FLAG_CORRUPT);
        QVideoFrame frame;
        const bool converted = !damaged && toVideoFrame(m_frame.get(), frame);
        // Size and time are read here because av_frame_unref() below clears the frame.
        const QSize decodedSize(m_frame->width, m_frame->height);
        const qint64 pts =
            m_frame->best_effort_timestamp != AV_NOPTS_VALUE ? m_frame->best_effort_timestamp : m_frame->pts;
        av_frame_unref(m_frame.get());
        // Later pictures may be predicted from a damaged one, so decoding stops until a key frame.
        // A failed conversion below leaves the decoder's references intact, so the loop just goes
        // on to the next picture.
        if (damaged) {
            fail(out, QStringLiteral("damaged %1 picture").arg(flv::videoCodecName(m_codec)));
            return;
        }
        if (!converted) {
            out.error = QStringLiteral("cannot convert a decoded picture");
            continue;
        }
        // A negative time would wrap to a huge unsigned value, so -40 becomes 0; a missing time,
        // which is a large negative number, also ends up as 0.
        out.pictures.push_back(Picture{frame, quint32(std::max<qint64>(0, pts)), decodedSize});
    }
}

// Planar 4:2:0 at the wanted size is copied plane by plane; everything else goes through swscale.
// The output is assigned only on success.
bool VideoDecoder::toVideoFrame(const AVFrame* f, QVideoFrame& out) {
    const auto* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
    if (!desc || f->width <= 0 || f->height <= 0)
        return false;
    const QSize src(f->width, f->height);
    const QSize dst = m_outputSize.isValid() && !m_outputSize.isEmpty() ? m_outputSize : src;
    const bool fullRange = f->format == AV_PIX_FMT_YUVJ420P || f->color_range == AVCOL_RANGE_JPEG;
    const bool direct = (f->format == AV_PIX_FMT_YUV420P || f->format == AV_PIX_FMT_YUVJ420P) && dst == src;
    // Formats with alpha count as RGB here even when they are YUV, because the 4:2:0 target has no
    // plane for the alpha.
    const bool rgb = (desc->flags & AV_PIX_FMT_FLAG_RGB) || (desc->flags & AV_PIX_FMT_FLAG_ALPHA);
    const bool alpha = desc->flags & AV_PIX_FMT_FLAG_ALPHA;

    QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_YUV420P;
    AVPixelFormat target = AV_PIX_FMT_YUV420P;
    if (!direct && rgb) {
        // Both Qt formats share one byte layout, so swscale writes BGRA either way; the format
        // only tells Qt whether the fourth byte means anything.
        format = alpha ? QVideoFrameFormat::Format_BGRA8888 : QVideoFrameFormat::Format_BGRX8888;
        target = AV_PIX_FMT_BGRA;
    }
    QVideoFrameFormat vf(dst, format);
    if (format == QVideoFrameFormat::Format_YUV420P) {
        vf.setColorSpace(f->colorspace == AVCOL_SPC_BT709 ? QVideoFrameFormat::ColorSpace_BT709
                                                          : QVideoFrameFormat::ColorSpace_BT601);
        // Only the direct copy keeps the source's sample values, so only it can be tagged full
        // range.
        vf.setColorRange(direct && fullRange ? QVideoFrameFormat::ColorRange_Full
                                             : QVideoFrameFormat::ColorRange_Video);
    }
    QVideoFrame frame(vf);
    if (!frame.map(QVideoFrame::WriteOnly))
        return false;
    bool ok = true;
    if (direct) {
        for (int p = 0; p < 3; ++p) {
            // Chroma planes have half the size, rounded up: a 5x3 picture has 3x2 chroma samples.
            const int rows = p == 0 ? f->height : (f->height + 1) / 2;
            const int bytes = p == 0 ? f->width : (f->width + 1) / 2;
            uchar* to = frame.bits(p);
            // Rows are copied one at a time because the two strides may differ and may be wider
            // than the visible row.
            const int toStride = frame.bytesPerLine(p);
            for (int y = 0; y < rows; ++y)
                std::memcpy(to + y * toStride, f->data[p] + y * f->linesize[p], size_t(bytes));
        }
    } else {
        // sws_getCachedContext() takes over the old context and returns it if the parameters still
        // match, or frees it and makes a new one. release() gives up ownership first so that the
        // old context is not freed twice.
        m_sws.reset(sws_getCachedContext(m_sws.release(), src.width(), src.height(), AVPixelFormat(f->format),
                                         dst.width(), dst.height(), target,
                                         m_smoothing ? SWS_BICUBIC : SWS_POINT, nullptr, nullptr, nullptr));
        uint8_t* planes[4] = {};
        int strides[4] = {};
        for (int p = 0; p < frame.planeCount() && p < 4; ++p) {
            planes[p] = frame.bits(p);
            strides[p] = frame.bytesPerLine(p);
        }
        // A null context, from a failed setup, is caught here, so the frame is still unmapped
        // below.
        ok = m_sws && sws_scale(m_sws.get(), f->data, f->linesize, 0, f->height, planes, strides) > 0;
    }
    frame.unmap();
    if (ok)
        out = frame;
    return ok;
}

} // namespace platform::media
