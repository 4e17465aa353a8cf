#include "RoomClients.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/media/Camera.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/PublishingServices.h"
#include "roomapi/api/QueueNetStream.h"
#include "ui/room/SpeakerStage.h"

#include <QVideoSink>
#include <cmath>
#include <gtest/gtest.h>

using roomclients::Client;
using testsupport::runFor;
using testsupport::waitFor;
using ui::room::SpeakerStage;

namespace {

// A's camera through the stand-in to B's speaker stage: the stages of both members as the speaker
// box drives them (A's preview laid out in a box of kBox, B's stream in an area of kArea), and B's
// video surface counting the pictures it is given.
class SpeakerVideoTest : public roomclients::RoomClientsTest {
protected:
    static constexpr QSize kBox{400, 300};
    static constexpr QSizeF kArea{640, 480};

    ~SpeakerVideoTest() override {
        stageA.reset();
        stageB.reset();
        a.reset();
        b.reset();
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }
    void runOn(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
        screen = QSize(device.screenWidth, device.screenHeight);
    }
    // Both members in the room (B a moderator), each with its stage.
    void enter() {
        a->joinAnonymous(QStringLiteral("Ann"));
        b->joinWithTicket(QStringLiteral("moderator-ticket"));
        ASSERT_TRUE(a->ready());
        ASSERT_TRUE(b->ready());
        // The box lays the preview out whenever the stage asks.
        QObject::connect(stageA.get(), &SpeakerStage::previewLayoutRequested, stageA.get(), [this] {
            stageA->layoutPreview(kBox.width(), kBox.height(), screen.width(), screen.height());
        });
        stageA->setController(&a->controller);
        watch(*stageB, b->controller, sinkB, framesB);
    }
    void watch(SpeakerStage& stage, QObject& controller, QVideoSink& sink, int& frames) {
        stage.setController(&controller);
        stage.setVideoSink(&sink);
        stage.setStreamArea(kArea);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&frames] { ++frames; });
    }
    // A becomes the first speaker of the default queue, put there by the moderator B.
    void aSpeaks(int seconds) {
        b->api().OutAPI()->EnterSpeakersQueue(a->api().RoomMemberID(), a->room().DefaultSpeakersQueue()->ID(),
                                              -1, seconds);
        ASSERT_TRUE(waitFor([&] { return a->api().PublishingSvcs()->IsPublishing(); }));
    }
    // What A describes: the size its camera captures at (even, so within 1 of the description).
    QSize described() const {
        const platform::amf::Value info = stageA->previewSizing()->createMetaDataObject();
        return {info["w"].toInt(), info["h"].toInt()};
    }
    static bool same(double x, double y) { return std::abs(x - y) < 0.01; }
    static bool near(QSize decoded, QSize described) {
        return decoded.isValid() && std::abs(decoded.width() - described.width()) <= 1 &&
               std::abs(decoded.height() - described.height()) <= 1;
    }

    std::unique_ptr<Client> a = std::make_unique<Client>(QStringLiteral("session-a"));
    std::unique_ptr<Client> b = std::make_unique<Client>(QStringLiteral("session-b"));
    QSize screen{1920, 1080};
    // Gone before the clients they follow.
    std::unique_ptr<SpeakerStage> stageA = std::make_unique<SpeakerStage>();
    std::unique_ptr<SpeakerStage> stageB = std::make_unique<SpeakerStage>();
    QVideoSink sinkB;
    int framesB = 0;
};

} // namespace

