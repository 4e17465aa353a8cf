/*
 * Drives a SpeakerStage through the test controller and the room's Speaker rows, and checks what
 * it shows, how it sizes the pictures and what it sends. Rows fed into the room decide whether the
 * stage shows another speaker's stream, the user's own preview or the empty picture. While the
 * user publishes, the preview's layout is described to the server in onVideoInfo messages, which
 * the tests read back from the scripted server. Time moves on only through the virtual clock, so
 * message counts are exact.
 */
#include "RoomViewFixture.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/PublishingServices.h"
#include "roomapi/api/QueueNetStream.h"
#include "ui/room/SpeakerStage.h"

#include <QVideoSink>

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::removeRow;
using roomtest::updateRow;
using ui::room::SpeakerStage;
using View = ui::room::SpeakerStage::View;

namespace {

class SpeakerStageTest : public RoomViewTest {
protected:
    // Runs before the base class takes down its members. Device and platform answers are
    // process-wide, so a phone set by one test would otherwise shape the layouts of the next.
    ~SpeakerStageTest() override {
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }
    void runOn(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }
    void setSpeaker(int id, const char* field, const Value& value) {
        entry.feed(updateRow(QStringLiteral("Speaker"), id, QString::fromLatin1(field), value));
    }
    // The user (member 10) becomes the current speaker, Bob moves behind.
    void userSpeaks(int timeRemaining) {
        // Bob leaves position 0 before the new row claims it, so at no moment do two speakers hold
        // the same place at the front.
        setSpeaker(1, "SpeakerPosition", 1);
        entry.feed(addRow(QStringLiteral("Speaker"), Value::object({{"ID", 7},
                                                                    {"SpeakersQueueID", 1},
                                                                    {"RoomMemberID", 10},
                                                                    {"SpeakerPosition", 0},
                                                                    {"TimeRemaining", timeRemaining}})));
    }
    // Counts all onVideoInfo messages since the connection was made, not those since the last
    // call. Tests therefore compare running totals or take a count beforehand.
    int videoInfos() const {
        int n = 0;
        for (const auto& m : entry.server.dataMessages())
            n += m.name == QLatin1String("onVideoInfo") ? 1 : 0;
        return n;
    }
    // Sends the command from the server's side, as RunCommand with a Type field, and pumps so that
    // its effects are there when this returns.
    void publishCommand(const char* type) {
        entry.server.call(QStringLiteral("RunCommand"), {Value::object({{"Type", type}})});
        pump();
    }
};

} // namespace

TEST_F(SpeakerStageTest, TimeLeftText) {
    // Minutes are not padded but seconds are: 65 gives 1 minute and 5 seconds, "1:05". A negative
    // rest is shown as zero. A timeRemaining of -1 wins over any seconds left, so 30 seconds still
    // read "No limit".
    struct Case {
        int secondsLeft, timeRemaining;
        const char* expected;
    } const cases[] = {{65, 60, "1:05 left"}, {600, 600, "10:00 left"}, {9, 60, "0:09 left"},
                       {0, 60, "0:00 left"},  {-4, 60, "0:00 left"},    {30, -1, "No limit"}};
    for (const Case& c : cases)
        EXPECT_EQ(SpeakerStage::timeLeftText(c.secondsLeft, c.timeRemaining), c.expected)
            << c.secondsLeft << " " << c.timeRemaining;
}

TEST_F(SpeakerStageTest, ShowsTheCurrentSpeakerOrTheNoSpeakerPicture) {
    enter();
    SpeakerStage stage;
    stage.setController(&controller);
    EXPECT_EQ(stage.view(), View::Stream);
    EXPECT_EQ(stage.speakerName(), "Bob");
    EXPECT_NE(stage.playStream(), nullptr);
    EXPECT_FALSE(controller.broadcasting());
    // The text counts LocalTimeRemaining, while TimeRemaining decides whether there is a limit at
    // all. That is why the next update turns the same 65 seconds into "No limit".
    setSpeaker(1, "LocalTimeRemaining", 65);
    EXPECT_EQ(stage.timeText(), "1:05 left");
    setSpeaker(1, "TimeRemaining", -1);
    EXPECT_EQ(stage.timeText(), "No limit");

    stage.setNextSpeaker("Cid");
    EXPECT_EQ(stage.nextSpeakerText(), "Next: Cid");
    stage.setNextSpeaker("");
    EXPECT_EQ(stage.nextSpeakerText(), "");

    // Both Speaker rows have to go. With Bob's row alone removed, row 2 would still be in the
    // queue.
    entry.feed(removeRow(QStringLiteral("Speaker"), 1));
    entry.feed(removeRow(QStringLiteral("Speaker"), 2));
    EXPECT_EQ(stage.view(), View::NoSpeaker);
    EXPECT_EQ(stage.speakerName(), "<currentSpeakerViewTitle>");
    EXPECT_EQ(stage.timeText(), "");
}

