/*
 * Runs the app's real window, from the site list through a site's page into the room and back, by
 * clicking and typing at controls found by their accessible names. Web answers come from a local
 * demo service, and in the last fixture a media server joins it so that a room is really entered.
 * Two kinds of time are in play: the TestClock moves the app's time-outs and delayed replies,
 * while waitFor and runFor let the event loop run. A test calls open() first, because the window,
 * theme and shell do not exist before it. Most checks read the navigator's current screen and wait
 * for it to be enabled.
 */
#include "FakeAlertPresenter.h"
#include "app/Hero.h"
#include "app/MainController.h"
#include "app/StylesController.h"
#include "app/UserPrefs.h"
#include "foundation/theme/Theme.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/core/TestClock.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeEvents.h"
#include "platform/store/StoreLocation.h"
#include "services/Logger.h"
#include "services/Settings.h"
#include "standin/media/Room.h"
#include "standin/media/RoomTables.h"
#include "standin/media/testing/AssetRows.h"
#include "standin/media/testing/MediaStandin.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Output.h"
#include "support/QmlEngine.h"
#include "support/QuickItems.h"
#include "support/Wait.h"
#include "ui/assets/AssetsController.h"
#include "ui/shell/Shell.h"
#include "ui/shell/SingleInstance.h"
#include "ui/shell/ThemeStyles.h"
#include "ui/site/HeroViewLogic.h"

#include <QAccessible>
#include <QCollator>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using app::MainController;
using platform::Runtime;
using standin::web::WebServices;
using standin::web::testing::WebStandin;
using testsupport::waitFor;
using ui::shell::Shell;

using testsupport::findNamed;

namespace {

QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Depth first; only items that show, so a covered screen's controls are not found.
QQuickItem* findShown(QQuickItem* root, const QString& name) {
    // For a Qt Quick item isVisible() also takes its parents into account, and a hidden item ends
    // the search for its whole branch. Disabled items are still found. The item itself is compared
    // before its children, so an outer item wins over an inner one with the same name.
    if (!root || !root->isVisible())
        return nullptr;
    if (accessibleName(root) == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findShown(child, name))
            return found;
    return nullptr;
}

// The real window, shell and controller against the stand-in's demo sites on a free port; a store
// of its own; alerts recorded; virtual time for the controller's time-out and delayed answers.
class ScreensTest : public ::testing::Test {
protected:
    ScreensTest() {
        // The store is redirected before any controller is created, so the new ones read the empty
        // temporary folder and not the preferences of whoever runs the tests. Releasing the
        // instances drops what an earlier test left in them.
        platform::setStoreLocation(store.path());
        MainController::release();
        app::StylesController::resetForTests();
    }
    ~ScreensTest() override {
        // Taken down from the outside in: themeStyles refers to the theme, which the engine owns;
        // the QML in the engine works with the shell; and the shell holds a reference to the
        // controller that is released after it. Changing the order would leave one of them with a
        // dangling reference.
        themeStyles.reset();
        engine.reset();
        shell.reset();
        app::StylesController::resetForTests();
        MainController::release();
        Runtime::resetInstance();
        foundation::util::PlatformUtils::resetForTests();
        platform::setStoreLocation(QString());
    }

