#include "support/Output.h"
#include "support/Peers.h"

#include "roomapi/api/HalvexAPI.h"
#include "services/Settings.h"
#include "standin/media/Room.h"
#include "standin/media/RoomTables.h"
#include "standin/media/testing/AssetRows.h"
#include "standin/media/testing/MediaStandin.h"
#include "ui/assets/AssetsController.h"
#include "ui/assets/VideoAssetPopup.h"
#include "ui/room/ComponentSizingUtils.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QVideoSink>
#include <gtest/gtest.h>

using standin::media::testing::MediaStandin;
using standin::media::testing::runFor;
using standin::media::testing::waitFor;

namespace {

// A room window of phone size with a stage in it; the asset windows' layer over it.
const char* kScene = R"(
import QtQuick
import QtQuick.Window
import Halvex.Theme
import Halvex.Assets

Window {
    id: window
    required property AssetsController controller
    width: 480; height: 640; visible: true; color: Theme.windowColor
    Rectangle {
        objectName: "stage"
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: Theme.screenSpacing }
        height: parent.height / 2
        color: Theme.headerColor
        Text {
            anchors.centerIn: parent
            text: "Speaker stage"
            color: Theme.headerTextColor
            font.pixelSize: Theme.headerFontSize
        }
    }
    AssetWindowsLayer { anchors.fill: parent; controller: window.controller }
}
)";

TEST(AssetWindowShot, AVideoAssetWindowOverTheStage) {
    MediaStandin standin{MediaStandin::Options{.assets = true}};
    HALVEX_REQUIRE_PEER(standin.assetsReady(), "the asset clip");
    services::Settings settings;
    settings.setVideoAssetsUrl(MediaStandin::assetsUrl());
    standin.server().script().bandwidthKbps = [] { return std::optional<int>(1000); };
    roomapi::HalvexAPI api;
    api.setConnString(MediaStandin::roomAppUrl());
    api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 1, QStringLiteral("SID-1"));
    ASSERT_TRUE(
        waitFor([&] { return api.State() == roomapi::HalvexAPI::READY && api.Room()->KeyFrameLoaded(); }));

    ui::assets::AssetsController controller;
    // The API and the settings are passed as getters to locals declared before the controller, so
    // they outlive it.
    controller.follow(ui::assets::makeRoomEnvironment([&] { return &api; }, [&] { return &settings; }));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The scene declares controller as a required property, so it has to be set before the scene
    // is loaded; without it no root object would be made.
    engine.setInitialProperties({{"controller", QVariant::fromValue(static_cast<QObject*>(&controller))}});
    engine.loadData(kScene);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    // Asset windows are sized from the real window here, 480 by 640 as the scene sets it.
    ui::room::ComponentSizingUtils::setApplicationSizeProvider([window] { return window->size(); });

    auto& lobby = *standin.room(QStringLiteral("lobby"));
    const int id = standin::media::testing::showAsset(lobby, "Test clip", "Video", "testclip_");
    ASSERT_TRUE(waitFor([&] { return controller.window(id) != nullptr; }));
    auto* popup = qobject_cast<ui::assets::VideoAssetPopup*>(controller.window(id));
    ASSERT_TRUE(waitFor([&] { return !popup->loading(); }, 10000));
    // Not loading does not yet mean that a sink is there, and the connection below needs one.
    ASSERT_TRUE(waitFor([&] { return popup->video()->videoSink() != nullptr; }));
    int frames = 0;
    QObject::connect(popup->video()->videoSink(), &QVideoSink::videoFrameChanged, window, [&] { ++frames; });
    // Ten frames show that the video is running and not merely opened.
    ASSERT_TRUE(waitFor([&] { return frames >= 10; }, 8000));
    // A frame that reached the sink still has to be rendered before it can be grabbed.
    runFor(200);

    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(
        testsupport::outputPath(QStringLiteral("assets"), QStringLiteral("video-asset-window.png"))));
    // The test pattern's colour bars in the middle, where the asset window sits (an empty window
    // would show one or two colours).
    QSet<QRgb> colours;
    const QPoint centre(shot.width() / 2, shot.height() / 2);
    // Samples 21 rows of 31 points, 651 pixels in all, in a patch of 120 by 80 image pixels around
    // the centre. The set keeps each colour once.
    for (int dy = -40; dy <= 40; dy += 4)
        for (int dx = -60; dx <= 60; dx += 4)
            colours.insert(shot.pixel(centre + QPoint(dx, dy)));
    EXPECT_GE(colours.size(), 6);
    // The provider captured a pointer to the window, which is destroyed with the engine when the
    // test ends.
    ui::room::ComponentSizingUtils::setApplicationSizeProvider({});
}

} // namespace
