// The codec libraries are loaded when a codec is first used, not when the program starts (the app's
// first screens use none). A process of its own, so that nothing has used a codec before.
#include "platform/media/VideoDecoder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

} // namespace

TEST(CodecLoading, TheCodecLibrariesComeWithTheFirstDecoder) {
    for (const char* library : {"libavcodec.so", "libavutil.so", "libswscale.so", "libswresample.so"})
        EXPECT_FALSE(mapped(library)) << library;
    platform::media::VideoDecoder decoder;
    // A body that is no picture: the decoder is there and says so.
    const platform::media::VideoDecoder::Result result = decoder.decode(QByteArray("\x12\x00\x00\x00", 4), 0);
    EXPECT_TRUE(mapped("libavcodec.so"));
    EXPECT_TRUE(result.pictures.empty());
}
