#include "MediaTestSupport.h"

#include "platform/media/FrameStamp.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/SyntheticCamera.h"
#include "platform/media/VideoEncoder.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QVideoSink>
#include <gtest/gtest.h>

using namespace platform::media;
using mediatest::kCodecWaitMs;
using mediatest::runFor;
using mediatest::waitFor;

namespace {

// Decoded pictures in a QML VideoOutput on a real (GL) window, grabbed to a PNG. The picture is
// shown at twice its size, exactly, so the time painted into it still reads back from the grab.
TEST(VideoOutput, ShowsDecodedPictures) {
    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setColor(Qt::black);
    QQmlComponent component(view.engine());
    component.setData(R"(
        import QtQuick
        import QtMultimedia
        Item {
            width: 640; height: 480
            VideoOutput { objectName: "video"; anchors.fill: parent; fillMode: VideoOutput.PreserveAspectFit }
        })",
                      QUrl("qrc:/VideoOutputTest.qml"));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    auto* root = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(root, nullptr);
    view.setContent(QUrl(), &component, root);
    view.resize(640, 480);
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.isExposed(); }, kCodecWaitMs));

    auto* output = root->findChild<QObject*>("video");
    ASSERT_NE(output, nullptr);
    auto* sink = output->property("videoSink").value<QVideoSink*>();
    ASSERT_NE(sink, nullptr);

    MediaPlayer player;
    player.setBufferTime(0);
    player.setVideoSink(sink);
    player.setAudioOutput(std::make_unique<NullAudioOutput>());
    qint64 lastShown = -1;
    QObject::connect(&player, &MediaPlayer::frameDecoded,
                     [&](const QVideoFrame& f, quint32) { lastShown = FrameStamp::read(f).value_or(-2); });

    VideoEncoderSettings settings;
    settings.size = QSize(320, 240);
    settings.fps = 10;
    settings.quality = 90;
    settings.bandwidth = 0;
    VideoEncoder encoder;
    const qint64 start = 1'700'000'000'000;
    for (int i = 0; i < 10; ++i) {
        const auto r = encoder.encode(
            SyntheticCamera::paintFrame(settings.size, i, start + 100 * i, "VideoOutput"), settings);
        ASSERT_TRUE(r.error.isEmpty());
        // No faster than the decoder takes them, so none is dropped on a busy machine.
        ASSERT_TRUE(waitFor([&] { return player.pendingPackets() < 4; }, kCodecWaitMs));
        player.pushVideo(quint32(100 * i), r.body);
    }
    ASSERT_TRUE(waitFor([&] { return player.decodedFrames() == 10; }, kCodecWaitMs));
    EXPECT_EQ(lastShown, start + 900);
    EXPECT_EQ(sink->videoSize(), QSize(320, 240));

    // Until the scene graph shows the last picture.
    QImage grab;
    waitFor(
        [&] {
            grab = view.grabWindow();
            return FrameStamp::read(grab) == start + 900;
        },
        kCodecWaitMs);
    const QString path = mediatest::outputPath("video-output.png");
    ASSERT_TRUE(grab.save(path));
    ASSERT_EQ(grab.size(), QSize(640, 480));
    EXPECT_EQ(FrameStamp::read(grab), start + 900) << "see " << path.toStdString();
    // The test picture's colour bars: the third from the left is cyan.
    const QColor bar = grab.pixelColor(200, 330);
    EXPECT_LT(bar.red(), 60);
    EXPECT_GT(bar.green(), 150);
    EXPECT_GT(bar.blue(), 150);
}

} // namespace
