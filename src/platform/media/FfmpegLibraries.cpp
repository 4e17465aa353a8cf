// The FFmpeg functions the media layer calls, forwarded to the FFmpeg libraries, which are loaded
// the first time one is called rather than when the program starts: with what they pull in (some
// forty codec libraries) they cost every start of the app about 15 ms, and its first screens use no
// media. The libraries are the ones whose headers we were built against (their major versions).
// When they cannot be loaded, each function fails as FFmpeg reports failures (a negative error,
// a null pointer), and the reason is logged once.
#include "platform/media/Ffmpeg.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/rational.h>
}

#include <QLoggingCategory>
#include <cerrno>
#include <dlfcn.h>

namespace {

// Loading problems get their own category, so a logging rule can filter them apart from the other
// media messages.
Q_LOGGING_CATEGORY(lcFfmpeg, "halvex.platform.media.ffmpeg")

#define HALVEX_STR2(x) #x
#define HALVEX_STR(x) HALVEX_STR2(x)

class Libraries {
public:
    // The constructor is private, so this is the one place an instance is made. The first
    // forwarded call opens all four libraries, whichever function it is, and a second thread
    // arriving meanwhile waits until they are open. Nothing closes the handles, so the function
    // pointers kept by the forwarders stay valid until the process ends.
    static Libraries& instance() {
        static Libraries libraries; // thread-safe: codecs run on worker threads
        return libraries;
    }
    // The text macro takes two steps so that the version macro is replaced by its number before
    // being quoted: with major version 60 the name becomes "libavutil.so.60". The member's name is
    // also the first argument of the forwarder macros, which read it from the instance, so
    // renaming one means changing its forwarders.
    void* avutil = open("libavutil.so." HALVEX_STR(LIBAVUTIL_VERSION_MAJOR));
    // Each handle stands alone. If this one is null, the avcodec functions return their failure
    // values while those of libavutil still work.
    void* avcodec = open("libavcodec.so." HALVEX_STR(LIBAVCODEC_VERSION_MAJOR));
    void* swscale = open("libswscale.so." HALVEX_STR(LIBSWSCALE_VERSION_MAJOR));
    void* swresample = open("libswresample.so." HALVEX_STR(LIBSWRESAMPLE_VERSION_MAJOR));

    // F is a function type, taken by the forwarders from the header's declaration, so the pointer
    // has the signature the headers promise. The lookup goes through the library's handle, which
    // finds FFmpeg's function although this program defines one of the same name.
    template <class F> F* symbol(void* library, const char* name) {
        // A null handle must not reach dlsym(): on Linux it equals RTLD_DEFAULT and searches the
        // whole program, which could find the forwarder itself and make it call itself without
        // end.
        void* found = library ? dlsym(library, name) : nullptr;
        // Stays quiet when the library is missing, since open() has already logged that. Only a
        // loaded library that lacks the function is reported here.
        if (!found && library)
            qCCritical(lcFfmpeg) << "FFmpeg has no" << name;
        // POSIX lets a data pointer from dlsym() be converted to a function pointer. Null stays
        // null, which is what the forwarders test for.
        return reinterpret_cast<F*>(found);
    }

private:
    Libraries() = default;
    // Static because it runs from the member initialisers, while the object is still being built,
    // and needs none of its state.
    static void* open(const char* name) {
        // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here,
        // where it is handled, and not in the middle of a later call. RTLD_LOCAL keeps its names
        // from being used to resolve other libraries loaded afterwards.
        void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        // dlerror() describes the latest failure and clears it, so it has to be read before any
        // other dl call on this thread.
        if (!library)
            qCCritical(lcFfmpeg).noquote() << "cannot load" << name << ":" << dlerror();
        // A null result is kept and not tried again, so a library that fails to load stays
        // unavailable until the program restarts.
        return library;
    }
};

// One function's forwarder: its pointer is looked up on the first call.
#define HALVEX_FF(library, result, name, params, args, failed)                                               \
    result name params {                                                                                     \
        static auto* const fn =                                                                              \
            Libraries::instance().symbol<decltype(::name)>(Libraries::instance().library, #name);            \
        if (!fn)                                                                                             \
            return failed;                                                                                   \
        return fn args;                                                                                      \
    }
// For functions without a result: when the lookup failed the call does nothing, and whatever its
// arguments point to is left as it was. As in HALVEX_FF, the static pointer makes each forwarder
// look up its function once, even if the answer was null. Parameter and argument lists are passed
// in their own parentheses so that their commas do not split the macro's arguments; the AVRational
// failure value of av_d2q is wrapped for the same reason. Callers see ordinary failures: a null
// from av_mallocz, for example, makes setExtradata() return false.
#define HALVEX_FF_VOID(library, name, params, args)                                                          \
    void name params {                                                                                       \
        static auto* const fn =                                                                              \
            Libraries::instance().symbol<decltype(::name)>(Libraries::instance().library, #name);            \
        if (fn)                                                                                              \
            fn args;                                                                                         \
    }

} // namespace

extern "C" {

// libavutil
HALVEX_FF(avutil, AVFrame*, av_frame_alloc, (void), (), nullptr)
HALVEX_FF_VOID(avutil, av_frame_free, (AVFrame * *frame), (frame))
HALVEX_FF_VOID(avutil, av_frame_unref, (AVFrame * frame), (frame))
HALVEX_FF(avutil, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align), AVERROR(ENOSYS))
HALVEX_FF(avutil, int, av_frame_make_writable, (AVFrame * frame), (frame), AVERROR(ENOSYS))
HALVEX_FF(avutil, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size),
          (errnum, errbuf, errbuf_size), -1)
HALVEX_FF(avutil, void*, av_mallocz, (size_t size), (size), nullptr)
HALVEX_FF(avutil, const AVPixFmtDescriptor*, av_pix_fmt_desc_get, (enum AVPixelFormat pix_fmt), (pix_fmt),
          nullptr)
HALVEX_FF_VOID(avutil, av_log_set_callback, (void (*callback)(void*, int, const char*, va_list)), (callback))
HALVEX_FF(avutil, int, av_log_format_line2,
          (void* ptr, int level, const char* fmt, va_list vl, char* line, int line_size, int* print_prefix),
          (ptr, level, fmt, vl, line, line_size, print_prefix), -1)
HALVEX_FF(avutil, AVRational, av_d2q, (double d, int max), (d, max), (AVRational{0, 1}))
HALVEX_FF_VOID(avutil, av_channel_layout_default, (AVChannelLayout * ch_layout, int nb_channels),
               (ch_layout, nb_channels))
HALVEX_FF(avutil, int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),
          (dst, src), AVERROR(ENOSYS))

