#include "MediaTestSupport.h"

#include "platform/core/TestClock.h"
#include "platform/media/FrameStamp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/SyntheticCamera.h"

#include <QSignalSpy>
#include <QVideoSink>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;
using mediatest::kCodecWaitMs;
using mediatest::runFor;
using mediatest::waitFor;

namespace {

struct Player : ::testing::Test {
    MediaPlayer player;
    QVideoSink sink;
    QStringList errors;
    std::vector<quint32> shown; // timestamps of the pictures shown

    Player() {
        player.setBufferTime(0);
        player.setVideoSink(&sink);
        player.setAudioOutput(std::make_unique<NullAudioOutput>());
        QObject::connect(&player, &MediaPlayer::error, [this](const QString& e) { errors << e; });
        QObject::connect(&player, &MediaPlayer::frameDecoded,
                         [this](const QVideoFrame&, quint32 ts) { shown.push_back(ts); });
    }
    void feed(const std::vector<MediaPacket>& packets) {
        for (const auto& p : packets) {
            ASSERT_TRUE(waitFor([&] { return player.pendingPackets() < 4; }, kCodecWaitMs));
            player.push(p);
        }
        ASSERT_TRUE(waitFor([&] { return player.pendingPackets() == 0; }, kCodecWaitMs));
        // The decoder counts a packet done after sending its results: they are all queued now.
        QCoreApplication::sendPostedEvents();
    }
};

// Video of a file made by ffmpeg: 20 pictures, key frames at 0 and 10.
std::vector<MediaPacket> videoOf(const QString& name, const QStringList& codecs) {
    static QHash<QString, std::vector<MediaPacket>> made;
    if (!made.contains(name)) {
        QString error;
        const QString path =
            mediatest::makeFlv(name + ".flv", QStringList{"-g", "10", "-an"} + codecs, 2.0, &error);
        EXPECT_FALSE(path.isEmpty()) << error.toStdString();
        made.insert(name, mediatest::readFlv(path));
    }
    return made.value(name);
}

struct Damage {
    const char* name;
    std::function<QByteArray(const QByteArray&)> apply;
};

QByteArray garbage(int size, quint8 first) {
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = 12345;
    for (auto& c : b) {
        x = x * 1103515245 + 12345;
        c = char(x >> 16);
    }
    b[0] = char(first);
    return b;
}

// Rewrites a Sorenson picture header to claim a custom 16-bit size: after the 17-bit start code,
// 5-bit version and 8-bit time reference comes a 3-bit size code; code 1 adds 16 bits each of width
// and height before the rest of the header.
QByteArray withPictureSize(const QByteArray& body, int width, int height) {
    std::vector<bool> in, out;
    for (qsizetype i = 1; i < body.size(); ++i)
        for (int bit = 7; bit >= 0; --bit)
            in.push_back((quint8(body[i]) >> bit) & 1);
    const int sizeCode = (in[30] << 2) | (in[31] << 1) | in[32];
    const size_t rest = sizeCode == 0 ? 49 : sizeCode == 1 ? 65 : 33;
    out.assign(in.begin(), in.begin() + 30);
    for (bool bit : {false, false, true})
        out.push_back(bit);
    for (int v : {width, height})
        for (int bit = 15; bit >= 0; --bit)
            out.push_back((v >> bit) & 1);
    out.insert(out.end(), in.begin() + qsizetype(rest), in.end());
    QByteArray result(1, body[0]);
    for (size_t i = 0; i < out.size(); i += 8) {
        quint8 byte = 0;
        for (size_t j = 0; j < 8; ++j)
            byte = quint8((byte << 1) | (i + j < out.size() && out[i + j]));
        result.append(char(byte));
    }
    return result;
}

const Damage kSparkDamage[] = {
    {"truncated", [](const QByteArray& b) { return b.left(b.size() / 3); }},
    {"garbage", [](const QByteArray& b) { return garbage(int(b.size()), quint8(b[0])); }},
    {"empty", [](const QByteArray&) { return QByteArray(); }},
    {"headerOnly", [](const QByteArray& b) { return b.left(1); }},
    {"unknownCodec", [](const QByteArray& b) { return QByteArray(1, char(0x2C)) + b.mid(1); }},
    {"unknownFrameType", [](const QByteArray& b) { return QByteArray(1, char(0x72)) + b.mid(1); }},
    // 16 million pixels: more than a decoder may allocate for one picture.
    {"hugeSize", [](const QByteArray& b) { return withPictureSize(b, 4000, 4000); }},
};

class SparkDamage : public Player, public ::testing::WithParamInterface<Damage> {};

TEST_P(SparkDamage, IsReportedAndTheNextKeyFrameResumesThePicture) {
    auto packets = videoOf("damage-spark", {"-c:v", "flv"});
    ASSERT_EQ(packets.size(), 20u);
    ASSERT_TRUE(packets[10].isKeyFrame());
    packets[5].body = GetParam().apply(packets[5].body);
    feed(packets);
    EXPECT_FALSE(errors.isEmpty()) << "the damage is reported";
    // Pictures 0-4 before the damage, none of 5-9 (they build on the damaged one), all from 10.
    std::vector<quint32> expected;
    for (int i : {0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
        expected.push_back(packets[size_t(i)].timestamp);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(player.droppedFrames(), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, SparkDamage, ::testing::ValuesIn(kSparkDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, H264WithoutItsSequenceHeaderIsReportedUntilOneComes) {
    auto packets = videoOf("damage-h264",
                           {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-pix_fmt", "yuv420p"});
    ASSERT_GE(packets.size(), 21u);
    const MediaPacket config = packets[0];
    ASSERT_EQ(quint8(config.body[1]), 0) << "the file starts with the sequence header";

    // Joined late and without the header: every picture is refused, with an error, until the
    // header and then a key frame come.
    std::vector<MediaPacket> late(packets.begin() + 1, packets.begin() + 6);
    feed(late);
    EXPECT_EQ(errors.size(), 5);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(player.droppedFrames(), 5);

    std::vector<MediaPacket> rest{config};
    rest.insert(rest.end(), packets.begin() + 6, packets.end());
    feed(rest);
    EXPECT_EQ(shown.size(), 10u) << "from the key frame at 10";
    EXPECT_EQ(player.videoSize(), QSize(320, 240));
}

TEST_F(Player, DamagedH264PacketsAndHeaders) {
    auto packets = videoOf("damage-h264",
                           {"-c:v", "libx264", "-preset", "ultrafast", "-bf", "0", "-pix_fmt", "yuv420p"});
    // Indexes: 0 the header, 1..20 pictures (key frames at 1 and 11).
    packets[3].body = packets[3].body.left(3);                          // cut inside the AVC packet header
    packets[6].body = packets[6].body.left(packets[6].body.size() / 2); // cut inside a NAL unit
    feed(packets);
    EXPECT_GE(errors.size(), 1);
    EXPECT_EQ(shown.size(), 2u + 10u) << "pictures 1-2 and 11-20";

    // A malformed header is refused and the decoder keeps the one it has.
    errors.clear();
    shown.clear();
    feed({MediaPacket{MediaPacket::Video, 0, QByteArray::fromHex("1700000000ff")}});
    EXPECT_EQ(errors.size(), 1);
    std::vector<MediaPacket> again(packets.begin() + 11, packets.end());
    feed(again);
    EXPECT_EQ(shown.size(), 10u);
}

TEST_F(Player, ReceiveSwitches) {
    const QString path = mediatest::makeFlv(
        "switches.flv", {"-g", "10", "-c:v", "flv", "-c:a", "nellymoser", "-ar", "11025", "-ac", "1"}, 2.0);
    ASSERT_FALSE(path.isEmpty());
    const auto all = mediatest::readFlv(path);
    auto part = [&](quint32 from, quint32 to) {
        std::vector<MediaPacket> out;
        for (const auto& p : all)
            if (p.timestamp >= from && p.timestamp < to)
                out.push_back(p);
        return out;
    };

    // Video off: sound only.
    player.setReceiveVideo(false);
    feed(part(0, 500));
    EXPECT_EQ(player.decodedFrames(), 0);
    const qint64 samples = player.decodedAudioSamples();
    EXPECT_GT(samples, 4000);

    // Back on in the middle of a group: the picture resumes at the next key frame (1000 ms).
    player.setReceiveVideo(true);
    const auto second = part(500, 1500);
    feed(second);
    EXPECT_EQ(player.decodedFrames(), 5);
    const auto key = std::find_if(second.begin(), second.end(), [](const auto& p) { return p.isKeyFrame(); });
    ASSERT_NE(key, second.end());
    EXPECT_EQ(shown.front(), key->timestamp);

    // Audio off: pictures only.
    player.setReceiveAudio(false);
    const qint64 before = player.decodedAudioSamples();
    feed(part(1500, 2000));
    EXPECT_EQ(player.decodedAudioSamples(), before);
    EXPECT_EQ(player.decodedFrames(), 10);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(Player, ScaledPicturesAreSmoothedOnlyWhenAsked) {
    const auto packets = videoOf("damage-spark", {"-c:v", "flv"});
    std::vector<QVideoFrame> frames;
    QObject::connect(&player, &MediaPlayer::frameDecoded,
                     [&](const QVideoFrame& f, quint32) { frames.push_back(f); });
    // Nearest pixel at twice the size: every pixel of the luma plane comes in equal pairs.
    auto pairedColumns = [](QVideoFrame f) {
        f.map(QVideoFrame::ReadOnly);
        int unequal = 0;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x + 1 < f.width(); x += 2)
                unequal += f.bits(0)[y * f.bytesPerLine(0) + x] != f.bits(0)[y * f.bytesPerLine(0) + x + 1];
        f.unmap();
        return unequal == 0;
    };
    player.setOutputSize(QSize(640, 480));
    feed({packets[0]});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), QSize(640, 480));
    EXPECT_EQ(player.videoSize(), QSize(320, 240)) << "the decoded size, not the scaled one";
    EXPECT_TRUE(pairedColumns(frames[0]));

    player.setSmoothing(true);
    player.reset();
    feed({packets[0]});
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(pairedColumns(frames[1]));
}

TEST_F(Player, AStreamThatStopsIsReportedAndResumes) {
    TestClock clock;
    TestClock::Scope scope(clock);
    MediaPlayer p;
    QSignalSpy stalled(&p, &MediaPlayer::stalledChanged);
    const auto packets = videoOf("damage-spark", {"-c:v", "flv"});
    p.push(packets[0]);
    clock.advance(MediaPlayer::kStallMs - 1);
    EXPECT_FALSE(p.isStalled());
    p.push(packets[1]);
    clock.advance(MediaPlayer::kStallMs);
    EXPECT_TRUE(p.isStalled());
    EXPECT_EQ(clock.activeTimers(), 0) << "nothing ticks while the stream is quiet";
    p.push(packets[2]);
    EXPECT_FALSE(p.isStalled());
    EXPECT_EQ(stalled.count(), 2);
}

// The whole way: synthetic camera, publisher, player. The time painted into each picture reads
// back after coding and decoding, which is what a latency measurement needs.
TEST(RoundTrip, CaptureTimesReadBackFromDecodedPictures) {
    TestClock clock;
    TestClock::Scope scope(clock);
    auto camera = std::make_shared<SyntheticCamera>();
    camera->setMode(320, 240, 10);
    camera->setQuality(0, 60);
    MediaPublisher publisher;
    MediaPlayer player;
    player.setBufferTime(0);
    std::vector<qint64> stamps;
    QObject::connect(&publisher, &MediaPublisher::packetReady,
                     [&](MediaPacket::Kind k, const QByteArray& b, quint32 ts) {
                         player.push({k, ts, b});
                     });
    QObject::connect(&player, &MediaPlayer::frameDecoded, [&](const QVideoFrame& f, quint32) {
        stamps.push_back(FrameStamp::read(f).value_or(-1));
    });
    publisher.attachCamera(camera);
    publisher.start();
    const qint64 start = clock.now();
    for (int i = 0; i < 10; ++i) {
        clock.advance(100);
        ASSERT_TRUE(waitFor([&] { return stamps.size() == size_t(i + 1); }, kCodecWaitMs));
    }
    for (size_t i = 0; i < stamps.size(); ++i)
        EXPECT_EQ(stamps[i], start + 100 * qint64(i + 1));
}

} // namespace
