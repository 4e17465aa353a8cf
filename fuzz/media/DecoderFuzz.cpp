// The stream decoders on hostile packets: the input is a run of packets, each a kind byte (even:
// video, odd: audio), a 16-bit length and that many bytes of FLV tag body, as a played stream
// would deliver them.
#include "platform/media/AudioDecoder.h"
#include "platform/media/VideoDecoder.h"

#include <cstddef>
#include <cstdint>

using platform::media::AudioDecoder;
using platform::media::VideoDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VideoDecoder video;
    AudioDecoder audio;
    video.setOutputSize(QSize(64, 48));
    quint32 timestamp = 0;
    size_t at = 0;
    for (int packets = 0; at + 3 <= size && packets < 64; ++packets) {
        const bool isVideo = (data[at] & 1) == 0;
        const size_t length = std::min<size_t>((size_t(data[at + 1]) << 8) | data[at + 2], size - at - 3);
        const QByteArray body(reinterpret_cast<const char*>(data + at + 3), qsizetype(length));
        at += 3 + length;
        timestamp += 40;
        if (isVideo)
            (void)video.decode(body, timestamp);
        else
            (void)audio.decode(body, timestamp);
    }
    return 0;
}
