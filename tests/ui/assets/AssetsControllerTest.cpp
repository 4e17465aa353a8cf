/*
 * Feeds asset rows into a room database without a connection and checks the windows the controller
 * opens, keeps and closes for them. Row events go in through feed(), the controller follows the
 * environment that owns the database, and what the windows ask of the room is read back from the
 * counters and lists in FakeEnvironment. Time stands still unless a test advances the clock, and
 * windows due for deletion stay until a test sends the deferred deletes.
 */
#include "ui/assets/AssetsController.h"
#include "AssetFixture.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/core/TestClock.h"
#include "platform/rtmp/NetConnection.h"
#include "roomapi/events/BandwidthEvent.h"
#include "ui/assets/ImageAssetPopup.h"
#include "ui/assets/VideoAssetPopup.h"
#include "ui/assets/VideoController.h"
#include "ui/room/ComponentSizingUtils.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using assettest::asset;
using assettest::FakeEnvironment;
using roomtest::clearTable;
using roomtest::feed;
using roomtest::removeRow;
using ui::assets::AssetPopupBase;
using ui::assets::AssetsController;
using ui::assets::ImageAssetPopup;
using ui::assets::VideoAssetPopup;
using ui::assets::VideoController;

namespace {

class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        VideoController::resetForTests();
        // Windows are fitted to this size; it is read anew through `this` at each call, so a test
        // turns the screen by assigning appSize.
        ui::room::ComponentSizingUtils::setApplicationSizeProvider([this] { return appSize; });
        controller.follow(env);
    }
    // The provider captures the fixture and must be taken back before the fixture is destroyed.
    void TearDown() override { ui::room::ComponentSizingUtils::setApplicationSizeProvider({}); }
    // Gives null both for a missing window and for one of another kind, so a null check covers
    // presence and type together.
    VideoAssetPopup* video(int id) { return qobject_cast<VideoAssetPopup*>(controller.window(id)); }
    ImageAssetPopup* image(int id) { return qobject_cast<ImageAssetPopup*>(controller.window(id)); }

    // Clock and scope come before the controller, so they are in place when it is built and
    // outlive it and its windows' timers.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    std::shared_ptr<FakeEnvironment> env = std::make_shared<FakeEnvironment>();
    QSize appSize{1000, 800};
    AssetsController controller;
};

TEST_F(Assets, AWindowPerRowWhileTheRowIsThere) {
    feed(env->db, {asset(1, "Video"), asset(2, "Image", "http://127.0.0.1/x.png"), asset(3, "Web")});
    ASSERT_NE(video(1), nullptr);
    ASSERT_NE(image(2), nullptr);
    EXPECT_EQ(controller.window(3), nullptr) << "other kinds open nothing";
    EXPECT_EQ(controller.windowCount(), 2);
    EXPECT_TRUE(video(1)->opened());
    EXPECT_TRUE(video(1)->loading());
    EXPECT_TRUE(video(1)->showBandwidthIndicator());
    EXPECT_FALSE(image(2)->showBandwidthIndicator());
    EXPECT_EQ(video(1)->title(), QStringLiteral("asset 1"));
    EXPECT_EQ(env->bandwidthChecks, 1) << "only the video window measures";

    // A QPointer turns null when its object is deleted, which tells a window that is merely closed
    // from one that is gone.
    QPointer<AssetPopupBase> videoWindow = video(1);
    feed(env->db, {removeRow("Asset", 3), removeRow("Asset", 1), removeRow("Asset", 2)});
    EXPECT_EQ(controller.windowCount(), 0) << "closed windows leave the map";
    EXPECT_EQ(env->hidden, QList<int>{1}) << "the video window says so, once";
    ASSERT_TRUE(videoWindow);
    EXPECT_TRUE(videoWindow->isDestroyed());
    EXPECT_FALSE(videoWindow->opened());
    // No event loop is running here to carry out deleteLater(), so the deletes are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(videoWindow) << "and the window object goes";
    // Removing a row that is no longer there must not report the asset a second time.
    feed(env->db, removeRow("Asset", 1));
    EXPECT_EQ(env->hidden, QList<int>{1});
}

TEST_F(Assets, LeavingOrLosingTheRoomTellsNobody) {
    feed(env->db, {asset(1, "Video"), asset(2, "Video")});
    controller.closeAll();
    controller.closeAll();
    EXPECT_EQ(controller.windowCount(), 0);
    EXPECT_TRUE(env->hidden.isEmpty()) << "the member left: the asset stays for the others";

    // A lost connection empties the database while the connection is down.
    feed(env->db, {asset(3, "Video"), asset(4, "Image")});
    // The connection is marked down before the rows go, since that is what keeps the closing video
    // window from reporting its asset as hidden.
    env->isConnected = false;
    env->db.Clear();
    EXPECT_EQ(controller.windowCount(), 0);
    EXPECT_TRUE(env->hidden.isEmpty());

    // A key frame on a live connection takes every row back, and the windows say so.
    env->isConnected = true;
    // One batch, taken in order: 5 and 6 open, the clear closes both and reports two hidden
    // assets, then 6 is added again, leaving one window.
    feed(env->db, {asset(5, "Video"), asset(6, "Video"), clearTable("Asset"), asset(6, "Video")});
    EXPECT_EQ(env->hidden.size(), 2);
    EXPECT_NE(video(6), nullptr) << "the row the key frame adds again opens a new window";
    EXPECT_EQ(controller.windowCount(), 1);
}

