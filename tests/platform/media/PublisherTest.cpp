/*
 * Runs a publisher on synthetic devices and checks the packets it sends: their headers, timestamps
 * and key frames, and what ffprobe makes of them in an FLV file. Devices capture in virtual time
 * while the encoder works in real time, so the fixture's run() advances the clock one picture at a
 * time and waits for the results. Packets and errors gather in the fixture's lists through
 * signals. A test that publishes more than once must clear the packets between runs.
 */
#include "MediaTestSupport.h"

#include "platform/core/TestClock.h"
#include "platform/media/MediaPublisher.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"

#include <QJsonObject>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;
using mediatest::kCodecWaitMs;
using mediatest::runFor;
using mediatest::waitFor;

namespace {

struct PublisherFixture : ::testing::Test {
    TestClock clock;
    // Precedes the devices and the publisher, so all of them are built under virtual time.
    TestClock::Scope scope{clock};
    std::shared_ptr<SyntheticCamera> camera = std::make_shared<SyntheticCamera>();
    std::shared_ptr<SyntheticMicrophone> mic = std::make_shared<SyntheticMicrophone>();
    MediaPublisher publisher;
    std::vector<MediaPacket> packets;
    QStringList errors;

    PublisherFixture() {
        camera->setMode(320, 240, 10);
        camera->setQuality(0, 80);
        QObject::connect(&publisher, &MediaPublisher::packetReady,
                         [this](MediaPacket::Kind kind, const QByteArray& body, quint32 ts) {
                             // The signal gives the body before the timestamp, while MediaPacket
                             // takes the timestamp first.
                             packets.push_back({kind, ts, body});
                         });
        QObject::connect(&publisher, &MediaPublisher::error, [this](const QString& e) { errors << e; });
    }

    // Copies the packets of one kind in the order they arrived, so an index into the result is the
    // picture's or sound packet's place in the stream.
    std::vector<MediaPacket> of(MediaPacket::Kind kind) const {
        std::vector<MediaPacket> out;
        for (const auto& p : packets)
            if (p.kind == kind)
                out.push_back(p);
        return out;
    }
    size_t count(MediaPacket::Kind kind) const { return of(kind).size(); }

    // Virtual time in steps of one picture, letting the encoder catch up after each (it drops
    // pictures when more than a few wait).
    void run(int ms, bool expectVideo = true) {
        // A step of 100 ms matches the camera's 10 pictures a second. A length that is no multiple
        // of 100 is rounded up: 250 would run 300 ms. Without a camera attached, expectVideo must
        // be false, or the wait for a picture times out. A failed assertion here returns from
        // run() only; the calling test goes on.
        for (int t = 0; t < ms; t += 100) {
            // Counted before the clock moves, so a picture delivered during the advance is not
            // missed.
            const size_t before = count(MediaPacket::Video);
            clock.advance(100);
            if (expectVideo) {
                ASSERT_TRUE(waitFor([&] { return count(MediaPacket::Video) > before; }, kCodecWaitMs))
                    << "at " << t << " ms";
            }
        }
        // Audio of the last step: the encoder counts its work done after sending the packets.
        ASSERT_TRUE(waitFor([&] { return publisher.pendingPackets() == 0; }, kCodecWaitMs));
        // Delivers the packets still queued for this thread, so the caller can count them at once.
        QCoreApplication::sendPostedEvents();
    }
};

TEST_F(PublisherFixture, SparkAndNellymoserThatFfprobeReads) {
    camera->setKeyFrameInterval(5);
    mic->setRate(22);
    publisher.attachCamera(camera);
    publisher.attachMicrophone(mic);
    EXPECT_FALSE(camera->isCapturing()) << "nothing is captured before publishing";
    publisher.start();
    EXPECT_TRUE(camera->isCapturing());
    EXPECT_TRUE(mic->isCapturing());
    run(2000);
    publisher.stop();
    EXPECT_FALSE(camera->isCapturing());
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

    const auto video = of(MediaPacket::Video);
    ASSERT_EQ(video.size(), 20u);
    for (size_t i = 0; i < video.size(); ++i) {
        SCOPED_TRACE(i);
        // The first picture comes one interval after the start: index 0 is stamped 100 and index
        // 19 is stamped 2000.
        EXPECT_EQ(video[i].timestamp, 100 * (i + 1));
        // The high four bits give the frame type, 1 for a key frame and 2 for one that builds on
        // earlier pictures; the low four give the codec. With an interval of 5, pictures 0, 5, 10
        // and 15 are key.
        EXPECT_EQ(quint8(video[i].body[0]), i % 5 == 0 ? 0x12 : 0x22)
            << "key frames at the interval, first one key";
    }
    const auto audio = of(MediaPacket::Audio);
    ASSERT_GT(audio.size(), 50u);
    for (size_t i = 0; i < audio.size(); ++i) {
        EXPECT_EQ(quint8(audio[i].body[0]), 0x6A) << "Nellymoser, 22 kHz, 16-bit mono";
        // The first byte is the audio header, so it is left out of the block count.
        EXPECT_EQ((audio[i].body.size() - 1) % 64, 0) << "whole Nellymoser blocks";
        if (i) {
            EXPECT_GE(audio[i].timestamp, audio[i - 1].timestamp);
        }
    }

    const QString path = mediatest::outputPath("published-spark-nellymoser.flv");
    ASSERT_TRUE(mediatest::writeFlv(path, packets));
    const auto v = mediatest::probeStream(path, "video");
    EXPECT_EQ(v.value("codec_name").toString(), "flv1");
    EXPECT_EQ(v.value("width").toInt(), 320);
    EXPECT_EQ(v.value("height").toInt(), 240);
    // ffprobe writes this count as a JSON string, and toInt() on a string value would give 0,
    // hence the step through toString(). Width and height are plain numbers.
    EXPECT_EQ(v.value("nb_read_frames").toString().toInt(), 20);
    const auto a = mediatest::probeStream(path, "audio");
    EXPECT_EQ(a.value("codec_name").toString(), "nellymoser");
    EXPECT_EQ(a.value("sample_rate").toString().toInt(), 22050);
    EXPECT_GT(a.value("nb_read_frames").toString().toInt(), 50);
}

TEST_F(PublisherFixture, EachMicrophoneRateInItsFormat) {
    struct Case {
        int kHz;
        quint8 header;
        const char* codec;
        int sampleRate;
    };
    // The header's high four bits are the sound format, which the metadata must repeat: 0x62 gives
    // 6, 0x52 gives 5 and 0xB2 gives 11. So 8 kHz has a Nellymoser format of its own, and 16 kHz
    // goes out as Speex.
    const Case cases[] = {{5, 0x62, "nellymoser", 5512},   {8, 0x52, "nellymoser", 8000},
                          {11, 0x66, "nellymoser", 11025}, {16, 0xB2, "speex", 16000},
                          {22, 0x6A, "nellymoser", 22050}, {44, 0x6E, "nellymoser", 44100}};
    publisher.attachMicrophone(mic);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kHz);
        packets.clear();
        mic->setRate(c.kHz);
        publisher.start();
        run(1000, false);
        publisher.stop();
        // Drained again after stopping, so that no packet of this rate lands in the next case's
        // list and fails its header check.
        ASSERT_TRUE(waitFor([&] { return publisher.pendingPackets() == 0; }, kCodecWaitMs));
        QCoreApplication::sendPostedEvents();
        const auto audio = of(MediaPacket::Audio);
        ASSERT_FALSE(audio.empty());
        for (const auto& p : audio)
            EXPECT_EQ(quint8(p.body[0]), c.header);
        // The samples of a second, less the codec's priming and the tail that fills no frame.
        EXPECT_NEAR(audio.back().timestamp, 1000, 100);
        EXPECT_EQ(publisher.metaData().value("audiocodecid").toInt(), c.header >> 4);

