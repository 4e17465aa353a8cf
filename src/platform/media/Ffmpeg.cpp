#include "platform/media/Ffmpeg.h"

extern "C" {
#include <libavutil/error.h>
}

namespace platform::media::ff {

QString errorText(int averror) {
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace platform::media::ff