TEST_F(SpeakerStageTest, TheSpeakingUserSeesThePreviewAndSendsItsDescriptionEverySecond) {
    enter();
    SpeakerStage stage;
    stage.setController(&controller);
    userSpeaks(-1); // no time limit: the speaker clock does not tick
    EXPECT_TRUE(controller.broadcasting());
    EXPECT_EQ(stage.view(), View::Preview);
    stage.layoutPreview(640, 360, 1280, 800);
    EXPECT_EQ(videoInfos(), 0) << "nothing before publishing";

    publishCommand("Publish");
    EXPECT_EQ(videoInfos(), 1) << "on entering Publishing";
    // Advanced one interval at a time, each adding one message to the one sent on publishing: 1 +
    // 1 + 1 = 3.
    clock.advance(SpeakerStage::METADATA_INTERVAL_MS);
    clock.advance(SpeakerStage::METADATA_INTERVAL_MS);
    EXPECT_EQ(videoInfos(), 3);
    const auto& last = entry.server.dataMessages().back();
    ASSERT_EQ(last.args.size(), 1);
    // The height comes from the width at 4:3, 640 x 3 / 4 = 480, and not from the parent's height
    // of 360 or the 1280 x 800 screen.
    EXPECT_EQ(last.args[0]["w"].toInt(), 640);
    EXPECT_EQ(last.args[0]["h"].toInt(), 480);

    // A limited speaker's ticking clock does not add messages: still one a second.
    setSpeaker(7, "TimeRemaining", 120);
    setSpeaker(7, "LocalTimeRemaining", 119);
    clock.advance(SpeakerStage::METADATA_INTERVAL_MS);
    EXPECT_EQ(videoInfos(), 4);

    // The turn ends: the stage shows Bob's stream again and the messages stop.
    entry.feed(removeRow(QStringLiteral("Speaker"), 7));
    // Bob's position is not set back to 0, yet the stage must return to the stream as soon as the
    // user's row is gone.
    EXPECT_FALSE(controller.broadcasting());
    EXPECT_EQ(stage.view(), View::Stream);
    EXPECT_FALSE(stage.streamSizing()->isInitialized());
    // A timer left running would add five messages here, so the unchanged total of 4 proves that
    // it stopped.
    clock.advance(5 * SpeakerStage::METADATA_INTERVAL_MS);
    EXPECT_EQ(videoInfos(), 4);
}

TEST_F(SpeakerStageTest, PreviewLayoutByPlatformAndOrientation) {
    // Width and height are those before rotation. In portrait a 225 x 400 picture turned by 90
    // degrees about its top left corner would lie left of the parent; x = 400 moves it back in,
    // where it covers 400 x 225. parentExtent names the output entry that must equal the picture's
    // own width: the parent's width when upright, its height when turned.
    struct Case {
        const char* what;
        platform::DeviceInfo device;
        bool portrait;
        int width, height, rotation, x, y;
        const char* parentExtent;
    };
    // Parent 400 x 300; the phones' stage is 750 x 1334 / 1080 x 1920 (aspect 0.5622 / 0.5625).
    const Case cases[] = {
        {"desktop landscape", platform::devices::linuxDesktop(), false, 400, 300, 0, 0, 0, "parentWidth"},
        {"desktop in a tall window", platform::devices::linuxDesktop(), true, 400, 300, 0, 0, 0,
         "parentWidth"},
        {"iOS portrait", platform::devices::iosPhone(), true, 225, 400, 90, 400, 0, "parentHeight"},
        {"Android portrait, default camera", platform::devices::androidPhone(), true, 225, 400, 90, 400, 0,
         "parentHeight"},
        {"Android landscape", platform::devices::androidPhone(), false, 400, 225, 0, 0, 0, "parentWidth"},
    };
    enter();
    SpeakerStage stage;
    stage.setController(&controller);
    // One stage serves all cases, so each layout must fully replace the one before, including a
    // rotation and offset left by a portrait case. The tall desktop window shows that the portrait
    // flag alone does not turn the picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runOn(c.device);
        controller.setPortrait(c.portrait);
        const QVariantMap out = stage.layoutPreview(400, 300, c.device.screenWidth, c.device.screenHeight);
        EXPECT_EQ(out["width"].toInt(), c.width);
        EXPECT_EQ(out["height"].toInt(), c.height);
        EXPECT_EQ(out["rotation"].toInt(), c.rotation);
        EXPECT_EQ(out["x"].toInt(), c.x);
        EXPECT_EQ(out["y"].toInt(), c.y);
        EXPECT_EQ(out[c.parentExtent].toInt(), c.width);
        ASSERT_NE(stage.previewSizing(), nullptr);
        EXPECT_GT(stage.previewSizing()->createMetaDataObject()["h"].toInt(), 0);
    }
}

