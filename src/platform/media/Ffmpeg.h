#pragma once

// Owning handles for the FFmpeg objects the codecs use, and error texts.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <memory>

namespace platform::media::ff {

struct CodecContextDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

inline FramePtr makeFrame() {
    return FramePtr(av_frame_alloc());
}
inline PacketPtr makePacket() {
    return PacketPtr(av_packet_alloc());
}

QString errorText(int averror);

// Gives a codec context its own padded copy of `extradata` (nothing when empty); false when out of
// memory.
bool setExtradata(AVCodecContext* context, const QByteArray& extradata);

// Sends FFmpeg's own log to the media trace category instead of the process's error output (a
// damaged stream would otherwise print a line per broken block). Safe to call many times.
void routeLog();

// Largest picture a decoder may allocate: a forged header must not claim gigabytes of frame memory.
constexpr int kMaxPixels = 3840 * 2160;

} // namespace platform::media::ff
