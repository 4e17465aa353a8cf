/*
 * Checks how a video load gets from a bandwidth measurement to a stream name. In the loader tests
 * load() starts a check against the fake environment, answer() sends the result through env.inApi,
 * and the test clock supplies the time that passes when no answer comes. The chosen bitrate
 * belongs to one loader and ends up in its stream name, while the level in bars is static and
 * outlives it. The bitrate table, the metadata copy and the seek decision are tested directly,
 * without the fixture.
 */
#include "ui/assets/VideoController.h"
#include "AssetFixture.h"
#include "platform/core/TestClock.h"
#include "roomapi/events/BandwidthEvent.h"
#include "ui/assets/NetStreamDim.h"
#include "ui/assets/VideoAssetPopup.h"

#include <gtest/gtest.h>

using assettest::FakeEnvironment;
using platform::amf::Value;
using ui::assets::NetStreamDim;
using ui::assets::VideoAssetPopup;
using ui::assets::VideoController;
using Stage = VideoController::Stage;

namespace {

struct BitrateCase {
    int bandwidth;
    bool phone;
    int bitrate;
    int bars;
};

TEST(VideoBitrate, FirstMatchingRowWins) {
    // The values sit on both sides of each step: 383 still gives 112, 384 gives 256. A phone stays
    // at 384 kbps with 3 bars from 512 upwards, where another device gets 2 bars at 512 and climbs
    // on to 1440 kbps at 1696.
    const BitrateCase cases[] = {
        {0, false, 112, 1},    {383, false, 112, 1},   {384, false, 256, 1},     {511, true, 256, 1},
        {512, true, 384, 3},   {512, false, 384, 2},   {767, false, 384, 2},     {768, false, 512, 3},
        {1439, false, 512, 3}, {1440, false, 768, 4},  {1695, false, 768, 4},    {1696, false, 1440, 5},
        {1696, true, 384, 3},  {100000, true, 384, 3}, {100000, false, 1440, 5},
    };
    for (const BitrateCase& c : cases) {
        EXPECT_EQ(VideoController::getVideoBitrate(c.bandwidth, c.phone),
                  (VideoController::Choice{c.bitrate, c.bars}))
            << c.bandwidth << (c.phone ? " phone" : "");
    }
}

class VideoLoad : public ::testing::Test {
protected:
    // The level in bars is static, so without the reset one test's level would show up in the
    // next.
    void SetUp() override { VideoController::resetForTests(); }
    // Delivers the result at once to whoever listens on inApi, so a test can check the loader on
    // the next line.
    void answer(int bandwidth) {
        roomapi::BandwidthEvent e(roomapi::BandwidthEvent::DONE, bandwidth);
        env.inApi.dispatchEvent(e);
    }
    platform::TestClock clock;
    // Declared ahead of env, so the scope is entered before the environment is built and left
    // after it is destroyed.
    platform::TestClock::Scope scope{clock};
    FakeEnvironment env;
};

struct ResultCase {
    const char* name;
    // Sent one after the other; a second one matters only when the first makes the loader check
    // again.
    std::vector<int> results;
    bool phone;
    int bitrate;
    int bars; // 4: left as it was
    int checks;
};

TEST_F(VideoLoad, BandwidthResultsPickTheFileAndTheBars) {
    const ResultCase cases[] = {
        {"fast desktop", {1700}, false, 1440, 5, 1},
        {"fast phone", {1700}, true, 384, 3, 1},
        {"0 then 0 plays the default", {0, 0}, false, 256, 4, 2},
        {"0 then 700 on a tablet", {0, 700}, false, 384, 2, 2},
        {"negative is not retried", {-5}, false, 256, 4, 1},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier loader must not count as a phone: 1500 would then give 384 kbps and 3 bars
        // instead of the 4 bars asserted below.
        env.phone = false;
        // Another loader's earlier choice sets the level that a non-choice leaves.
        VideoController before(env);
        before.load(QStringLiteral("other_"));
        answer(1500); // 768 kbps, 4 bars
        ASSERT_EQ(VideoController::bandWidthBars(), 4);
        before.close();
        env.phone = c.phone;
        // The earlier loader has used a check of its own, which must not count towards this row.
        env.bandwidthChecks = 0;

        VideoController loader(env);
        loader.load(QStringLiteral("clip_"));
        // A first 0 starts a second check: 0 then 700 ends in the 512 to 767 step with 384 kbps
        // and 2 bars. A second 0 is final and gives 256 kbps, as -5 does at once, and both leave
        // the 4 bars alone.
        for (int r : c.results)
            answer(r);
        EXPECT_EQ(loader.bitrate(), c.bitrate);
        EXPECT_EQ(loader.streamName(), QStringLiteral("clip_%1K").arg(c.bitrate));
        EXPECT_EQ(VideoController::bandWidthBars(), c.bars);
        EXPECT_EQ(env.bandwidthChecks, c.checks);
        EXPECT_EQ(loader.stage(), Stage::Connecting);
        EXPECT_NE(loader.connection(), nullptr);
        EXPECT_EQ(env.inApi.listenerCount(roomapi::BandwidthEvent::DONE), 0) << "stops listening";
    }
}

TEST_F(VideoLoad, AnUnansweredCheckTimesOutToTheLowestBitrate) {
    VideoController loader(env);
    loader.load(QStringLiteral("clip_"));
    clock.advance(VideoController::kBandwidthCheckTimeoutMs - 1);
    EXPECT_EQ(loader.stage(), Stage::CheckingBandwidth);
    clock.advance(1);
    EXPECT_EQ(loader.stage(), Stage::Connecting);
    EXPECT_EQ(loader.streamName(), QStringLiteral("clip_112K"));
    // The table pairs 112 kbps with 1 bar, but a timeout takes over the bitrate only.
    EXPECT_EQ(VideoController::bandWidthBars(), 0) << "no measurement, no level";
    answer(1700); // a late answer changes nothing
    EXPECT_EQ(loader.bitrate(), 112);

    // A retry after 0 has its own time.
    VideoController retried(env);
    retried.load(QStringLiteral("clip_"));
    // The 0 arrives 100 ms before the first check would expire. If the retry kept the old timer,
    // it would end after those 100 ms and not after a full timeout.
    clock.advance(VideoController::kBandwidthCheckTimeoutMs - 100);
    answer(0);
    clock.advance(VideoController::kBandwidthCheckTimeoutMs - 1);
    EXPECT_EQ(retried.stage(), Stage::CheckingBandwidth);
    clock.advance(1);
    EXPECT_EQ(retried.bitrate(), 112);
}

TEST_F(VideoLoad, WaitingLoadersShareOneResult) {
    VideoController a(env), b(env);
    a.load(QStringLiteral("a_"));
    b.load(QStringLiteral("b_"));
    // One event has to reach both loaders, although a loader stops listening as soon as it has its
    // result. 800 lies in the 768 to 1439 step, hence 512.
    answer(800);
    EXPECT_EQ(a.streamName(), QStringLiteral("a_512K"));
    EXPECT_EQ(b.streamName(), QStringLiteral("b_512K"));
}

TEST_F(VideoLoad, StoppedBeforeTheResultNeverConnects) {
    VideoController loader(env);
    loader.load(QStringLiteral("clip_"));
    // Stopping must drop the listener and the timer together; either one left behind would still
    // move the loader on to connecting.
    loader.stop();
    answer(1700);
    clock.advance(VideoController::kBandwidthCheckTimeoutMs * 2);
    EXPECT_EQ(loader.stage(), Stage::Stopped);
    EXPECT_EQ(loader.connection(), nullptr);
    EXPECT_EQ(loader.bitrate(), 0);
    EXPECT_EQ(env.inApi.listenerCount(roomapi::BandwidthEvent::DONE), 0);
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(VideoLoad, ALoadWithoutServerOrFileGoesNoFurther) {
    struct Case {
        QString url, file, error;
    } cases[] = {
        {{},
         QStringLiteral("clip_"),
         QStringLiteral("_controller.session._Settings.VideoAssetsUrl is empty or does not exist!")},
        {env.url, {}, QStringLiteral("'fileName' is empty or does not exist!")},
    };
    for (const Case& c : cases) {
        // The second row copied env.url when the array was built, so it still holds the working
        // address after the first row has emptied it here.
        env.url = c.url;
        env.bandwidthChecks = 0;
        VideoController loader(env);
        EXPECT_NE(loader.load(c.file), nullptr) << "the surface comes back all the same";
        EXPECT_EQ(loader.stage(), Stage::Failed);
        EXPECT_EQ(loader.errorText(), c.error);
        EXPECT_EQ(env.bandwidthChecks, 0);
    }
}

TEST(NetStreamDimTest, CopiesTheMetadataAndIgnoresWhatIsNotANumber) {
    NetStreamDim dim;
    int notified = 0;
    dim.addEventListener(NetStreamDim::META_DATA, platform::ListenerKey{&notified, "n"},
                         [&notified](platform::Event&) { ++notified; });
    dim.invoke(QStringLiteral("onMetaData"),
               {Value::object({{"duration", 12.5}, {"width", 640}, {"height", 360}, {"framerate", 25}})});
    EXPECT_EQ(dim.duration(), 12.5);
    EXPECT_EQ(dim.width(), 640);
    EXPECT_EQ(dim.height(), 360);
    EXPECT_EQ(dim.frameRate(), 25);
    // Values from the first call must not survive a bad second one: the width goes from 640 to 0.
    // The numbers -3 and 1e12 are turned down too, so the range counts as well as the type.
    dim.invoke(QStringLiteral("onMetaData"),
               {Value::object(
                   {{"duration", std::nan("")}, {"width", "wide"}, {"height", -3}, {"framerate", 1e12}})});
    EXPECT_EQ(dim.duration(), 0);
    EXPECT_EQ(dim.width(), 0);
    EXPECT_EQ(dim.height(), 0);
    EXPECT_EQ(dim.frameRate(), 0);
    // Listeners are told even when the call carries nothing, which makes the third notification.
    dim.invoke(QStringLiteral("onMetaData"), {}); // no argument at all
    EXPECT_EQ(notified, 3);
}

TEST(VideoSeekRule, JoinsTheRoomWhereItIs) {
    struct Case {
        double offset;
        bool keyFrameLoaded;
        bool seeks;
    } cases[] = {
        {4.0, false, true},          {3.9, false, false}, {0.5, true, true},
        {std::nan(""), true, false}, {-2, true, false},   {0, true, false},
    };
    // Without a key frame the offset must reach the limit of 4, so 4.0 seeks and 3.9 does not.
    // With one loaded 0.5 is enough, but zero, negative and NaN offsets still do not seek.
    for (const Case& c : cases)
        EXPECT_EQ(VideoAssetPopup::shouldSeek(c.offset, c.keyFrameLoaded, 4), c.seeks)
            << c.offset << " keyframe " << c.keyFrameLoaded;
}

} // namespace
