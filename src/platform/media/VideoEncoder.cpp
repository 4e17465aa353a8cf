/*
 * Encodes camera pictures one at a time with libavcodec's Sorenson Spark encoder. encode() opens
 * the codec when there is none or the settings differ, checks the byte budget, scales the picture
 * into the reused frame m_yuv, then sends it and collects the packet behind an FLV header byte.
 * open() has to succeed before convert() can run, since it allocates m_yuv at the target size.
 * After a codec error the state is reset, so the next call opens a new codec and starts with a key
 * frame.
 */
#include "platform/media/VideoEncoder.h"

#include "platform/media/FlvFormat.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/imgutils.h>
}

namespace platform::media {

namespace {

// Pixel formats Qt hands out that swscale reads directly (byte order names on both sides).
AVPixelFormat avFormatOf(QVideoFrameFormat::PixelFormat f) {
    switch (f) {
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        // Variants with alpha, premultiplied alpha or a padding byte share an entry: the 4:2:0
        // target has no alpha, so only the order of the colour bytes matters.
        return AV_PIX_FMT_BGRA;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return AV_PIX_FMT_ARGB;
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return AV_PIX_FMT_RGBA;
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return AV_PIX_FMT_ABGR;
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YV12:
        return AV_PIX_FMT_YUV420P;
    case QVideoFrameFormat::Format_YUV422P:
        return AV_PIX_FMT_YUV422P;
    case QVideoFrameFormat::Format_NV12:
        return AV_PIX_FMT_NV12;
    case QVideoFrameFormat::Format_NV21:
        return AV_PIX_FMT_NV21;
    case QVideoFrameFormat::Format_UYVY:
        return AV_PIX_FMT_UYVY422;
    case QVideoFrameFormat::Format_YUYV:
        return AV_PIX_FMT_YUYV422;
    case QVideoFrameFormat::Format_Y8:
        return AV_PIX_FMT_GRAY8;
    default:
        // Tells convert() to take the route through a QImage.
        return AV_PIX_FMT_NONE;
    }
}

} // namespace

VideoEncoder::VideoEncoder() : m_packet(ff::makePacket()) {
    ff::routeLog();
}

VideoEncoder::~VideoEncoder() = default;

int VideoEncoder::quantiserFor(int quality) {
    const int q = std::clamp(quality, 1, 100);
    // A straight line from quality 1 at quantiser 31 to quality 100 at quantiser 1. Quality 50
    // gives 31 - 49 * 30 / 99 = 16.15, rounded to 16.
    return std::clamp(int(std::lround(31.0 - (q - 1) * 30.0 / 99.0)), 1, 31);
}

// The frame and skip counters run on across a reset; the budget and the picture times start afresh
// in open().
void VideoEncoder::reset() {
    m_ctx.reset();
    m_open = false;
}

bool VideoEncoder::open(const VideoEncoderSettings& s, QString& error) {
    reset();
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec) {
        error = QStringLiteral("no Sorenson Spark encoder");
        return false;
    }
    m_ctx.reset(avcodec_alloc_context3(codec));
    AVCodecContext* c = m_ctx.get();
    c->width = s.size.width();
    c->height = s.size.height();
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // The rate control counts in frame periods, so the time base is one frame.
    c->framerate = av_d2q(s.fps, 1000);
    // For 12.5 frames per second the rate is 25/2 and the time base 2/25, so m_pts can simply
    // count pictures.
    c->time_base = av_inv_q(c->framerate);
    c->gop_size = s.keyFrameInterval;
    c->max_b_frames = 0;
    c->thread_count = 1;
    // A bandwidth of 16384 with quality 0 uses rate control; with quality 80 the quantiser is
    // fixed and encode() holds the bandwidth by skipping. With neither set, quality 50 is used.
    m_fixedQuantiser = s.bandwidth == 0 || s.quality > 0;
    if (m_fixedQuantiser) {
        // Quality alone, or quality with a bandwidth held by skipping pictures.
        c->flags |= AV_CODEC_FLAG_QSCALE;
        c->global_quality = FF_QP2LAMBDA * quantiserFor(s.quality > 0 ? s.quality : 50);
    } else {
        // Bytes to bits: 16384 becomes 131072. The widening comes before the multiplication, which
        // could overflow an int.
        c->bit_rate = qint64(s.bandwidth) * 8;
        c->rc_max_rate = c->bit_rate;
        c->rc_min_rate = 0;
        // The buffer holds one second of bits, capped because the field is an int.
        c->rc_buffer_size = int(std::min<qint64>(c->bit_rate, INT_MAX));
        c->qmin = 2;
        c->qmax = 31;
    }
    const int rc = avcodec_open2(c, codec, nullptr);
    if (rc < 0) {
        error = QStringLiteral("cannot open the Sorenson Spark encoder: %1").arg(ff::errorText(rc));
        m_ctx.reset();
        return false;
    }
    m_yuv = ff::makeFrame();
    m_yuv->format = AV_PIX_FMT_YUV420P;
    m_yuv->width = c->width;
    m_yuv->height = c->height;
    if (av_frame_get_buffer(m_yuv.get(), 0) < 0) {
        error = QStringLiteral("out of memory for a picture");
        m_ctx.reset();
        return false;
    }
    // Stored only once everything has succeeded; encode() compares later settings with these.
    m_settings = s;
    m_open = true;
    m_pts = 0;
    m_budget = s.bandwidth; // a bucket of one second, full at the start
    return true;
}