TEST_F(SpeakerStageTest, ExitLeavesTheQueueOnlyWhenInIt) {
    enter();
    SpeakerStage stage;
    stage.setController(&controller);
    stage.exit();
    // The pump comes before the check, so a call that was merely waiting to go out would be seen.
    pump();
    EXPECT_TRUE(entry.server.callsNamed(QStringLiteral("RemoveRoomMemberFromQueue")).isEmpty());
    userSpeaks(60);
    stage.exit();
    pump();
    ASSERT_EQ(entry.server.callsNamed(QStringLiteral("RemoveRoomMemberFromQueue")).size(), 1);
    // The arguments are the user's member ID and the ID of the queue, 10 and 1, as in the row that
    // userSpeaks adds.
    EXPECT_EQ(entry.server.callsNamed(QStringLiteral("RemoveRoomMemberFromQueue"))[0].args,
              (QList<Value>{10, 1}));
}

TEST_F(SpeakerStageTest, ThePlayedStreamsVideoInfoReachesTheStageWhileItShowsIt) {
    enter();
    auto* played =
        qobject_cast<roomapi::QueueNetStream*>(entry.api->Room()->DefaultSpeakersQueue()->PlayStream());
    ASSERT_NE(played, nullptr);
    ASSERT_NE(played->netStream(), nullptr);
    {
        // The inner block ends the stage's life while the stream lives on. Without handing the
        // client back, the stream would be left pointing at a sizing object that is gone.
        SpeakerStage stage;
        stage.setController(&controller);
        EXPECT_EQ(played->netStream()->client(), stage.streamSizing());
    }
    // The room API's own receiver is back once the stage is gone.
    EXPECT_EQ(played->netStream()->client(), played->receiver());
}

TEST_F(SpeakerStageTest, TheUsersCameraShowsOnThePreviewOnlyWhileTheUserSpeaks) {
    enter();
    platform::media::SyntheticCamera camera;
    entry.api->PublishingSvcs()->setCam(&camera);
    QVideoSink sink;
    SpeakerStage stage;
    stage.setController(&controller);
    stage.setPreviewSink(&sink);
    EXPECT_EQ(stage.camera(), &camera);
    EXPECT_FALSE(camera.isCapturing()) << "Bob speaks: no preview";

    userSpeaks(60);
    ASSERT_EQ(stage.view(), View::Preview);
    EXPECT_TRUE(camera.isCapturing());
    // The preview's layout is the capture mode, at the preview's rate and quality.
    stage.layoutPreview(640, 360, 1280, 800);
    EXPECT_EQ(camera.width(), 640);
    EXPECT_EQ(camera.height(), 480);
    EXPECT_EQ(camera.fps(), SpeakerStage::PREVIEW_FPS);
    EXPECT_EQ(camera.bandwidth(), 0);
    EXPECT_EQ(camera.quality(), SpeakerStage::PREVIEW_QUALITY);
    EXPECT_EQ(stage.previewLayout()["areaWidth"].toInt(), 640);
    EXPECT_EQ(stage.previewLayout()["areaHeight"].toInt(), 480);
    // One virtual second is enough for the camera to deliver a frame, and the frame has the
    // capture size, not that of the 640 x 360 area.
    clock.advance(1000);
    EXPECT_TRUE(sink.videoFrame().isValid());
    EXPECT_EQ(sink.videoFrame().size(), QSize(640, 480));

    // A switch of camera moves the preview to the new one.
    platform::media::SyntheticCamera other(QStringLiteral("Other"), 1);
    // No new layout is asked for: changing the camera is enough to release the old one and start
    // the other.
    entry.api->PublishingSvcs()->setCam(&other);
    EXPECT_FALSE(camera.isCapturing());
    EXPECT_TRUE(other.isCapturing());

    entry.feed(removeRow(QStringLiteral("Speaker"), 7));
    EXPECT_EQ(stage.view(), View::Stream);
    EXPECT_FALSE(other.isCapturing());
    // The publishing services belong to the fixture and outlive both local cameras, so the pointer
    // is cleared before they go. The cast gives the bare null the camera type.
    entry.api->PublishingSvcs()->setCam(static_cast<platform::media::Camera*>(nullptr));
}

