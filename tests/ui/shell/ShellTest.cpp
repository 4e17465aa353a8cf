/*
 * Drives a Shell with launch links, direct calls and controller events, then checks the list of
 * screens it keeps, the controller's room and role, and the push and pop signals. The tests share
 * process-wide singletons, so the fixture resets these around each test, and make() builds the
 * shell on the fresh controller. The order of calls decides the history: a link handled before
 * stageReady() leaves the room as the only screen, while stageReady() first puts the site list
 * beneath it. Expectations follow the calls directly, with no waiting.
 */
#include "ui/shell/Shell.h"
#include "../assets/AssetFixture.h"
#include "app/MainController.h"
#include "app/OrientationChangedEvent.h"
#include "app/StylesController.h"
#include "app/UserPrefs.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "ui/assets/AssetsController.h"
#include "ui/room/ComponentSizingUtils.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using app::MainController;
using platform::Runtime;
using ui::shell::Shell;

namespace {

// The shell on its own (no window loaded): the history it keeps is what the window's navigator
// shows. A store of its own, a desktop unless a test says otherwise.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        // Set first, so that a controller created later by make() or controller() starts with the
        // temporary directory as its store location.
        platform::setStoreLocation(store.path());
        MainController::release();
        app::StylesController::resetForTests();
        device(platform::devices::linuxDesktop());
    }
    ~ShellTest() override {
        // The shell was built on the controller, so it has to go before release(); left to the
        // member's own destruction it would outlive the controller.
        shell.reset();
        app::StylesController::resetForTests();
        MainController::release();
        Runtime::resetInstance();
        foundation::util::PlatformUtils::resetForTests();
        platform::setStoreLocation(QString());
    }
    // Call this before make(), so the shell is built for the device under test. The PlatformUtils
    // reset comes after the change, so that nothing worked out for the previous device is reused.
    static void device(const platform::DeviceInfo& d) {
        Runtime::instance().setDevice(d);
        foundation::util::PlatformUtils::resetForTests();
    }
    // A second call builds the new shell before the old one is destroyed, and references returned
    // earlier are then dangling. The controller stays the same across calls within a test.
    Shell& make() {
        shell = std::make_unique<Shell>(MainController::instance(), QStringLiteral("m.brevant.com"));
        return *shell;
    }
    static MainController& controller() { return MainController::instance(); }
    // With no site selected this gives an empty string, so a comparison fails instead of
    // dereferencing null.
    static QString room() {
        return controller().selectedSite() ? controller().selectedSite()->room() : QString();
    }

    QTemporaryDir store;
    // Never shown: it is only handed to stageReady() and resized by the rotation test.
    QWindow window;
    std::unique_ptr<Shell> shell;
};

TEST_F(ShellTest, LaunchLinkOpensTheRoomFirstAsTheDefaultRole) {
    Shell& s = make();
    // The link names no role, so the role checked below is the default one, and %20 has to be
    // decoded for the stored name to be "Ann Lee".
    Runtime::instance().invoke({"brevant:?room=lounge&screenName=Ann%20Lee"});
    s.start(); // the launch's arguments, read at pre-initialisation
    s.stageReady(&window);
    EXPECT_EQ(s.screens(), QStringList{Shell::LARGE_ROOM_VIEW}) << "the site list is not pushed";
    EXPECT_TRUE(controller().isStandalone());
    EXPECT_EQ(controller().loginRole(), MainController::ADMIN_ROLE);
    EXPECT_EQ(room(), "lounge");
    EXPECT_EQ(app::UserPrefs::screenName(), "Ann Lee");
}

// stageReady() is not called here: handling the link is enough to put the room in the history.
TEST_F(ShellTest, PhoneGetsThePhoneRoomScreen) {
    device(platform::devices::androidPhone());
    Shell& s = make();
    s.handleInvocation({"brevant:?room=lounge&screenName=Ann"});
    EXPECT_EQ(s.screens(), QStringList{Shell::SMALL_ROOM_VIEW});
}

TEST_F(ShellTest, ActionBarIsLowOnIOSPhonesOnly) {
    const std::pair<platform::DeviceInfo, int> cases[] = {{platform::devices::iosPhone(), 33},
                                                          {platform::devices::iosTablet(), 0},
                                                          {platform::devices::androidPhone(), 0}};
    for (const auto& [d, height] : cases) {
        device(d);
        Shell& s = make();
        s.stageReady(&window);
        EXPECT_EQ(s.actionBarHeight(), height) << d.platformText.toStdString();
    }
}