TEST_F(SpeakerVideoTest, PublishStartsACameraAndBsStageShowsItsPicturesLaidOut) {
    enter();
    EXPECT_FALSE(a->controller.broadcasting());
    aSpeaks(60);
    ASSERT_FALSE(standin.callsNamed(QStringLiteral("AddSpeakerToQueue")).isEmpty());
    EXPECT_TRUE(a->controller.broadcasting());
    EXPECT_EQ(stageA->view(), SpeakerStage::View::Preview);
    auto* camera = a->api().PublishingSvcs()->Cam();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isCapturing());
    // A desktop preview in a 400 x 300 box: 400 x 300 (3:4), captured at that size.
    EXPECT_EQ(described(), QSize(400, 300));
    EXPECT_EQ(QSize(camera->width(), camera->height()), QSize(400, 300));

    ASSERT_TRUE(waitFor([&] { return stageB->view() == SpeakerStage::View::Stream && framesB >= 5; }, 10000));
    auto* played = qobject_cast<roomapi::QueueNetStream*>(stageB->playStream());
    ASSERT_NE(played, nullptr);
    EXPECT_GE(played->player()->decodedFrames(), 5);
    EXPECT_EQ(sinkB.videoFrame().size(), QSize(400, 300));
    // Laid out from A's "onVideoInfo": landscape, 640 wide in B's 640 x 480 area.
    ASSERT_TRUE(waitFor([&] { return stageB->streamSizing()->isInitialized(); }));
    const ui::room::NetStreamSizeInfo& s = *stageB->streamSizing();
    EXPECT_EQ(s.targetRotation(), 0);
    EXPECT_EQ(s.targetParentWidth(), 640);
    EXPECT_EQ(s.targetParentHeight(), 480);
    EXPECT_EQ(s.targetVideoWidth(), 640);
    EXPECT_EQ(s.targetVideoHeight(), 480);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(SpeakerVideoTest, PhoneSendersAreTurnedAtTheReceiverByTheRotationTable) {
    struct Case {
        const char* what;
        platform::DeviceInfo device;
        bool portrait;
        bool defaultCamera;
        int rotation;
        bool swapped;
        bool shiftX, shiftY; // by the long / short side of B's layout
    };
    // `c` is the session's isDefaultCamera(), which names the camera the next switch brings: false
    // while the first camera taken (the second of the two) is in use, true after a switch.
    const Case cases[] = {
        {"iOS portrait", platform::devices::iosPhone(), true, false, 90, true, true, false},
        {"iOS landscape", platform::devices::iosPhone(), false, false, 0, false, false, false},
        {"Android portrait, c = 0", platform::devices::androidPhone(), true, false, 270, true, false, true},
        {"Android landscape", platform::devices::androidPhone(), false, false, 0, false, false, false},
        {"Android portrait, c = 1", platform::devices::androidPhone(), true, true, 90, true, true, false},
        {"iOS portrait, c = 1", platform::devices::iosPhone(), true, true, 90, true, true, false},
    };
    enter();
    aSpeaks(60);
    ASSERT_TRUE(waitFor([&] { return stageB->streamSizing()->isInitialized(); }, 10000));
    const ui::room::NetStreamSizeInfo& s = *stageB->streamSizing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runOn(c.device);
        if (a->session->isDefaultCamera() != c.defaultCamera)
            a->session->switchCamera();
        ASSERT_EQ(a->session->isDefaultCamera(), c.defaultCamera);
        a->controller.setPortrait(c.portrait);
        // As the box does on a turn or a new platform; sent at once while publishing.
        stageA->layoutPreview(kBox.width(), kBox.height(), screen.width(), screen.height());
        const QSize sent = described();
        ASSERT_EQ(sent.width() < sent.height(), c.portrait);
        // B lays A out: the long side is B's area width, the short side keeps A's proportions.
        const double longSide = kArea.width();
        const double shortSide =
            longSide * std::min(sent.width(), sent.height()) / std::max(sent.width(), sent.height());
        ASSERT_TRUE(waitFor(
            [&] { return s.targetRotation() == c.rotation && same(s.targetParentHeight(), shortSide); },
            5000))
            << s.targetRotation() << " " << s.targetParentHeight();
        EXPECT_TRUE(same(s.targetParentWidth(), longSide));
        EXPECT_TRUE(same(s.targetChildWidth(), longSide));
        EXPECT_TRUE(same(s.targetChildHeight(), shortSide));
        EXPECT_TRUE(same(s.targetVideoWidth(), c.swapped ? shortSide : longSide)) << s.targetVideoWidth();
        EXPECT_TRUE(same(s.targetVideoHeight(), c.swapped ? longSide : shortSide)) << s.targetVideoHeight();
        EXPECT_EQ(s.targetX(), c.shiftX ? int(longSide) : 0);
        EXPECT_EQ(s.targetY(), c.shiftY ? int(shortSide) : 0);
        // And decodes A's pictures at the size A now captures.
        EXPECT_TRUE(waitFor([&] { return near(sinkB.videoFrame().size(), sent); }, 5000))
            << sinkB.videoFrame().size().width() << "x" << sinkB.videoFrame().size().height();
    }
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(SpeakerVideoTest, AnUnlimitedSpeakerIsLaidOutAlsoByAMemberWhoJoinsLater) {
    enter();
    aSpeaks(-1);
    ASSERT_EQ(a->room().DefaultSpeakersQueue()->CurrentSpeaker()->TimeRemaining(), -1);
    EXPECT_EQ(stageA->timeText(), "No limit");
    ASSERT_TRUE(waitFor([&] { return stageB->streamSizing()->isInitialized() && framesB > 0; }, 10000));
    EXPECT_EQ(stageB->streamSizing()->targetParentWidth(), 640);
    EXPECT_EQ(stageB->streamSizing()->targetParentHeight(), 480);

    // A member who comes in while A speaks, well after A's first description.
    runFor(1500);
    Client c(QStringLiteral("session-c"));
    c.joinAnonymous(QStringLiteral("Cat"));
    ASSERT_TRUE(c.ready());
    SpeakerStage stageC;
    QVideoSink sinkC;
    int framesC = 0;
    watch(stageC, c.controller, sinkC, framesC);
    EXPECT_EQ(stageC.speakerName(), "Ann");
    ASSERT_TRUE(waitFor([&] { return stageC.streamSizing()->isInitialized(); },
                        3 * SpeakerStage::METADATA_INTERVAL_MS));
    EXPECT_EQ(stageC.streamSizing()->targetParentWidth(), 640);
    EXPECT_EQ(stageC.streamSizing()->targetParentHeight(), 480);
    EXPECT_TRUE(waitFor([&] { return sinkC.videoFrame().size() == QSize(400, 300); }, 10000));
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}
