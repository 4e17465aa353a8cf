/*
 * Helpers around FFmpeg's C interface: error codes become text, codec contexts get their
 * extradata, and log lines reach Qt's logging.
 */
#include "platform/media/Ffmpeg.h"

#include "platform/core/Logging.h"

#include <cstdarg>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace platform::media::ff {

QString errorText(int averror) {
    // Zeroed so that the text is empty, not garbage, if av_strerror() writes nothing.
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

bool setExtradata(AVCodecContext* context, const QByteArray& extradata) {
    if (extradata.isEmpty())
        return true;
    // The context frees this buffer with FFmpeg's own allocator, so it must come from there. The
    // zeroed padding is for bitstream readers that run past the end.
    context->extradata =
        static_cast<uint8_t*>(av_mallocz(size_t(extradata.size()) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!context->extradata)
        return false;
    std::memcpy(context->extradata, extradata.constData(), size_t(extradata.size()));
    context->extradata_size = int(extradata.size());
    return true;
}

namespace {
void logLine(void* avcl, int level, const char* format, va_list args) {
    // Higher levels are less severe in FFmpeg.
    if (level > AV_LOG_WARNING || !lcMedia().isDebugEnabled())
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(avcl, level, format, args, line, sizeof line, &prefix);
    qCDebug(lcMedia).noquote() << "ffmpeg:" << QString::fromUtf8(line).trimmed();
}
} // namespace

void routeLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(logLine); });
}

} // namespace platform::media::ff