TEST_F(ShellTest, FirstScreenIsTheSiteListWhenNoLinkOpens) {
    // In order: no arguments, no screen name, no room, another scheme, and a link without the
    // question mark before its parameters. Each must fall back to the site list.
    const QStringList launches[] = {{},
                                    {"brevant:?room=lounge"},
                                    {"brevant:?screenName=Ann"},
                                    {"https://example.org/?room=lounge&screenName=Ann"},
                                    {"brevant:room=lounge&screenName=Ann"}};
    for (const QStringList& args : launches) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Shell& s = make();
        s.handleInvocation(args);
        s.stageReady(&window);
        EXPECT_EQ(s.screens(), QStringList{Shell::SITES_VIEW});
        EXPECT_FALSE(s.deferredStandalone());
    }
}

// A missing role and an unreadable one differ: link b keeps the 1 set by link a, while role=x in
// link c gives 0.
TEST_F(ShellTest, RoleOfALinkCarriesToTheNextLinkWithout) {
    Shell& s = make();
    s.stageReady(&window);
    s.handleInvocation({"brevant:?room=a&screenName=Ann&role=1"});
    EXPECT_EQ(controller().loginRole(), 1);
    s.handleInvocation({"brevant:?room=b&screenName=Ann"});
    EXPECT_EQ(controller().loginRole(), 1);
    s.handleInvocation({"brevant:?room=c&screenName=Ann&role=x"});
    EXPECT_EQ(controller().loginRole(), 0);
}

TEST_F(ShellTest, LinkWhileARoomShowsLeavesThatRoomFirst) {
    Shell& s = make();
    s.stageReady(&window);
    s.handleInvocation({"brevant:?room=lounge&screenName=Ann"});
    ASSERT_EQ(s.screens(), (QStringList{Shell::SITES_VIEW, Shell::LARGE_ROOM_VIEW}));
    controller().setIsInitialized(true); // the first room's session is live
    // Attached after the first link's push, so the counts cover the second link alone. The screen
    // list looks the same before and after, and only these signals show that the room was
    // replaced.
    QSignalSpy popped(&s, &Shell::popScreens);
    QSignalSpy pushed(&s, &Shell::pushScreen);
    s.handleInvocation({"brevant:?room=nightsky&screenName=Bo"});
    EXPECT_EQ(s.screens(), (QStringList{Shell::SITES_VIEW, Shell::LARGE_ROOM_VIEW}))
        << "one room, not a room on a room";
    EXPECT_FALSE(controller().isInitialized()) << "the first room's session was closed";
    ASSERT_EQ(popped.size(), 1);
    ASSERT_EQ(pushed.size(), 1);
    EXPECT_EQ(pushed[0][1].toString(), "Bo");
    EXPECT_EQ(room(), "nightsky");
}

// The first room's asset windows close (without hiding the assets for everyone) before the
// session closes and before the next room's screen is pushed.
TEST_F(ShellTest, LinkWhileARoomShowsClosesItsAssetWindowsFirst) {
    Shell& s = make();
    s.stageReady(&window);
    s.handleInvocation({"brevant:?room=lounge&screenName=Ann"});
    // No real window gives a size here, so a fixed one is supplied. The provider is static and is
    // cleared at the end of the test.
    ui::room::ComponentSizingUtils::setApplicationSizeProvider([] { return QSize(1000, 800); });
    ui::assets::AssetsController& assets = ui::assets::AssetsController::instance();
    auto room = std::make_shared<assettest::FakeEnvironment>();
    assets.follow(room);
    // Two assets open two windows; without them the zero counts below would prove nothing.
    roomtest::feed(room->db,
                   {assettest::asset(1, "Image", "http://127.0.0.1:9/a.png"), assettest::asset(2, "Video")});
    ASSERT_EQ(assets.windowCount(), 2);
    controller().setIsInitialized(true);

    // Starting at -1 tells a handler that never ran from one that found no windows.
    int windowsWhileSessionOpen = -1;
    int windowsAtPush = -1;
    // The count is sampled inside the signals, because one taken after handleInvocation() returns
    // could not show the order of the steps.
    QObject::connect(&controller(), &MainController::isInitializedChanged, [&] {
        if (!controller().isInitialized())
            windowsWhileSessionOpen = assets.windowCount();
    });
    QObject::connect(&s, &Shell::pushScreen, [&] { windowsAtPush = assets.windowCount(); });
    s.handleInvocation({"brevant:?room=nightsky&screenName=Bo"});

    EXPECT_EQ(windowsWhileSessionOpen, 0) << "closed before the session";
    EXPECT_EQ(windowsAtPush, 0) << "closed before the new room's screen";
    EXPECT_TRUE(room->hidden.isEmpty()) << "leaving hides no asset for the others";
    // The assets controller is a shared instance, so it must let go of this test's environment
    // before the next test.
    assets.follow(nullptr);
    ui::room::ComponentSizingUtils::setApplicationSizeProvider({});
}