    void open(const platform::DeviceInfo& device, QSize size, const QStringList& launch = {}) {
        // The device and the shell instance must be in place before the QML is loaded, as the
        // screens are chosen and built from them. The launch arguments are delivered before
        // start(), so a link among them can decide the first screen. A failed ASSERT leaves just
        // this method, not the test that called it.
        Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
        shell = std::make_unique<Shell>(MainController::instance(), QStringLiteral("m.brevant.com"));
        Shell::setInstance(shell.get());
        Runtime::instance().invoke(launch);
        shell->start();
        engine = std::make_unique<QQmlApplicationEngine>();
        testsupport::useAppModules(*engine, warnings);
        engine->load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
        ASSERT_FALSE(engine->rootObjects().isEmpty()) << warnings.join('\n').toStdString();
        theme =
            engine->singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
        ASSERT_NE(theme, nullptr);
        // Made after the QML is loaded, since it needs the engine's Theme object; it ties the
        // app's style sheet to that theme.
        themeStyles =
            std::make_unique<ui::shell::ThemeStyles>(*app::StylesController::instance().styleSheet(), *theme);
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        window->resize(size);
        // Mouse clicks and grabbed pictures need a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    QQuickItem* navigator() const { return findNamed(window->contentItem(), "navigator"); }
    // The navigator is found by its object name, while control() goes by accessible names and
    // looks at the whole window, so it also finds the window's own bar outside the current screen.
    QQuickItem* top() const { return navigator()->property("currentItem").value<QQuickItem*>(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    QQuickItem* control(const QString& name) const { return findShown(window->contentItem(), name); }

    bool waitTop(const QString& objectName) {
        // The name alone is not enough: a screen can be current while still covered and disabled,
        // and clicks on it would be lost.
        return waitFor([&] { return topName() == objectName && top()->isEnabled(); });
    }

    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        // The item's centre is mapped to the scene, so the click lands correctly on rotated or
        // nested items as well. The short run afterwards lets the click's effects take place.
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, c.toPoint());
        testsupport::runFor(20);
    }
    void clickNamed(const QString& name) {
        QQuickItem* item = control(name);
        ASSERT_NE(item, nullptr) << "no control " << name.toStdString();
        click(item);
    }
    void type(const QString& field, const QString& text) {
        QQuickItem* item = control(field);
        ASSERT_NE(item, nullptr) << "no field " << field.toStdString();
        item->forceActiveFocus();
        // The characters are added to what the field already holds; nothing is cleared first. Each
        // goes through Latin-1, so text outside that range cannot be typed this way.
        for (const QChar ch : text)
            QTest::keyClick(window, ch.toLatin1());
        testsupport::runFor(20);
    }

    // The accessible names of the rows a list shows, top to bottom.
    QStringList rows(const QString& listName) {
        QQuickItem* list = control(listName);
        // A list that is not showing gives the same empty answer as a list without rows.
        if (!list)
            return {};
        QQuickItem* content = list->property("contentItem").value<QQuickItem*>();
        if (!content) // the busy list skin: its list is dataGroup
            if (auto* data = list->property("dataGroup").value<QQuickItem*>())
                content = data->property("contentItem").value<QQuickItem*>();
        if (!content)
            return {};
        QList<QQuickItem*> items = content->childItems();
        // The order of a view's child items need not be the order on screen, so the rows are
        // sorted by their y position.
        std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        QStringList names;
        for (QQuickItem* i : items) {
            // A list view may keep row items that it does not show at the moment; they are no part
            // of the answer.
            if (!i->isVisible())
                continue;
            QString n = accessibleName(i);
            if (n.isEmpty()) // a blog row: its link is named
                for (QQuickItem* c : i->childItems())
                    if (!accessibleName(c).isEmpty()) {
                        n = accessibleName(c);
                        break;
                    }
            if (!n.isEmpty())
                names << n;
        }
        return names;
    }

    QImage grab(const QString& file) {
        // Gives pending changes time to be drawn before the picture is taken. The file is for
        // looking at; the returned image is what the colour checks use.
        testsupport::runFor(50);
        const QImage image = window->grabWindow();
        EXPECT_TRUE(image.save(testsupport::outputPath("ui", file)));
        return image;
    }
    QColor probe(const QImage& image, QQuickItem* item, QPointF at) {
        // The grabbed image is in device pixels but items are placed in logical ones: at a ratio
        // of 2, the point (100, 5) is read at (200, 10).
        const QPointF p = item->mapToScene(at) * image.devicePixelRatio();
        return image.pixelColor(p.toPoint());
    }
    // Style colours come as 0xRRGGBB without alpha. The top byte is masked off and set to opaque,
    // so 0x336699 becomes 0xFF336699 and compares equal to a pixel of the window.
    static QColor rgb(quint32 v) { return QColor::fromRgb(QRgb(0xFF000000u | (v & 0xFFFFFFu))); }
    static MainController& controller() { return MainController::instance(); }

    // Declared first, so the folder is removed last, after the other members have gone.
    QTemporaryDir store;
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    WebStandin standin{WebStandin::Options{.demo = true}};
    FakeAlertPresenter alerts;
    std::unique_ptr<Shell> shell;
    QStringList warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> engine;
    std::unique_ptr<ui::shell::ThemeStyles> themeStyles;
    foundation::theme::Theme* theme = nullptr;
    QQuickWindow* window = nullptr;
};

TEST_F(ScreensTest, TabletRunThroughTheSiteListAndASitePage) {
    // The delay has to be set before open(), because the request for the sites goes out when the
    // app starts. The 3000 ms are virtual and do not pass until the clock is advanced.
    standin.services().delayReplies(WebServices::SITE_SERVICE_PATH, 3000, "getActiveSites");
    open(platform::devices::linuxDesktop(), {1024, 768});
    ASSERT_EQ(topName(), "sitesView");
    // The event loop runs for a while, but the virtual clock stands still, so the reply cannot
    // arrive and the cover must still be there.
    testsupport::runFor(100);
    EXPECT_FALSE(top()->isEnabled()) << "covered until the reply";
    EXPECT_NE(control("Loading..."), nullptr);
    grab("sitelist-loading.png");
    // Removes the delay for later calls; the reply already held back still comes once the clock
    // reaches 3000.
    standin.services().scripts().clear();
    clock.advance(3000);
    ASSERT_TRUE(waitTop("sitesView"));

    // All sites, sorted by name.
    const QStringList all = rows("All sites");
    // At least three rows make the sorting check worth something and leave a second row to open
    // below.
    ASSERT_GE(all.size(), 3);
    QCollator collator;
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [&](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    })) << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains("The Lounge"));
    grab("sitelist-tablet.png");

    // Typing filters by the room's name.
    type("Search sites", "ni");
    EXPECT_EQ(rows("All sites"), QStringList{"Night Sky Watchers"});
    // Adds to the text already typed, so the filter is now "nix", which no site matches.
    type("Search sites", "x");
    EXPECT_TRUE(rows("All sites").isEmpty());
    // Return with no match left brings up the alert. Its title is checked before it is closed, as
    // the search field comes back only then.
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_NE(alerts.last(), nullptr);
    EXPECT_EQ(alerts.last()->title(), "Not Found");
    EXPECT_EQ(control("Search sites"), nullptr) << "the search hides while the alert shows";
    alerts.last()->close(foundation::util::Alert::OK);
    testsupport::runFor(20);
    EXPECT_NE(control("Search sites"), nullptr);
    // Set directly, because type() can add characters but not remove them. The full list must then
    // return in its old order.
    control("Search sites")->setProperty("text", QString());
    testsupport::runFor(20);
    ASSERT_EQ(rows("All sites"), all);

    // A row other than the first opens its own site.
    const QString chosen = all.at(1);
    clickNamed(chosen);
    ASSERT_TRUE(waitTop("largeHeroView")) << topName().toStdString();
    ASSERT_NE(controller().selectedSite(), nullptr);
    EXPECT_EQ(controller().selectedSite()->siteName(), chosen);
    // The hero and the feed are two separate answers, and both are needed. The feed is an
    // optional, so a feed that arrived empty counts as present and does not hold the test up.
    ASSERT_TRUE(waitFor([&] {
        return controller().selectedSite()->hero() && controller().selectedSite()->rssFeeds().has_value();
    }));
    testsupport::runFor(50);
    const app::Hero* hero = controller().selectedSite()->hero();

    // The hero's colour on its container, the links panel, the blog entries in the feed's order.
    QQuickItem* heroBox = findNamed(top(), "heroContainer");
    ASSERT_NE(heroBox, nullptr);
    const QImage page = grab("sitepage-tablet.png");
    EXPECT_EQ(probe(page, heroBox, {heroBox->width() / 2, 5}), rgb(hero->backgroundColor()));
    // The four titles are joined, so a single one that is not empty is enough to expect the panel.
    const bool hasLinks =
        !(hero->link1Title() + hero->link2Title() + hero->link3Title() + hero->link4Title()).isEmpty();
    EXPECT_EQ(control("Links") != nullptr, hasLinks) << "the links panel only with links";
    QStringList feed;
    for (const auto& e : *controller().selectedSite()->rssFeeds())
        feed << e->title();
    EXPECT_EQ(rows("Blog entries"), feed);
    if (QQuickItem* link = control(hero->link1Title()); hasLinks && link) {
        EXPECT_EQ(link->property("color").value<QColor>(), QColor(Qt::blue)) << "links stay blue on a tablet";
    }

    // The screen-name check, entering, and the typed name kept across the visit.
    clickNamed("Enter Room");
    ASSERT_NE(alerts.last(), nullptr);
    EXPECT_EQ(alerts.last()->title(), "Need Screen Name");
    EXPECT_EQ(alerts.last()->text(), ui::site::HeroViewLogic::NEED_NAME_TEXT);
    EXPECT_EQ(topName(), "largeHeroView");
    alerts.last()->close(foundation::util::Alert::OK);
    type("Screen name", "Ann Lee");
    clickNamed("Enter Room");
    ASSERT_TRUE(waitFor([&] { return topName() == "roomScreen"; }));
    EXPECT_EQ(top()->property("screenName").toString(), "Ann Lee");
    EXPECT_EQ(top()->property("roomName").toString(), controller().selectedSite()->room());
    EXPECT_EQ(top()->property("form").toString(), Shell::LARGE_ROOM_VIEW);
    // The tablet room itself, entered under the typed name, its own bar in place of the window's.
    EXPECT_NE(findNamed(top(), "largeRoomView"), nullptr);
    EXPECT_NE(findNamed(top(), "speakerPanel"), nullptr);
    // The name is in the preferences by the time the room opens, which is how the page can fill it
    // in again after the visit.
    EXPECT_EQ(app::UserPrefs::screenName(), "Ann Lee");
    EXPECT_EQ(control("Back"), nullptr) << "the window's bar is hidden in the room";
    grab("app-room-tablet.png");
    clickNamed("Leave");
    ASSERT_TRUE(waitTop("largeHeroView"));
    EXPECT_EQ(control("Screen name")->property("text").toString(), "Ann Lee");

    // Back to the list: a session still open is closed, default colours, and the recent tab lists
    // the visited site.
    controller().setIsInitialized(true);
    clickNamed("Back");
    ASSERT_TRUE(waitTop("sitesView"));
    // The flag was set by hand just above, because no media server runs in this test. That it is
    // false again shows that going back closed the session.
    EXPECT_FALSE(controller().isInitialized());
    EXPECT_EQ(theme->property("viewBackgroundColor").value<QColor>(),
              rgb(app::StylesController::DEFAULT_BACKGROUND));
    // The hidden recent list makes no rows of its own (they would cost the first frame).
    QQuickItem* recent = findNamed(top(), "recentSitesList");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->property("count").toInt(), 0);
    clickNamed("Recent");
    // One site was visited in this run and the store began empty, so the list holds exactly that
    // one.
    EXPECT_EQ(rows("Recent sites"), QStringList{chosen});
    clickNamed("About");
    EXPECT_NE(control("Version 0.1.0"), nullptr);
    EXPECT_NE(control("Halvex"), nullptr);
    grab("about-tablet.png");
    // Checked at the end, so that it covers the QML warnings of the whole run, the loading of the
    // window included.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ScreensTest, PhoneFormsOfTheListAndThePage) {
    open(platform::devices::androidPhone(), {360, 640});
    ASSERT_TRUE(waitTop("sitesView"));
    QQuickItem* bar = findNamed(top(), "btnBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(top()->state(), "portrait");
    grab("sitelist-phone-portrait.png");
    // The form follows the window's shape alone here; the device's orientation is not touched. In
    // landscape the button bar is turned by 270 degrees.
    window->resize(640, 360);
    testsupport::runFor(50);
    EXPECT_EQ(top()->state(), "landscape");
    EXPECT_EQ(bar->rotation(), 270);
    grab("sitelist-phone-landscape.png");
    // Back to portrait before the next step, so that the site's page and the small room are first
    // tested upright.
    window->resize(360, 640);
    testsupport::runFor(50);

    clickNamed("Night Sky Watchers");
    ASSERT_TRUE(waitTop("smallHeroView")) << topName().toStdString();
    ASSERT_TRUE(waitFor([&] { return controller().selectedSite()->hero() != nullptr; }));
    testsupport::runFor(50);
    const app::Hero* hero = controller().selectedSite()->hero();
    QQuickItem* heroBox = findNamed(top(), "heroContainer");
    ASSERT_NE(heroBox, nullptr);
    const QImage page = grab("sitepage-phone.png");
    EXPECT_EQ(probe(page, heroBox, {heroBox->width() / 2, 5}), rgb(hero->backgroundColor()));
    EXPECT_NE(control("Name:"), nullptr);

    // The phone splits into tabs what the tablet shows side by side, so the links can be found
    // only after their tab is chosen.
    clickNamed("Links");
    ASSERT_NE(control(hero->link1Title()), nullptr);
    EXPECT_EQ(control(hero->link1Title())->property("color").value<QColor>(), rgb(hero->textColor()))
        << "phone links take the hero's text colour";
    grab("sitepage-phone-links.png");
    // The name field belongs to the other tab, and type() cannot find a field that is not showing.
    clickNamed("Site");
    type("Screen name", "Bo");
    clickNamed("Enter Room");
    ASSERT_TRUE(waitFor([&] { return topName() == "roomScreen"; }));
    EXPECT_EQ(top()->property("form").toString(), Shell::SMALL_ROOM_VIEW);
    EXPECT_NE(findNamed(top(), "smallRoomView"), nullptr) << warnings.join('\n').toStdString();
    grab("app-room-phone.png");
    clickNamed("Leave");
    ASSERT_TRUE(waitTop("smallHeroView"));
    EXPECT_EQ(control("Screen name")->property("text").toString(), "Bo") << "the stored name comes back";

    // In landscape the phone room shows the speaker alone, without any bar: the device's back key
    // (and Escape on a desktop) still leaves the room.
    for (const Qt::Key key : {Qt::Key_Back, Qt::Key_Escape}) {
        SCOPED_TRACE(key == Qt::Key_Back ? "back key" : "escape");
        // No name is typed in either pass: the stored one is already in the field, so the room
        // opens without the alert.
        clickNamed("Enter Room");
        ASSERT_TRUE(waitTop("roomScreen"));
        QQuickItem* room = findNamed(top(), "smallRoomView");
        ASSERT_NE(room, nullptr);
        // The device turns: the room is behind its cover while it turns (the shell and the controller
        // relay the stage's events), and shows again once it has turned.
        bool coveredWhileTurning = false;
        // The listener writes to a variable of this pass through a reference. It is registered
        // under the key {this, "turn"} and removed with the same key right after the turn, so it
        // cannot run once the variable is gone.
        Runtime::instance().addEventListener(
            platform::StageOrientationEvent::ORIENTATION_CHANGING, {this, "turn"},
            [&](platform::Event&) { coveredWhileTurning = !room->isEnabled(); });
        window->resize(640, 360);
        ASSERT_TRUE(Runtime::instance().setOrientation(platform::StageOrientation::ROTATED_LEFT));
        Runtime::instance().removeEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGING,
                                                {this, "turn"});
        // No event loop runs between the turn and this check, so the cover must have been put up
        // while setOrientation was still at work.
        EXPECT_TRUE(coveredWhileTurning);
        testsupport::runFor(50);
        EXPECT_TRUE(room->isEnabled()) << "the turn's cover is gone again";
        // With no Leave button showing, the key press below is the one way out that this step
        // uses.
        EXPECT_EQ(control("Leave"), nullptr);
        if (key == Qt::Key_Back)
            grab("app-room-phone-landscape.png");
        QTest::keyClick(window, key);
        ASSERT_TRUE(waitTop("smallHeroView"));
        // Window and orientation both go back to portrait, so the second key starts from the same
        // state as the first and finds the same page.
        window->resize(360, 640);
        Runtime::instance().setOrientation(platform::StageOrientation::DEFAULT);
        testsupport::runFor(50);
    }
    clickNamed("Back");
    ASSERT_TRUE(waitTop("sitesView"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ScreensTest, DeepLinkOpensTheRoomFirstAndASecondStartReachesIt) {
    open(platform::devices::linuxDesktop(), {1024, 768}, {"brevant:?room=lounge&screenName=Ann%20Lee"});
    // Checked without waiting: the link decides the first screen during open(). A depth of 1 means
    // that no site list lies underneath.
    ASSERT_EQ(topName(), "roomScreen");
    EXPECT_EQ(navigator()->property("depth").toInt(), 1);
    EXPECT_EQ(top()->property("screenName").toString(), "Ann Lee");
    EXPECT_EQ(top()->property("roomName").toString(), "lounge");
    EXPECT_NE(findNamed(top(), "largeRoomView"), nullptr);
    EXPECT_EQ(app::UserPrefs::screenName(), "Ann Lee") << "the room is entered under the link's name";
    grab("deeplink-room.png");

    // The second start hands its link over the local socket to this one.
    const QString name = "halvex-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The random part of the name keeps this socket apart from a running app and from other test
    // runs. The first instance has to listen before the second can hand anything over.
    ui::shell::SingleInstance running(name);
    ASSERT_TRUE(running.listen());
    // Passes the arguments on by the same call that open() uses for the launch arguments, so a
    // link takes the same path whether it comes at the start or later.
    QObject::connect(&running, &ui::shell::SingleInstance::invoked,
                     [](const QStringList& args) { Runtime::instance().invoke(args); });
    ui::shell::SingleInstance second(name);
    ASSERT_TRUE(second.handOver({"brevant:?room=nightsky&screenName=Bo"}));
    // top() is tested first, since there may be no current screen for a moment while one room
    // replaces the other.
    ASSERT_TRUE(waitFor([&] { return top() && top()->property("roomName").toString() == "nightsky"; }));
    EXPECT_EQ(navigator()->property("depth").toInt(), 1) << "the first room was left, not covered";
    EXPECT_EQ(top()->property("screenName").toString(), "Bo");
    EXPECT_TRUE(waitFor([] { return app::UserPrefs::screenName() == "Bo"; }));

    // Leaving the room a link opened first shows the site list.
    clickNamed("Leave");
    // No list was ever opened in this run, so leaving cannot simply go back a step; the list has
    // to be created and its sites loaded now.
    ASSERT_TRUE(waitTop("sitesView"));
    EXPECT_FALSE(rows("All sites").isEmpty());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace

namespace {

// The same window against the stand-in's media server as well, so the room screen really enters.
class RoomScreenTest : public ScreensTest {
protected:
    int membersIn(const QString& room) {
        // A room the server does not know yet counts as empty rather than failing, so the method
        // can be polled before anyone has joined.
        standin::media::Room* r = media.room(room);
        return r ? int(r->members().size()) : 0;
    }
    int callsNamed(const QString& name) const {
        // Counts calls since the server started, so a test for "once" holds for the whole run and
        // not just for the last step.
        return int(std::count_if(media.calls().begin(), media.calls().end(),
                                 [&](const auto& c) { return c.name == name; }));
    }
    RoomScreenTest() {
        // No remote logger here: nothing of it is under test.
        MainController::Factories f;
        // The gateway address in the settings is replaced before they reach Logger::Initialize.
        // The factory is set in the constructor because open() is what puts the controller to
        // work.
        f.initializeLogger = [](std::shared_ptr<services::Settings> settings) {
            settings->setLoggerGatewayUrl(QString());
            services::Logger::Initialize(std::move(settings));
        };
        controller().setFactories(std::move(f));
    }
    // A member of the derived class, so it starts after the base has installed the virtual clock,
    // and it is gone before the base destructor takes down the window and shell.
    standin::media::testing::MediaStandin media;
};

TEST_F(RoomScreenTest, TheLinkedRoomIsEnteredAndItsLeaveEjectsOnceAndShowsTheSiteList) {
    // The asset windows follow the room as the app wires them (and forget it at the end).
    ui::assets::AssetsController& assets = ui::assets::AssetsController::instance();
    // Attached before open(), so the controller's first session is already seen by the asset
    // windows.
    assets.attach(controller());
    // The assets controller is shared by the whole process. The guard also runs when an ASSERT
    // ends the test early, so it cannot go on following a room that no longer exists.
    const auto forget = qScopeGuard([&] { assets.follow(nullptr); });
    open(platform::devices::linuxDesktop(), {1024, 768}, {"brevant:?room=lounge&screenName=Ann%20Lee"});
    ASSERT_EQ(topName(), "roomScreen");
    // Both ends are awaited: the controller reports that it is initialised, and the server counts
    // one member in the room. On a time-out the last alert's text explains the failure.
    ASSERT_TRUE(waitFor([&] { return controller().isInitialized() && membersIn("lounge") == 1; }, 10000))
        << (alerts.last() ? alerts.last()->text().toStdString() : "");
    EXPECT_TRUE(top()->isEnabled());
    QQuickItem* ask = findNamed(top(), "askToSpeakBtn");
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(waitFor([&] { return !ask->property("text").toString().isEmpty(); }, 3000))
        << "the room's parts start once the controller reports it is initialised";
    grab("app-room-entered.png");

    // A presenter's picture is open: the back sequence closes its window before it leaves the room.
    QImage slide(64, 48, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    slide.fill(Qt::darkCyan);
    const QString slidePath = store.filePath("slide.png");
    ASSERT_TRUE(slide.save(slidePath));
    // The reference is valid because the wait above has already seen a member in this room.
    standin::media::Room& lounge = *media.room("lounge");
    standin::media::testing::showAsset(lounge, "Slide", "Image", QUrl::fromLocalFile(slidePath).toString());
    ASSERT_TRUE(waitFor([&] { return assets.windowCount() == 1; }));
    // Three results are possible: empty if no window closed, true if it closed while the session
    // was still open, false if the session went first.
    std::optional<bool> inRoomWhenClosed;
    // Declared after inRoomWhenClosed and so destroyed before it, and before the guard above runs.
    // The handler therefore cannot write to a variable that is gone.
    QObject watching; // the connection goes with this test
    QObject::connect(&assets, &ui::assets::AssetsController::windowsChanged, &watching, [&] {
        // Records the first time the count reaches zero; later changes do not overwrite it.
        if (assets.windowCount() == 0 && !inRoomWhenClosed)
            inRoomWhenClosed = controller().isInitialized();
    });
    clickNamed("Leave");
    // There is no wait after the click: the window must close as part of leaving. The ASSERT also
    // protects the dereference that follows.
    ASSERT_TRUE(inRoomWhenClosed.has_value()) << "the asset window is closed";
    EXPECT_TRUE(*inRoomWhenClosed) << "closed before the session";
    ASSERT_TRUE(waitTop("sitesView"));
    EXPECT_TRUE(waitFor([&] { return membersIn("lounge") == 0; }));
    // Leaves time for a second eject that comes late; without the pause a count of 1 could be read
    // too early.
    testsupport::runFor(100);
    EXPECT_EQ(callsNamed("EjectRoomMember"), 1) << "the back sequence ejects once, nothing after it";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