TEST_F(SpeakerStageTest, ThePlayedStreamIsFittedIntoItsArea) {
    struct Case {
        const char* what;
        Value info;
        QSizeF area;
        double parentWidth, parentHeight, videoWidth, videoHeight;
        int rotation, x, y;
    };
    // The picture is scaled to the area's width unless it then becomes too high; in that case the
    // height decides. For 640 x 480 in 800 x 900 that is 800 x 600. A portrait picture is measured
    // lying down: 180 x 320 counts as 320 x 180, so an area of 320 x 480 gives a parent of 320 x
    // 180. The offset depends on the turn: 90 degrees needs x = 320, 270 degrees needs y = 180.
    const auto info = [](int w, int h, int o, int p, int c) {
        return Value::object({{"h", h}, {"w", w}, {"o", o}, {"p", p}, {"c", c}});
    };
    const Case cases[] = {
        {"landscape picture in a wide area",
         info(640, 480, 0, 2, 1),
         {800, 900},
         800,
         600,
         800,
         600,
         0,
         0,
         0},
        // 640 x 480 in 640 x 360 would be cut off: fitted to 480 x 360.
        {"landscape picture in a low area", info(640, 480, 0, 2, 1), {640, 360}, 480, 360, 480, 360, 0, 0, 0},
        {"iOS portrait in a low area", info(180, 320, 1, 0, 0), {640, 180}, 320, 180, 180, 320, 90, 320, 0},
        {"Android other camera", info(180, 320, 1, 1, 0), {320, 480}, 320, 180, 180, 320, 270, 0, 180},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new stage for each case, so no video info or area from the previous picture takes part
        // in the sizes.
        SpeakerStage stage;
        stage.setController(&controller);
        stage.setStreamArea(c.area);
        stage.streamSizing()->onVideoInfo(c.info);
        const ui::room::NetStreamSizeInfo& s = *stage.streamSizing();
        EXPECT_EQ(s.targetParentWidth(), c.parentWidth);
        EXPECT_EQ(s.targetParentHeight(), c.parentHeight);
        EXPECT_EQ(s.targetVideoWidth(), c.videoWidth);
        EXPECT_EQ(s.targetVideoHeight(), c.videoHeight);
        EXPECT_EQ(s.targetRotation(), c.rotation);
        EXPECT_EQ(s.targetX(), c.x);
        EXPECT_EQ(s.targetY(), c.y);
        // A new area lays it out again.
        stage.setStreamArea(c.area * 2);
        // The video info is not sent again: the sizing object keeps it and works out the sizes
        // anew from the area alone.
        EXPECT_EQ(s.targetParentWidth(), 2 * c.parentWidth);
    }
}

TEST_F(SpeakerStageTest, ATurnWhileTheUserSpeaksSendsTheNewOrientationAndSizes) {
    runOn(platform::devices::iosPhone());
    enter();
    SpeakerStage stage;
    // As the box does: every request lays the preview out in its 400 x 300 parent.
    QObject::connect(&stage, &SpeakerStage::previewLayoutRequested, &stage,
                     [&] { stage.layoutPreview(400, 300, 750, 1334); });
    // The layout handler is connected before the controller is set, so a request made during
    // setController or later finds its receiver.
    stage.setController(&controller);
    userSpeaks(-1);
    publishCommand("Publish");
    ASSERT_GE(videoInfos(), 1);
    EXPECT_EQ(entry.server.dataMessages().back().args[0]["o"].toInt(), 0);
    EXPECT_EQ(entry.server.dataMessages().back().args[0]["w"].toInt(), 400);

    // The messages sent up to now are not counted exactly, since layouts may add some; from here
    // just the difference matters.
    const int before = videoInfos();
    controller.setPortrait(true);
    ASSERT_EQ(videoInfos(), before + 1) << "at once, not at the next tick";
    const Value& info = entry.server.dataMessages().back().args[0];
    EXPECT_EQ(info["o"].toInt(), 1);
    // In portrait the width is 400 x 750 / 1334 = 224.9. The message carries 224, cut down rather
    // than rounded, while the layout test above reads 225 for the same sizes.
    EXPECT_EQ(info["w"].toInt(), 224);
    EXPECT_EQ(info["h"].toInt(), 400);
    EXPECT_EQ(info["p"].toInt(), foundation::util::PlatformUtils::IOS);
}