// libavcodec
HALVEX_FF(avcodec, const AVCodec*, avcodec_find_decoder, (enum AVCodecID id), (id), nullptr)
HALVEX_FF(avcodec, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id), nullptr)
HALVEX_FF(avcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name), nullptr)
HALVEX_FF(avcodec, const char*, avcodec_get_name, (enum AVCodecID id), (id), "unknown")
HALVEX_FF(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec), nullptr)
HALVEX_FF_VOID(avcodec, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
HALVEX_FF(avcodec, int, avcodec_open2, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),
          (avctx, codec, options), AVERROR(ENOSYS))
HALVEX_FF(avcodec, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt), (avctx, avpkt),
          AVERROR(ENOSYS))
HALVEX_FF(avcodec, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame),
          AVERROR(ENOSYS))
HALVEX_FF(avcodec, int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame* frame), (avctx, frame),
          AVERROR(ENOSYS))
HALVEX_FF(avcodec, int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket* avpkt), (avctx, avpkt),
          AVERROR(ENOSYS))
HALVEX_FF_VOID(avcodec, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
HALVEX_FF(avcodec, AVPacket*, av_packet_alloc, (void), (), nullptr)
HALVEX_FF_VOID(avcodec, av_packet_free, (AVPacket * *pkt), (pkt))
HALVEX_FF_VOID(avcodec, av_packet_unref, (AVPacket * pkt), (pkt))
HALVEX_FF(avcodec, int, av_new_packet, (AVPacket * pkt, int size), (pkt, size), AVERROR(ENOSYS))

// libswscale
HALVEX_FF(swscale, struct SwsContext*, sws_getContext,
          (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat,
           int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
          (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param), nullptr)
HALVEX_FF(swscale, struct SwsContext*, sws_getCachedContext,
          (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
           enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
           const double* param),
          (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param),
          nullptr)
HALVEX_FF_VOID(swscale, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
HALVEX_FF(swscale, int, sws_scale,
          (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
           int srcSliceH, uint8_t* const dst[], const int dstStride[]),
          (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride), AVERROR(ENOSYS))

// libswresample
HALVEX_FF_VOID(swresample, swr_free, (struct SwrContext * *s), (s))
HALVEX_FF(swresample, int, swr_init, (struct SwrContext * s), (s), AVERROR(ENOSYS))
HALVEX_FF(swresample, int, swr_alloc_set_opts2,
          (struct SwrContext * *ps, AVChannelLayout* out_ch_layout, enum AVSampleFormat out_sample_fmt,
           int out_sample_rate, AVChannelLayout* in_ch_layout, enum AVSampleFormat in_sample_fmt,
           int in_sample_rate, int log_offset, void* log_ctx),
          (ps, out_ch_layout, out_sample_fmt, out_sample_rate, in_ch_layout, in_sample_fmt, in_sample_rate,
           log_offset, log_ctx),
          AVERROR(ENOSYS))
HALVEX_FF(swresample, int, swr_get_out_samples, (struct SwrContext * s, int in_samples), (s, in_samples),
          AVERROR(ENOSYS))
HALVEX_FF(swresample, int, swr_convert,
          (struct SwrContext * s, uint8_t** out, int out_count, const uint8_t** in, int in_count),
          (s, out, out_count, in, in_count), AVERROR(ENOSYS))

} // extern "C"
