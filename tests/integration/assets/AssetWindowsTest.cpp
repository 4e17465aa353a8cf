#include "support/Peers.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/Settings.h"
#include "standin/media/Room.h"
#include "standin/media/RoomTables.h"
#include "standin/media/testing/AssetRows.h"
#include "standin/media/testing/MediaStandin.h"
#include "ui/assets/AssetsController.h"
#include "ui/assets/VideoAssetPopup.h"
#include "ui/assets/VideoController.h"
#include "ui/room/ComponentSizingUtils.h"

#include <gtest/gtest.h>

using standin::media::testing::MediaStandin;
using standin::media::testing::runFor;
using standin::media::testing::waitFor;
using ui::assets::AssetsController;
using ui::assets::VideoAssetPopup;
using ui::assets::VideoController;

namespace {

// A member in the stand-in's lobby whose asset windows follow its room, and a presenter (the test)
// who adds and removes asset rows on the server.
class AssetWindows : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_PEER(standin.assetsReady(),
                            "the asset clip (" + standin.assetsError().toStdString() + ")");
        // A fixed size makes the window's position predictable.
        ui::room::ComponentSizingUtils::setApplicationSizeProvider([] { return QSize(1280, 800); });
        VideoController::resetForTests();
        settings.setVideoAssetsUrl(MediaStandin::assetsUrl());
        // Reads the member when it is called, so a test can change the bandwidth before it shows
        // an asset.
        standin.server().script().bandwidthKbps = [this] { return std::optional<int>(bandwidth); };
        api.setConnString(MediaStandin::roomAppUrl());
        api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 1, QStringLiteral("SID-1"));
        ASSERT_TRUE(waitFor(
            [&] { return api.State() == roomapi::HalvexAPI::READY && api.Room()->KeyFrameLoaded(); }));
        controller.follow(
            ui::assets::makeRoomEnvironment([this] { return &api; }, [this] { return &settings; }));
        // Taken after the member has connected, so it includes that connection but none of a
        // window.
        baseClients = openClients();
    }
    // Puts the real device back before the platform helper is reset, so that nothing a test
    // pretended to be carries over.
    void TearDown() override {
        ui::room::ComponentSizingUtils::setApplicationSizeProvider({});
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }

    int openClients() { return int(standin.server().rtmp().clients().size()); }
    standin::media::Room& lobby() { return *standin.room(QStringLiteral("lobby")); }
    int showVideo(double secondsAgo) {
        return standin::media::testing::showAsset(lobby(), "Clip", "Video", "testclip_", secondsAgo);
    }
    void hideOnServer(int id) {
        lobby().tables().remove(standin::media::table::Asset, id);
        lobby().flush();
    }
    // Null both when there is no window for the id and when it is not a video window.
    VideoAssetPopup* window(int id) { return qobject_cast<VideoAssetPopup*>(controller.window(id)); }

    MediaStandin standin{MediaStandin::Options{.assets = true}};
    services::Settings settings;
    roomapi::HalvexAPI api;
    AssetsController controller;
    int bandwidth = 2000;
    int baseClients = 0;
    // Read while the fixture is built, before a test can change the device, so that TearDown has
    // the real one to restore.
    const platform::DeviceInfo device = platform::Runtime::instance().device();
};