// The link came before the stage, so no site list lies under the room: leaving has to put one in
// its place rather than just pop.
TEST_F(ShellTest, LeavingALinkedFirstRoomShowsTheSiteList) {
    Shell& s = make();
    s.handleInvocation({"brevant:?room=lounge&screenName=Ann"});
    s.stageReady(&window);
    s.leaveRoom();
    EXPECT_EQ(s.screens(), QStringList{Shell::SITES_VIEW});
    s.back(); // the site list is the last screen: it stays
    EXPECT_EQ(s.screens(), QStringList{Shell::SITES_VIEW});
}

TEST_F(ShellTest, SitePagesAndBackMoves) {
    Shell& s = make();
    s.stageReady(&window);
    s.openSitePage();
    s.enterRoom("Ann");
    EXPECT_EQ(s.screens(), (QStringList{Shell::SITES_VIEW, Shell::LARGE_HERO_VIEW, Shell::LARGE_ROOM_VIEW}));
    s.back();
    EXPECT_EQ(s.topScreen(), Shell::LARGE_HERO_VIEW);
    s.enterRoom("Ann");
    // Drops the room and the site page in one step, where back() above removed only the room.
    s.popToFirst();
    EXPECT_EQ(s.screens(), QStringList{Shell::SITES_VIEW});
}

TEST_F(ShellTest, ForceShutdownKeepsTheScreenAndGiveUpReturnsToTheList) {
    Shell& s = make();
    s.handleInvocation({"brevant:?room=lounge&screenName=Ann"});
    s.stageReady(&window);
    // Both events are sent through the controller, not called on the shell, so the shell's
    // reaction to them is covered too.
    platform::Event shutdown(MainController::FORCE_SHUTDOWN);
    controller().dispatchEvent(shutdown);
    EXPECT_EQ(s.screens(), QStringList{Shell::LARGE_ROOM_VIEW});
    platform::Event giveUp(MainController::RETURN_TO_SITE_LIST);
    controller().dispatchEvent(giveUp);
    EXPECT_EQ(s.screens(), QStringList{Shell::SITES_VIEW});
}

TEST_F(ShellTest, StageRotationIsRelayedByTheWindowsShape) {
    Shell& s = make();
    s.stageReady(&window);
    QStringList seen;
    for (const QString& type : {app::OrientationChangedEvent::ORIENTATION_CHANGED,
                                app::OrientationChangedEvent::ORIENTATION_CHANGING})
        Runtime::instance().addEventListener(type, {this, type.toUtf8()}, [&seen](platform::Event& e) {
            // An event of another class is recorded as "?" and fails the comparison. The changing
            // event is expected to carry an empty orientation, the changed event the new one.
            const auto* o = dynamic_cast<app::OrientationChangedEvent*>(&e);
            seen << e.type + ":" + (o ? o->newOrientation() : QStringLiteral("?"));
        });
    struct Case {
        QSize size;
        QString stage, expected;
    };
    // The window's shape decides, not the stage's value: 800x400 is landscape, 400x800 is portrait
    // although the stage is rotated, and the square 500x500 counts as portrait.
    const Case cases[] = {{{800, 400}, platform::StageOrientation::ROTATED_LEFT, "landscape"},
                          {{500, 500}, platform::StageOrientation::DEFAULT, "portrait"},
                          {{400, 800}, platform::StageOrientation::ROTATED_RIGHT, "portrait"}};
    for (const Case& c : cases) {
        seen.clear();
        // Resized before the stage turns, since the relayed orientation is taken from the window's
        // size at that moment.
        window.resize(c.size);
        ASSERT_TRUE(Runtime::instance().setOrientation(c.stage));
        EXPECT_EQ(seen, (QStringList{"changing:", "changed:" + c.expected}));
    }
    // The listeners hold a reference to the local list, so they must be gone before it is.
    Runtime::instance().removeListenersOf(this);
}

} // namespace
