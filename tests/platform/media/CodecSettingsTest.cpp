#include "platform/core/TestClock.h"
#include "platform/media/JitterBuffer.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/VideoEncoder.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;

namespace {

struct Encoded {
    qint64 bytes = 0;
    int pictures = 0;
    int keys = 0;
};

Encoded encode(const VideoEncoderSettings& s, int frames) {
    VideoEncoder encoder;
    Encoded out;
    for (int i = 0; i < frames; ++i) {
        const auto r =
            encoder.encode(SyntheticCamera::paintFrame(s.size, i, 1'700'000'000'000 + i * 100, "x"), s);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (r.body.isEmpty())
            continue;
        out.bytes += r.body.size();
        ++out.pictures;
        out.keys += r.keyFrame;
    }
    return out;
}

TEST(VideoEncoder, QualityBandwidthAndKeyFrameIntervalShapeTheStream) {
    VideoEncoderSettings s;
    s.size = QSize(320, 240);
    s.fps = 10;
    s.keyFrameInterval = 10;

    s.bandwidth = 0;
    s.quality = 90;
    const Encoded fine = encode(s, 30);
    s.quality = 10;
    const Encoded coarse = encode(s, 30);
    EXPECT_EQ(fine.pictures, 30);
    EXPECT_EQ(fine.keys, 3);
    EXPECT_GT(fine.bytes, 2 * coarse.bytes) << "better quality, more bytes";

    // Bandwidth alone: the codec's rate control aims at it, and pictures are skipped where even its
    // coarsest quantiser is too much.
    s.quality = 0;
    s.bandwidth = 4000;
    const Encoded limited = encode(s, 30);
    EXPECT_GT(limited.pictures, 5);
    EXPECT_LT(limited.bytes, (3 + 1) * 4000 * 1.1) << "three seconds and the one-second allowance";

    // Both: the quality holds and pictures are skipped to keep to the bandwidth.
    s.quality = 90;
    s.bandwidth = 8000;
    const Encoded both = encode(s, 30);
    EXPECT_LT(both.pictures, 30);
    EXPECT_LT(both.bytes, (3 + 1) * 8000 * 1.1);
}

TEST(VideoEncoder, QuantiserFollowsQuality) {
    EXPECT_EQ(VideoEncoder::quantiserFor(100), 1);
    EXPECT_EQ(VideoEncoder::quantiserFor(1), 31);
    EXPECT_EQ(VideoEncoder::quantiserFor(0), 31);
    EXPECT_EQ(VideoEncoder::quantiserFor(80), 7);
}

struct Jitter : ::testing::Test {
    TestClock clock;
    TestClock::Scope scope{clock};
    std::vector<std::pair<qint64, quint32>> released; // (clock time, timestamp)
    JitterBuffer buffer{
        [this](const MediaPacket& p) { released.emplace_back(clock.elapsed(), p.timestamp); }};

    void push(quint32 ts) { buffer.push({MediaPacket::Video, ts, QByteArray(1, 0x22)}); }
};

TEST_F(Jitter, PacketsGoAtTheirTimestampsPaceAfterTheDelay) {
    buffer.setDelay(200);
    // A burst of three arriving together goes out 100 ms apart, the first after the delay.
    push(1000);
    push(1100);
    push(1200);
    EXPECT_TRUE(released.empty());
    clock.advance(200);
    clock.advance(100);
    clock.advance(100);
    EXPECT_EQ(released, (std::vector<std::pair<qint64, quint32>>{{200, 1000}, {300, 1100}, {400, 1200}}));
    EXPECT_EQ(clock.activeTimers(), 0) << "no timer while empty";

    // A new publication starts again at 0: the buffer follows instead of waiting a second.
    released.clear();
    push(0);
    clock.advance(200);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].first, 600);

    // Much later than its time (a stalled network): it goes at once and the delay is rebuilt.
    released.clear();
    clock.advance(5000);
    push(100);
    push(200);
    EXPECT_TRUE(released.empty());
    clock.advance(300);
    EXPECT_EQ(released.size(), 2u);
}

TEST_F(Jitter, ZeroDelayPassesThroughAndAFullBufferLetsTheOldestGo) {
    buffer.setDelay(0);
    push(5);
    EXPECT_EQ(released.size(), 1u);

    buffer.setDelay(1000);
    released.clear();
    for (quint32 i = 0; i < JitterBuffer::kMaxPackets + 10; ++i)
        push(100000 + i);
    EXPECT_EQ(released.size(), 10u);
    EXPECT_EQ(buffer.size(), JitterBuffer::kMaxPackets);
    buffer.clear();
    EXPECT_EQ(clock.activeTimers(), 0);
}

} // namespace