bool VideoEncoder::convert(const QVideoFrame& input, QString& error) {
    QVideoFrame frame = input;
    QImage image;
    AVPixelFormat srcFormat = avFormatOf(frame.pixelFormat());
    const uint8_t* planes[4] = {};
    int strides[4] = {};
    bool mapped = false;
    // A known format whose mapping fails also falls through to the image route.
    if (srcFormat != AV_PIX_FMT_NONE && frame.map(QVideoFrame::ReadOnly)) {
        mapped = true;
        for (int i = 0; i < frame.planeCount() && i < 4; ++i) {
            planes[i] = frame.bits(i);
            strides[i] = frame.bytesPerLine(i);
        }
        // YV12 stores V before U, while swscale expects U first; without the swap, the two chroma
        // planes would trade places.
        if (frame.pixelFormat() == QVideoFrameFormat::Format_YV12) {
            std::swap(planes[1], planes[2]);
            std::swap(strides[1], strides[2]);
        }
    } else {
        // Formats swscale does not read (GPU textures, JPEG) go through an image, which takes a
        // GUI application; real cameras only run in one.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            image = frame.toImage().convertToFormat(QImage::Format_RGB32);
        if (image.isNull()) {
            error = QStringLiteral("unreadable camera picture");
            return false;
        }
        srcFormat = AV_PIX_FMT_BGRA;
        // These pointers lead into the image, which therefore has to live until the scaling below
        // is done.
        planes[0] = image.constBits();
        strides[0] = int(image.bytesPerLine());
    }
    const QSize src = mapped ? frame.size() : image.size();
    m_sws.reset(sws_getCachedContext(m_sws.release(), src.width(), src.height(), srcFormat, m_yuv->width,
                                     m_yuv->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                     nullptr));
    // The encoder may still hold a reference to the previous picture's buffer; in that case this
    // gives m_yuv a buffer of its own instead of overwriting that picture.
    bool ok = m_sws != nullptr && av_frame_make_writable(m_yuv.get()) >= 0;
    if (ok)
        ok = sws_scale(m_sws.get(), planes, strides, 0, src.height(), m_yuv->data, m_yuv->linesize) > 0;
    if (mapped)
        frame.unmap();
    if (!ok)
        error = QStringLiteral("cannot convert a %1x%2 camera picture").arg(src.width()).arg(src.height());
    return ok;
}

VideoEncoder::Result VideoEncoder::encode(const QVideoFrame& frame, const VideoEncoderSettings& settings,
                                          bool forceKeyFrame) {
    Result r;
    if (!frame.isValid() || frame.size().isEmpty()) {
        r.error = QStringLiteral("empty camera picture");
        return r;
    }
    if (!m_open || !(settings == m_settings)) {
        if (!open(settings, r.error))
            return r;
        // A new codec has no earlier picture to predict from. Being forced, this picture also gets
        // past the budget check.
        forceKeyFrame = true;
    }
    // With a bandwidth, a picture is skipped when the second's budget is spent: the quality holds
    // (when set), and a rate control already at its coarsest cannot overshoot either.
    const bool budgeted = settings.bandwidth > 0;
    if (budgeted) {
        // Each call refills one picture's share, up to one second's worth. At 16384 bytes and 15
        // frames per second that is about 1092 bytes: a budget of -3000 goes to -1908 and -816,
        // skipping two pictures, then to 276, which lets the third through.
        m_budget = std::min<double>(settings.bandwidth, m_budget + settings.bandwidth / settings.fps);
        if (m_budget <= 0 && !forceKeyFrame) {
            ++m_skipped;
            // Skipped pictures still take up time, so the next encoded one shows the gap to the
            // rate control.
            ++m_pts;
            return r;
        }
    }
    if (!convert(frame, r.error))
        return r;
    m_yuv->pts = m_pts++;
    // NONE leaves the choice to the encoder, which places key frames by the GOP size.
    m_yuv->pict_type = forceKeyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    m_yuv->quality = m_fixedQuantiser ? m_ctx->global_quality : 0;
    int rc = avcodec_send_frame(m_ctx.get(), m_yuv.get());
    if (rc < 0) {
        r.error = QStringLiteral("Sorenson Spark encoding failed: %1").arg(ff::errorText(rc));
        reset();
        return r;
    }
    // rc keeps the code that ended the loop: EAGAIN means that the encoder wants the next picture,
    // and anything else but EOF is a real error.
    while ((rc = avcodec_receive_packet(m_ctx.get(), m_packet.get())) >= 0) {
        r.keyFrame = (m_packet->flags & AV_PKT_FLAG_KEY) != 0;
        r.body.reserve(m_packet->size + 1);
        r.body.append(char(flv::videoHeaderByte(r.keyFrame ? flv::FrameType::Key : flv::FrameType::Inter,
                                                flv::VideoCodec::SorensonH263)));
        r.body.append(reinterpret_cast<const char*>(m_packet->data), m_packet->size);
        av_packet_unref(m_packet.get());
    }
    if (rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
        r.error = QStringLiteral("Sorenson Spark encoding failed: %1").arg(ff::errorText(rc));
        reset();
        return r;
    }
    // The FLV header byte is charged too. A large picture can push the budget below zero, and the
    // following calls pay that off.
    if (budgeted)
        m_budget -= r.body.size();
    ++m_frames;
    return r;
}

} // namespace platform::media