TEST_F(AssetWindows, PlaysTheFileTheBandwidthGivesFromWhereTheRoomIs) {
    struct Case {
        int kbps;
        const char* stream;
        int bars;
    } cases[] = {
        {200, "testclip_112K", 1},  {450, "testclip_256K", 1},  {600, "testclip_384K", 2},
        {1000, "testclip_512K", 3}, {1500, "testclip_768K", 4}, {3000, "testclip_1440K", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        bandwidth = c.kbps;
        const int id = showVideo(1.5);
        ASSERT_TRUE(waitFor([&] { return window(id) != nullptr; }));
        VideoAssetPopup* w = window(id);
        // The bandwidth check and the connection come before the first picture, hence the longer
        // limit.
        ASSERT_TRUE(waitFor([&] { return !w->loading(); }, 10000)) << "no picture";
        EXPECT_EQ(w->loader().streamName(), QString::fromLatin1(c.stream));
        EXPECT_EQ(VideoController::bandWidthBars(), c.bars);
        EXPECT_GT(w->width(), 0);
        EXPECT_EQ(w->width(), w->loader().video()->videoWidth());
        // Centred in the 1280 set by SetUp: a window 320 wide would stand at (1280 - 320) / 2 =
        // 480.
        EXPECT_EQ(w->x(), (1280 - w->width()) / 2);
        // The key frame has loaded, so the window joins the room's position.
        EXPECT_NEAR(w->seekedTo(), 1.5, 1.0);
        EXPECT_EQ(openClients(), baseClients + 1) << "its own connection";

        hideOnServer(id);
        ASSERT_TRUE(waitFor([&] { return controller.window(id) == nullptr; }));
        // The next case compares with the same base number, so this connection must be gone first.
        EXPECT_TRUE(waitFor([&] { return openClients() == baseClients; })) << "the connection closes with it";
    }
    // One call for each of the six windows above: a window closed by the removal of its row still
    // reports the hiding once.
    EXPECT_EQ(standin.callsNamed(QStringLiteral("HideAsset")).size(), 6);
}

// On a phone (by the device's screen) no bandwidth plays more than the 384 kbps file.
TEST_F(AssetWindows, APhonePlaysNoMoreThanTheCappedFile) {
    struct Case {
        const char* device;
        platform::DeviceInfo (*make)();
        int kbps;
        const char* stream;
        int bars;
    } cases[] = {
        {"iOS phone", platform::devices::iosPhone, 3000, "testclip_384K", 3},
        {"Android phone", platform::devices::androidPhone, 1000, "testclip_384K", 3},
        {"Android phone, slow", platform::devices::androidPhone, 450, "testclip_256K", 1},
        {"Android tablet", platform::devices::androidTablet, 3000, "testclip_1440K", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        platform::Runtime::instance().setDevice(c.make());
        // Must follow setDevice, so that what the helper works out about the platform is for the
        // new device and not the previous case's.
        foundation::util::PlatformUtils::resetForTests();
        bandwidth = c.kbps;
        const int id = showVideo(0);
        ASSERT_TRUE(waitFor([&] { return window(id) != nullptr; }));
        VideoAssetPopup* w = window(id);
        ASSERT_TRUE(waitFor([&] { return !w->loading(); }, 10000)) << "no picture";
        EXPECT_EQ(w->loader().streamName(), QString::fromLatin1(c.stream));
        EXPECT_EQ(VideoController::bandWidthBars(), c.bars);
        hideOnServer(id);
        ASSERT_TRUE(waitFor([&] { return controller.window(id) == nullptr; }));
    }
}

// Every member in the room gets the window, each with a connection of its own; all close with the row.
TEST_F(AssetWindows, EveryMemberGetsTheWindow) {
    services::Settings bobsSettings;
    bobsSettings.setVideoAssetsUrl(MediaStandin::assetsUrl());
    roomapi::HalvexAPI bob;
    bob.setConnString(MediaStandin::roomAppUrl());
    bob.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Bob"), 1, QStringLiteral("SID-2"));
    ASSERT_TRUE(
        waitFor([&] { return bob.State() == roomapi::HalvexAPI::READY && bob.Room()->KeyFrameLoaded(); }));
    AssetsController bobsWindows;
    bobsWindows.follow(
        ui::assets::makeRoomEnvironment([&bob] { return &bob; }, [&bobsSettings] { return &bobsSettings; }));
    // Counts both members' own connections before there is a window, so the two windows must add
    // exactly two.
    const int members = openClients();

    const int id = showVideo(0);
    ASSERT_TRUE(
        waitFor([&] { return window(id) && qobject_cast<VideoAssetPopup*>(bobsWindows.window(id)); }));
    auto* bobs = qobject_cast<VideoAssetPopup*>(bobsWindows.window(id));
    ASSERT_TRUE(waitFor([&] { return !window(id)->loading() && !bobs->loading(); }, 10000)) << "no picture";
    // Both clients are given the same bandwidth by the script and therefore choose the same file.
    EXPECT_EQ(bobs->loader().streamName(), window(id)->loader().streamName());
    EXPECT_EQ(openClients(), members + 2) << "one connection a window";

    hideOnServer(id);
    EXPECT_TRUE(
        waitFor([&] { return controller.window(id) == nullptr && bobsWindows.window(id) == nullptr; }));
    EXPECT_TRUE(waitFor([&] { return openClients() == members; }));
    bob.Disconnect();
}

TEST_F(AssetWindows, AMemberWhoLeavesHidesNothing) {
    const int id = showVideo(0);
    ASSERT_TRUE(waitFor([&] { return window(id) && !window(id)->loading(); }, 10000));
    // The windows close while the member is still connected, so a HideAsset call could still reach
    // the server; the check below shows that none was made.
    controller.closeAll(); // the member leaves the room
    api.Disconnect();
    // Zero and not baseClients, because the member's own connection has gone as well.
    ASSERT_TRUE(waitFor([&] { return openClients() == 0; }));
    EXPECT_TRUE(standin.callsNamed(QStringLiteral("HideAsset")).isEmpty());
    // The row belongs to the room, and other members would still see the asset.
    EXPECT_EQ(lobby().tables().rows(standin::media::table::Asset).size(), 1u) << "the asset stays";
}

TEST_F(AssetWindows, WindowsClosedDuringTheCheckLeaveNothingBehind) {
    // The row is removed as soon as the window exists, without waiting for it to load, so the
    // close falls within the bandwidth check. Many rounds vary the moment at which it does.
    for (int cycle = 0; cycle < 100; ++cycle) {
        const int id = showVideo(0);
        ASSERT_TRUE(waitFor([&] { return window(id) != nullptr; }));
        hideOnServer(id);
        ASSERT_TRUE(waitFor([&] { return controller.window(id) == nullptr; }));
    }
    // A result that arrives for a closed window must neither bring it back nor open a connection,
    // which the two counts below would show.
    runFor(500); // any late bandwidth results
    EXPECT_EQ(controller.windowCount(), 0);
    EXPECT_EQ(openClients(), baseClients) << "none of them connected";
}

} // namespace
