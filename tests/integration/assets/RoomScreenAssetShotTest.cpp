#include "support/Output.h"
#include "support/Peers.h"
#include "support/QuickItems.h"

#include "app/MainController.h"
#include "app/StylesController.h"
#include "foundation/theme/Theme.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "services/Logger.h"
#include "services/Settings.h"
#include "standin/media/Room.h"
#include "standin/media/RoomTables.h"
#include "standin/media/testing/AssetRows.h"
#include "standin/media/testing/MediaStandin.h"
#include "standin/web/testing/WebStandin.h"
#include "ui/assets/AssetsController.h"
#include "ui/assets/VideoAssetPopup.h"
#include "ui/assets/VideoController.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ThemeStyles.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoSink>
#include <gtest/gtest.h>

using app::MainController;
using standin::media::testing::MediaStandin;
using standin::media::testing::runFor;
using standin::media::testing::waitFor;

using testsupport::findNamed;

namespace {

// The app as main() makes it (the shell, the window, the asset windows following the controller's
// sessions) on a desktop, entering the stand-in's lounge by a deep link; the room's host shows a
// video asset, and the screen is grabbed with the asset window over the speaker stage.
TEST(RoomScreenAssetShot, AVideoAssetWindowOverTheAppsRoomScreen) {
    MediaStandin media{MediaStandin::Options{.assets = true}};
    HALVEX_REQUIRE_PEER(media.assetsReady(), "the asset clip (" + media.assetsError().toStdString() + ")");
    // Fixes the bandwidth figure at 1000 kbps, so that the stream picked does not hang on the
    // speed of the machine. The check on streamName() below relies on it: the prefix testclip_
    // must end up as testclip_512K.
    media.server().script().bandwidthKbps = [] { return std::optional<int>(1000); };
    standin::web::testing::WebStandin web{standin::web::testing::WebStandin::Options{.demo = true}};
    QTemporaryDir store;
    platform::setStoreLocation(store.path());
    platform::Runtime::instance().setDevice(platform::devices::linuxDesktop());
    foundation::util::PlatformUtils::resetForTests();
    // Drops a controller left by an earlier test in this process, so that instance() below does
    // not carry on with old state when it gets the factories.
    MainController::release();
    app::StylesController::resetForTests();
    MainController::Factories factories;
    factories.initializeLogger = [](std::shared_ptr<services::Settings> settings) {
        // This has to come before Initialize, and settings must not be used after the std::move.
        settings->setLoggerGatewayUrl(QString()); // no remote logging here
        services::Logger::Initialize(std::move(settings));
    };
    MainController::instance().setFactories(std::move(factories));
    ui::assets::AssetsController::instance().attach(MainController::instance());

    {
        // The inner scope ends the lives of the styles, the engine and the shell, in that order,
        // before the singletons they work with are released below.
        ui::shell::Shell shell(MainController::instance(), QStringLiteral("m.brevant.com"));
        ui::shell::Shell::setInstance(&shell);
        // The link is handed over before start(), so it is already there when the shell starts.
        // The %20 is the escaped space in the screen name.
        platform::Runtime::instance().invoke({QStringLiteral("brevant:?room=lounge&screenName=Ann%20Lee")});
        shell.start();
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine.load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
        ASSERT_FALSE(engine.rootObjects().isEmpty());
        // The singleton belongs to this engine. ThemeStyles is given a reference to it and is
        // declared after the engine, so it is destroyed first.
        auto* theme =
            engine.singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
        ASSERT_NE(theme, nullptr);
        ui::shell::ThemeStyles styles(*app::StylesController::instance().styleSheet(), *theme);
        auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        window->resize(1024, 768);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitFor([&] { return MainController::instance().isInitialized(); }, 10000));
        QQuickItem* stage = findNamed(window->contentItem(), QStringLiteral("videoArea"));
        ASSERT_NE(stage, nullptr) << "the speaker stage";

        auto& lounge = *media.room(QStringLiteral("lounge"));
        // The id ties the two sides together: the room shows the asset under it, and the
        // controller's window is looked up by the same id once the news has reached the client.
        const int id = standin::media::testing::showAsset(lounge, "Test clip", "Video", "testclip_");
        ui::assets::AssetsController& assets = ui::assets::AssetsController::instance();
        ASSERT_TRUE(waitFor([&] { return assets.window(id) != nullptr; }));
        auto* popup = qobject_cast<ui::assets::VideoAssetPopup*>(assets.window(id));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(waitFor([&] { return !popup->loading(); }, 10000)) << "no picture";
        EXPECT_EQ(popup->loader().streamName(), QStringLiteral("testclip_512K"));
        ASSERT_TRUE(waitFor([&] { return popup->video()->videoSink() != nullptr; }));
        // Ten changes of frame show that the clip is running, where one could be a still. With
        // window as the context object the lambda runs on the GUI thread, so a plain int is
        // enough.
        int frames = 0;
        QObject::connect(popup->video()->videoSink(), &QVideoSink::videoFrameChanged, window,
                         [&] { ++frames; });
        ASSERT_TRUE(waitFor([&] { return frames >= 10; }, 8000));
        // The sink reports a frame when it receives it, not when the scene has drawn it, so the
        // event loop gets a little longer before the grab.
        runFor(200);

        const QImage shot = window->grabWindow();
        ASSERT_FALSE(shot.isNull());
        ASSERT_TRUE(shot.save(
            testsupport::outputPath(QStringLiteral("assets"), QStringLiteral("app-room-video-asset.png"))));

        // The window lies over the stage, and shows the clip's colour bars (an empty window would
        // show one or two colours).
        QQuickItem* assetWindow = findNamed(window->contentItem(), QStringLiteral("assetVideo"));
        ASSERT_NE(assetWindow, nullptr);
        // The two items have different parents, so both rectangles are taken in scene coordinates.
        // The pixel lookups below use the same coordinates, which match the image at a device
        // pixel ratio of 1.
        const QRectF windowRect(assetWindow->mapToScene(QPointF(0, 0)), assetWindow->size());
        const QRectF stageRect(stage->mapToScene(QPointF(0, 0)), stage->size());
        EXPECT_TRUE(windowRect.intersects(stageRect)) << "over the speaker stage";
        QSet<QRgb> colours;
        const QPoint centre = windowRect.center().toPoint();
        // Samples 21 rows of 31 points, 651 in all, from a patch 120 by 80 pixels around the
        // window's centre. The set keeps each colour once, so its size is the number of distinct
        // colours.
        for (int dy = -40; dy <= 40; dy += 4)
            for (int dx = -60; dx <= 60; dx += 4)
                colours.insert(shot.pixel(centre + QPoint(dx, dy)));
        EXPECT_GE(colours.size(), 6);

        // Asset windows and session are closed while the shell and the engine still exist, and the
        // short run lets events queued by the closing be handled before they go.
        ui::assets::AssetsController::instance().closeAll();
        MainController::instance().closeSession();
        runFor(100);
    }
    app::StylesController::resetForTests();
    MainController::release();
    platform::Runtime::resetInstance();
    foundation::util::PlatformUtils::resetForTests();
    platform::setStoreLocation(QString());
}

} // namespace