        const QString path = mediatest::outputPath(QStringLiteral("published-audio-%1k.flv").arg(c.kHz));
        ASSERT_TRUE(mediatest::writeFlv(path, audio));
        const auto a = mediatest::probeStream(path, "audio");
        EXPECT_EQ(a.value("codec_name").toString(), c.codec);
        EXPECT_EQ(a.value("sample_rate").toString().toInt(), c.sampleRate);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
}

TEST_F(PublisherFixture, DevicesAttachAndDetachAtAnyTime) {
    publisher.start();
    run(300, false);
    EXPECT_TRUE(packets.empty()) << "nothing attached, nothing sent";

    publisher.attachCamera(camera);
    EXPECT_TRUE(camera->isCapturing());
    run(300);
    ASSERT_EQ(count(MediaPacket::Video), 3u);
    EXPECT_EQ(quint8(of(MediaPacket::Video)[0].body[0]), 0x12)
        << "the first picture after attaching is a key frame";
    // 300 ms passed with nothing attached, and the camera's first picture comes 100 ms after that.
    EXPECT_EQ(of(MediaPacket::Video)[0].timestamp, 400u) << "timestamps count from the start";

    publisher.attachCamera(nullptr);
    EXPECT_FALSE(camera->isCapturing());
    run(300, false);
    EXPECT_EQ(count(MediaPacket::Video), 3u);

    // Another camera: its first picture is a key frame again.
    auto other = std::make_shared<SyntheticCamera>("Other", 1);
    other->setMode(160, 120, 10);
    publisher.attachCamera(other);
    // Two more pictures, at indexes 3 and 4 after the first camera's three.
    run(200);
    ASSERT_EQ(count(MediaPacket::Video), 5u);
    EXPECT_EQ(quint8(of(MediaPacket::Video)[3].body[0]), 0x12);
    EXPECT_EQ(quint8(of(MediaPacket::Video)[4].body[0]), 0x22);

    // A new run starts its timestamps at 0 with a key frame.
    publisher.stop();
    EXPECT_FALSE(other->isCapturing());
    packets.clear();
    publisher.start();
    // The camera stayed attached through the stop, so starting again is enough to get pictures.
    run(100);
    ASSERT_EQ(count(MediaPacket::Video), 1u);
    EXPECT_EQ(of(MediaPacket::Video)[0].timestamp, 100u);
    EXPECT_EQ(quint8(of(MediaPacket::Video)[0].body[0]), 0x12);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(PublisherFixture, ASilentMicrophoneSendsNothing) {
    mic->setRate(11);
    mic->setSilenceLevel(20, 300);
    publisher.attachMicrophone(mic);
    publisher.start();
    run(500, false);
    const size_t loud = count(MediaPacket::Audio);
    EXPECT_GT(loud, 10u);

    mic->setToneLevel(0.05);
    // Sound still goes out until the 300 ms time-out ends, so the count to compare with is taken
    // after this second, once the microphone is inactive.
    run(1000, false);
    EXPECT_FALSE(mic->isActive());
    const size_t afterSilence = count(MediaPacket::Audio);
    run(1000, false);
    EXPECT_EQ(count(MediaPacket::Audio), afterSilence) << "nothing while silent";

    mic->setToneLevel(0.5);
    run(500, false);
    EXPECT_GT(count(MediaPacket::Audio), afterSilence + 10);
    // The run after the silence keeps the stream's clock: its packets are stamped at their time.
    EXPECT_NEAR(of(MediaPacket::Audio).back().timestamp, 3000, 100);
}

} // namespace