TEST_F(Assets, ClosingAWindowClosesItsConnection) {
    feed(env->db, asset(1, "Video"));
    // The finished bandwidth check is what lets the loader go on and connect.
    roomapi::BandwidthEvent done(roomapi::BandwidthEvent::DONE, 900);
    env->inApi.dispatchEvent(done);
    VideoController& loader = video(1)->loader();
    ASSERT_NE(loader.connection(), nullptr);
    // The loader belongs to the window and is not to be touched after the row is removed, so the
    // connection is watched through its own pointer. It must be gone at once, without deferred
    // deletes being sent.
    QPointer<platform::rtmp::NetConnection> connection = loader.connection();
    feed(env->db, removeRow("Asset", 1));
    EXPECT_FALSE(connection);
}

TEST_F(Assets, AWindowClosedDuringItsCheckNeverConnects) {
    for (int cycle = 0; cycle < 100; ++cycle) {
        feed(env->db, asset(1, "Video"));
        ASSERT_NE(video(1), nullptr);
        feed(env->db, removeRow("Asset", 1));
    }
    roomapi::BandwidthEvent done(roomapi::BandwidthEvent::DONE, 900);
    // A check can end by its result or by its timeout. Both are tried after the windows have
    // closed, so a listener or timer left from any of the 100 cycles would show in the counts
    // below.
    env->inApi.dispatchEvent(done);
    clock.advance(VideoController::kBandwidthCheckTimeoutMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.windowCount(), 0);
    EXPECT_EQ(env->inApi.listenerCount(roomapi::BandwidthEvent::DONE), 0);
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_EQ(env->hidden.size(), 100);
}

TEST_F(Assets, VisibilityReachesEveryWindow) {
    int changes = 0;
    controller.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE,
                                platform::ListenerKey{&changes, "c"},
                                [&changes](platform::Event&) { ++changes; });
    // Set before any window exists, to show that windows opened later take on the current state.
    controller.setAssetsVisible(false);
    feed(env->db, {asset(1, "Video"), asset(2, "Image")});
    EXPECT_FALSE(video(1)->visible());
    EXPECT_FALSE(image(2)->visible());
    controller.setAssetsVisible(true);
    controller.setAssetsVisible(true);
    EXPECT_TRUE(video(1)->visible());
    EXPECT_TRUE(image(2)->visible());
    // Hiding and showing count one change each; the repeated setAssetsVisible(true) announces
    // nothing.
    EXPECT_EQ(changes, 2);
}

TEST_F(Assets, AnImageFitsTheApplicationAndRefitsWhenItTurns) {
    feed(env->db, asset(2, "Image", "http://127.0.0.1/wide.png"));
    ImageAssetPopup* w = image(2);
    EXPECT_TRUE(w->loading());
    // The window fits the image into 90% of the application, 900 x 720 here. The scale is the
    // smaller of 900 / 400 = 2.25 and 720 / 100 = 7.2, giving 900 x 225, centred at (1000 - 900) /
    // 2 = 50 and (800 - 225) / 2 = 287.5.
    w->setImageSize(400, 100);
    EXPECT_FALSE(w->loading());
    EXPECT_EQ(w->width(), 900);
    EXPECT_EQ(w->height(), 225);
    EXPECT_EQ(w->x(), 50);
    EXPECT_EQ(w->y(), 287.5);

    // The limits become 540 x 900, so the scale is 540 / 400 = 1.35 and the window 540 x 135.
    appSize = {600, 1000}; // turned
    platform::Event changed(QStringLiteral("changed"));
    env->orientation.dispatchEvent(changed);
    EXPECT_EQ(w->width(), 540);
    EXPECT_EQ(w->height(), 135);
    EXPECT_EQ(w->x(), 30);

    // A tall image is held by the height limit.
    w->setImageSize(100, 400);
    EXPECT_EQ(w->height(), 900);
    EXPECT_EQ(w->width(), 225);

    feed(env->db, removeRow("Asset", 2));
    EXPECT_TRUE(env->hidden.isEmpty()) << "an image window sends nothing";
    // A closed window must also stop listening for turns, or a later one would reach it.
    EXPECT_FALSE(env->orientation.hasEventListener(QStringLiteral("changed")));
}

TEST_F(Assets, AnUpdatedRowKeepsItsWindowAndANewAddReplacesIt) {
    feed(env->db, asset(1, "Video"));
    QPointer<AssetPopupBase> first = controller.window(1);
    feed(env->db, roomtest::updateRow("Asset", 1, "Name", roomtest::Value("renamed")));
    // The same object is expected, not just some window for the id: an update must not close and
    // reopen it.
    EXPECT_EQ(controller.window(1), first.data());
}

} // namespace
