/*
 * Shows Ann's published stream in a QML window through Bob's player and saves a grab of it. The
 * player writes into the sink that belongs to the VideoOutput, and a count of the sink's pictures
 * tells when the window is worth grabbing. Sampled colours then separate a real picture from the
 * black background.
 */
#include "MediaRoomFixture.h"

#include "support/Output.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace integration::media {

namespace {
const char* kScene = R"(
import QtQuick
import QtMultimedia
Window {
    width: 320; height: 240; visible: true; color: "black"
    VideoOutput { objectName: "video"; anchors.fill: parent }
}
)";
} // namespace

// A QML VideoOutput shows another member's played queue stream from the stand-in; the window is
// grabbed to $HALVEX_TEST_OUTPUT/media/played-stream.png.
TEST_F(MediaRoomTest, VideoOutputShowsAPlayedQueueStream) {
    Member ann(QStringLiteral("Ann"), devices);
    Member bob(QStringLiteral("Bob"), devices);
    ASSERT_TRUE(ann.join());
    ASSERT_TRUE(bob.join());

    QQmlApplicationEngine engine;
    engine.loadData(kScene);
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    QObject* video = window->findChild<QObject*>(QStringLiteral("video"));
    ASSERT_NE(video, nullptr);
    auto* sink = video->property("videoSink").value<QVideoSink*>();
    ASSERT_NE(sink, nullptr);
    bob.played()->player()->setVideoSink(sink);

    ann.enterQueue();
    int frames = 0;
    QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [&] { ++frames; });
    ASSERT_TRUE(waitFor([&] { return frames >= 15; }, 8000));
    // The sink's signal comes before the scene is drawn, so the event loop runs a little longer to
    // let the window render the picture.
    runFor(100);
    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(
        shot.save(testsupport::outputPath(QStringLiteral("media"), QStringLiteral("played-stream.png"))));
    // The picture, not the black window: the synthetic picture has many colours.
    QSet<QRgb> colours;
    // Every eighth pixel both ways is enough: a 320 by 240 grab gives 40 times 30, or 1200
    // samples.
    for (int y = 0; y < shot.height(); y += 8)
        for (int x = 0; x < shot.width(); x += 8)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    // The sink belongs to the engine's scene, and the engine is destroyed before Bob, so his
    // player has to let go of it first.
    bob.played()->player()->setVideoSink(nullptr);
}

} // namespace integration::media
