#pragma once

#include "platform/media/Ffmpeg.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QVideoFrame>
#include <map>

namespace platform::media {

// What a camera asks of its encoder; a change re-opens the codec (and the next picture is a key frame).
struct VideoEncoderSettings {
    QSize size{160, 120};
    double fps = 15;
    int bandwidth = 16384; // bytes per second; 0 = no limit
    int quality = 0;       // 1..100; 0 = as good as the bandwidth allows
    int keyFrameInterval = 15;

    bool operator==(const VideoEncoderSettings&) const = default;
};

// Pictures to Sorenson Spark (FLV's H.263) video tag bodies, one call per picture. Not thread-bound:
// the publisher runs it on its worker thread; benchmarks and tests call it directly.
class VideoEncoder {
public:
    struct Result {
        QByteArray body; // empty when the picture was skipped to hold the bandwidth
        bool keyFrame = false;
        QString error;
    };

    VideoEncoder();
    ~VideoEncoder();

    Result encode(const QVideoFrame& frame, const VideoEncoderSettings& settings, bool forceKeyFrame = false);
    // Forgets the codec state; the next picture is a key frame.
    void reset();

    // The codec's quantiser (1 best .. 31 coarsest) for a quality of 1..100.
    static int quantiserFor(int quality);

    qint64 framesEncoded() const { return m_frames; }
    qint64 framesSkipped() const { return m_skipped; }

private:
    bool open(const VideoEncoderSettings& s, QString& error);
    bool convert(const QVideoFrame& frame, QString& error);

    ff::CodecContextPtr m_ctx;
    ff::FramePtr m_yuv;
    ff::PacketPtr m_packet;
    ff::SwsPtr m_sws;
    VideoEncoderSettings m_settings;
    bool m_open = false;
    bool m_fixedQuantiser = false;
    qint64 m_pts = 0;
    qint64 m_frames = 0;
    qint64 m_skipped = 0;
    // Bytes the bandwidth still allows; pictures beyond it are skipped.
    double m_budget = 0;
};

} // namespace platform::media
