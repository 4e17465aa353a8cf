/*
 * Checks the media devices: how cameras and microphones are listed and selected, how settings are
 * limited, and when capture runs. Devices work on demand, so a test adds a QObject as consumer
 * before it expects frames or samples. The synthetic camera runs on a TestClock and gives exact
 * frame counts, while the real microphone is measured against elapsed time with some allowance.
 * The last test reads back the time that is painted into synthetic pictures.
 */
#include "MediaTestSupport.h"

#include "platform/core/TestClock.h"
#include "platform/media/FrameStamp.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/SyntheticMicrophone.h"
#include "support/Peers.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::media;

namespace {

// This machine has no camera (and no microphone unless a sound server runs), so the automatic
// provider must stand in with the synthetic ones, exactly as the forced synthetic provider does.
class Devices : public ::testing::TestWithParam<MediaDevices::Source> {};

TEST_P(Devices, ListNameAndSelectTheSyntheticStandIns) {
    MediaDevices devices(GetParam());
    // Cameras never exist here; a microphone does when the tests run beside a (null) sound server.
    ASSERT_FALSE(devices.hasRealCameras());
    const bool realMic = devices.hasRealMicrophones();
    // Only the automatic source may find a real microphone; the forced synthetic one must report
    // none.
    ASSERT_TRUE(!realMic || GetParam() == MediaDevices::Source::Automatic);

    EXPECT_EQ(devices.cameraNames(), QStringList{"Synthetic Camera"});
    if (!realMic) {
        EXPECT_EQ(devices.microphoneNames(), QStringList{"Synthetic Microphone"});
    }
    EXPECT_EQ(devices.defaultCameraName(), "Synthetic Camera");
    if (!realMic) {
        EXPECT_EQ(devices.defaultMicrophoneName(), "Synthetic Microphone");
    }

    // By default (empty), by position and by name: one object while someone holds it.
    auto byDefault = devices.defaultCamera();
    // This pointer stays held to the end of the test, and that is what lets the lookups below be
    // compared with it by identity.
    ASSERT_NE(byDefault, nullptr);
    EXPECT_EQ(byDefault->name(), "Synthetic Camera");
    EXPECT_EQ(byDefault->index(), 0);
    EXPECT_EQ(devices.camera("0"), byDefault);
    EXPECT_EQ(devices.camera("Synthetic Camera"), byDefault);
    // With one camera, "0" is the only valid position. "1" is just past the end, and "-1" is
    // neither a position nor a name.
    EXPECT_EQ(devices.camera("1"), nullptr);
    EXPECT_EQ(devices.camera("Front"), nullptr);
    EXPECT_EQ(devices.camera("-1"), nullptr);

    auto mic = devices.defaultMicrophone();
    ASSERT_NE(mic, nullptr);
    if (realMic) {
        // The real ones take the synthetic one's place, by name and by position.
        EXPECT_FALSE(devices.microphoneNames().contains("Synthetic Microphone"));
        EXPECT_EQ(mic->name(), devices.defaultMicrophoneName());
        // value(0) gives an empty string for an empty list, where indexing would assert.
        EXPECT_EQ(devices.microphone(devices.microphoneNames().value(0)), devices.microphone("0"));
        EXPECT_EQ(devices.microphone("Synthetic Microphone"), nullptr);
    } else {
        EXPECT_EQ(mic->name(), "Synthetic Microphone");
        EXPECT_EQ(devices.microphone("0"), mic);
        EXPECT_EQ(devices.microphone("Synthetic Microphone"), mic);
    }
    EXPECT_EQ(devices.microphone("USB Headset"), nullptr);

    // Installed as the camera provider, the positions serve the camera cycling of the app.
    CameraProvider::setInstance(&devices);
    EXPECT_EQ(CameraProvider::instance().cameraNames().size(), 1);
    EXPECT_EQ(CameraProvider::instance().camera("0"), byDefault);
    // The provider refers to the local devices object, so it must be reset before that object
    // goes.
    CameraProvider::setInstance(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sources, Devices,
                         ::testing::Values(MediaDevices::Source::Automatic,
                                           MediaDevices::Source::SyntheticOnly),
                         [](const auto& info) {
                             // These become parts of the test names, so they must be unique and
                             // hold no spaces or dashes.
                             return info.param == MediaDevices::Source::Automatic ? "Automatic"
                                                                                  : "SyntheticOnly";
                         });

// Runs where a real microphone exists (a desktop, or the monitor of a dummy PulseAudio sink).
TEST(RealMicrophone, CapturesSixteenBitMonoAtItsRate) {
    MediaDevices devices;
    HALVEX_REQUIRE_PEER(devices.hasRealMicrophones(),
                        "a microphone (scripts/test starts a null PulseAudio source)");
    auto mic = devices.defaultMicrophone();
    ASSERT_NE(mic, nullptr);
    EXPECT_EQ(mic->name(), devices.defaultMicrophoneName());
    mic->setRate(11);
    mic->setSilenceLevel(0);
    qint64 samples = 0;
    // Serves both as the consumer and as the context of the connection. It is declared after
    // samples, so the connection ends before the counter goes.
    QObject user;
    QObject::connect(mic.get(), &Microphone::samplesCaptured, &user,
                     [&](const QByteArray& pcm, int rate, qint64) {
                         // A rate of 11 stands for 11025 samples a second, not 11000.
                         EXPECT_EQ(rate, 11025);
                         // Each sample takes two bytes.
                         samples += pcm.size() / 2;
                     });
    mic->addConsumer(&user);
    QElapsedTimer t;
    t.start();
    // 11025 / 4 is 2756 samples, about a quarter of a second of sound; the three seconds only
    // limit the wait.
    EXPECT_TRUE(mediatest::waitFor([&] { return samples > 11025 / 4; }, 3000));
    // The extra 500 ms leave room for sound that arrives in blocks. After 300 ms, for example, up
    // to 11025 * 800 / 1000 = 8820 samples are allowed.
    EXPECT_LT(samples, 11025 * (t.elapsed() + 500) / 1000) << "no faster than its rate";
    EXPECT_TRUE(mic->isActive());
    mic->removeConsumer(&user);
}

TEST(Camera, ModeAndQualityAreKeptWithinWhatEncodersTake) {
    SyntheticCamera camera;
    EXPECT_EQ(camera.width(), 160);
    EXPECT_EQ(camera.height(), 120);
    EXPECT_EQ(camera.fps(), 15);
    EXPECT_EQ(camera.bandwidth(), 16384);
    EXPECT_EQ(camera.quality(), 0);

    QSignalSpy modes(&camera, &Camera::modeChanged);
    // Odd sides go down to the next even number, so 321 x 241 becomes 320 x 240. Asking for 320 x
    // 240 afterwards is therefore no change and emits nothing.
    camera.setMode(321, 241, 11);
    EXPECT_EQ(camera.width(), 320);
    EXPECT_EQ(camera.height(), 240);
    EXPECT_EQ(camera.fps(), 11);
    camera.setMode(320, 240, 11);
    EXPECT_EQ(modes.count(), 1) << "an unchanged mode is no change";
    // Sides out of range go to the nearest limit. NaN compares false with every number, so limits
    // alone can't catch it, and the frame rate falls back to its default.
    camera.setMode(0, 100000, std::nan(""));
    EXPECT_EQ(camera.width(), Camera::kMinSide);
    EXPECT_EQ(camera.height(), Camera::kMaxSide);
    EXPECT_EQ(camera.fps(), Camera::kDefaultFps);

    // Both values are limited separately: -5 is raised to 0 and 140 lowered to 100.
    camera.setQuality(-5, 140);
    EXPECT_EQ(camera.bandwidth(), 0);
    EXPECT_EQ(camera.quality(), 100);
}

TEST(SyntheticCamera, CapturesAtItsRateOnlyWhileUsed) {
    TestClock clock;
    TestClock::Scope scope(clock);
    SyntheticCamera camera;
    camera.setMode(320, 240, 10);
    QSignalSpy frames(&camera, &Camera::frameCaptured);

    clock.advance(1000);
    EXPECT_EQ(frames.count(), 0) << "nobody uses it";
    // An idle camera holds no timer at all, rather than one whose frames are dropped.
    EXPECT_EQ(clock.activeTimers(), 0);

    {
        // Never removed by hand: its destruction at the end of the block has to stop the capture.
        QObject user;
        camera.addConsumer(&user);
        EXPECT_TRUE(camera.isCapturing());
        clock.advance(1000);
        EXPECT_EQ(frames.count(), 10);
        // A new rate takes effect while capturing: 10 frames in the first second and 5 in the next
        // make 15.
        camera.setMode(320, 240, 5);
        clock.advance(1000);
        EXPECT_EQ(frames.count(), 15);
    } // the user goes away: capture stops
    EXPECT_FALSE(camera.isCapturing());
    clock.advance(1000);
    EXPECT_EQ(frames.count(), 15);

    const auto frame = frames.at(0).at(0).value<QVideoFrame>();
    EXPECT_EQ(frame.size(), QSize(320, 240));
    // The signal's second argument is the capture time in milliseconds, and at 10 frames a second
    // neighbours lie 1000 / 10 = 100 apart.
    EXPECT_EQ(frames.at(1).at(1).toLongLong() - frames.at(0).at(1).toLongLong(), 100);
}

TEST(FrameStamp, TimeReadsBackFromPaintedPicturesOfAnySize) {
    for (const QSize size : {QSize(160, 120), QSize(320, 240), QSize(640, 480), QSize(1280, 720)}) {
        SCOPED_TRACE(size.width());
        const qint64 ms = 1'700'000'123'456;
        const QVideoFrame frame = SyntheticCamera::paintFrame(size, 42, ms, "t");
        EXPECT_EQ(FrameStamp::read(frame), ms);
        // Mapping changes the frame object, so it needs a copy that is not const.
        QVideoFrame mapped = frame;
        ASSERT_TRUE(mapped.map(QVideoFrame::ReadOnly));
        // This image only wraps the mapped memory, with the frame's own line length, and is valid
        // until unmap(). copy() below makes one that owns its pixels.
        const QImage image(mapped.bits(0), size.width(), size.height(), mapped.bytesPerLine(0),
                           QImage::Format_RGB32);
        EXPECT_EQ(FrameStamp::read(image.copy()), ms);
        mapped.unmap();
    }
    QImage blank(320, 240, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(FrameStamp::read(blank), std::nullopt) << "the check rejects a picture without a stamp";
}

} // namespace
