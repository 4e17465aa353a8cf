#include "RoomClients.h"

#include "support/Output.h"
#include "support/Peers.h"
#include "support/QmlEngine.h"
#include "support/QuickItems.h"

#include "platform/resources/ResourceManager.h"
#include "roomapi/api/PublishingServices.h"
#include "standin/media/MediaFiles.h"
#include "standin/media/SimulatedMember.h"
#include "ui/room/NetStreamSizeInfo.h"
#include "ui/room/SpeakerController.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVideoSink>
#include <gtest/gtest.h>

using roomclients::Client;
using standin::media::MediaFiles;
using standin::media::SimulatedMember;
using testsupport::runFor;
using testsupport::waitFor;

using testsupport::findNamed;

namespace {

// How many colours a window region shows (a test picture has many, an empty box one or two).
int coloursIn(const QImage& image, const QRect& region) {
    QSet<QRgb> colours;
    // Clipping to the image keeps pixel() within its valid range. A region wholly outside leaves
    // an empty rectangle, so the loops do not run and the result is 0.
    const QRect r = region.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. A
    // 100 by 40 region gives 25 times 10 samples.
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The room screens in a real window (real GL for the video surfaces), with Ann's session in the
// stand-in's room, grabbed to $HALVEX_TEST_OUTPUT/room/.
class RoomVideoShotTest : public roomclients::RoomClientsTest {
protected:
    // Takes things down from user to used: the engines, then the speaker controller that points at
    // Ann's controller, then Ann. The fields' own destruction would come only after this body, too
    // late for the ResourceManager reset, which has to follow the engines.
    ~RoomVideoShotTest() override {
        engine.reset();
        annsWindow.reset();
        next.reset();
        ann.reset();
        speakers.clear();
        platform::ResourceManager::resetInstance();
    }
    // A member played by the stand-in, speaking its looping picture (with its name on it) when its
    // turn comes.
    SimulatedMember* simulated(const QString& name, int toneHz) {
        SimulatedMember::Options o;
        o.roomUrl = standin.directRoomAppUrl() + QStringLiteral("lobby");
        o.screenName = name;
        // An empty path means that no loop file could be provided; the caller then gets null and
        // has to check for it.
        o.loopFile = MediaFiles::ensureMemberLoop(MediaFiles::cacheFolder(), name, toneHz);
        if (o.loopFile.isEmpty())
            return nullptr;
        // The vector owns the members through unique_ptr, so pointers returned earlier stay valid
        // when it grows. The caller waits for isJoined() before asking a member to speak.
        speakers.push_back(std::make_unique<SimulatedMember>(o));
        speakers.back()->join();
        return speakers.back().get();
    }
    void enterAnn(bool moderator) {
        ann = std::make_unique<Client>(QStringLiteral("session-ann"));
        if (moderator)
            ann->joinWithTicket(QStringLiteral("moderator-ticket"));
        else
            ann->joinAnonymous(QStringLiteral("Ann"));
        ASSERT_TRUE(ann->ready());
        // Made after ready(), which puts the session into the controller and marks it initialised,
        // so the speaker controller starts with both in place.
        next = std::make_unique<ui::room::SpeakerController>(&ann->controller);
    }
    void load(const char* screen, QSize size) { load(screen, size, ann->controller, *next); }
    // The parameter `speakers` hides the field of the same name, which holds the simulated
    // members.
    void load(const char* screen, QSize size, QObject& controller, ui::room::SpeakerController& speakers) {
        // Destroys the old window before the new one is built, so two screens are not alive at
        // once unless the caller has moved the engine elsewhere. Until the new window is found
        // below, `window` must not be used.
        engine.reset();
        engine = std::make_unique<QQmlApplicationEngine>();
        testsupport::useAppModules(*engine, warnings);
        // Set before loadData() because the bindings in the source look these names up while the
        // screen is created.
        engine->rootContext()->setContextProperty(QStringLiteral("testController"), &controller);
        engine->rootContext()->setContextProperty(QStringLiteral("testSpeakers"), &speakers);
        const QString source = QStringLiteral("import QtQuick\nimport QtQuick.Window\nimport Halvex.Room\n"
                                              "Window {\n width: %1\n height: %2\n visible: true\n"
                                              " %3 { anchors.fill: parent; controller: testController;"
                                              " nextSpeakers: testSpeakers.nextSpeakers }\n}\n")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(QString::fromLatin1(screen));
        // The URL is only the base for relative names and the place shown in warnings; the source
        // itself comes from the string above.
        engine->loadData(source.toUtf8(), QUrl(QStringLiteral("qrc:/roomshot/Test.qml")));
        ASSERT_FALSE(engine->rootObjects().isEmpty()) << warnings.join('\n').toStdString();
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    }
    QQuickItem* item(const char* name) const {
        return findNamed(window->contentItem(), QString::fromLatin1(name));
    }
    // A missing item gives "-", which a failed comparison shows as different from an empty label.
    QString text(const char* name) const {
        return item(name) ? item(name)->property("text").toString() : "-";
    }
    // Picks the box by what the loaded screen contains, so expectLiveSpeaker() serves both the
    // phone and the tablet layout.
    QString speakerBox() const {
        return item("video") ? QStringLiteral("video") : QStringLiteral("speakerPanel");
    }
    // Waits for `count` more pictures on the named video surface.
    bool pictures(const char* output, int count) {
        QQuickItem* video = item(output);
        auto* sink = video ? video->property("videoSink").value<QVideoSink*>() : nullptr;
        if (!sink)
            return false;
        int frames = 0;
        // The callback refers to the local counter, so it must be disconnected before this method
        // returns. Counting starts at zero here, so pictures shown earlier do not help to reach
        // `count`.
        const auto c = QObject::connect(sink, &QVideoSink::videoFrameChanged, sink, [&] { ++frames; });
        const bool ok = waitFor([&] { return frames >= count; }, 10000);
        QObject::disconnect(c);
        return ok;
    }
    QImage grab(const QString& file) {
        // Lets the scene draw the latest picture and layout before the grab.
        runFor(100);
        const QImage shot = window->grabWindow();
        EXPECT_TRUE(shot.save(testsupport::outputPath(QStringLiteral("room"), file)));
        return shot;
    }
    // The laid-out picture of the played stream, in window pixels.
    QRect streamRect() const {
        // Needs a screen with a laid-out "streamParent". After loading a screen the tests wait for
        // its width to be above 0 before they come here.
        QQuickItem* parent = item("streamParent");
        return parent->mapRectToScene(QRectF(0, 0, parent->width(), parent->height())).toRect();
    }
    // The stream is laid out inside its box, upright, and the box's labels say who speaks.
    void expectLiveSpeaker(const QImage& shot, QSize picture) {
        QQuickItem* box = findNamed(window->contentItem(), speakerBox());
        ASSERT_NE(box, nullptr);
        const QRect boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toRect();
        const QRect video = streamRect();
        EXPECT_TRUE(boxRect.contains(video)) << "the picture stays inside its box";
        // It fills the box's width or its height, with the sender's proportions.
        EXPECT_TRUE(video.width() == boxRect.width() || video.height() == boxRect.height());
        // The tolerance absorbs rounding to whole pixels: for a 320 by 240 picture the ratio is
        // 1.333, and a rectangle of 360 by 271 still passes with 1.328.
        EXPECT_NEAR(double(video.width()) / video.height(), double(picture.width()) / picture.height(), 0.02);
        EXPECT_EQ(item("streamDisplay")->rotation(), 0);
        // The margin of 8 pixels keeps the box's edges and surroundings out of the count, so the
        // colours must come from the picture.
        EXPECT_GT(coloursIn(shot, video.adjusted(8, 8, -8, -8)), 8);
        EXPECT_EQ(text("speakerLabel"), "Ava");
        // The time runs down during the test, so only its form is checked, such as "1:05 left".
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d+:\\d\\d left$")).match(text("timeLabel")).hasMatch())
            << text("timeLabel").toStdString();
        EXPECT_EQ(text("nextSpeakerLabel"), "Next: Ben");
    }

    std::vector<std::unique_ptr<SimulatedMember>> speakers;
    std::unique_ptr<Client> ann;
    std::unique_ptr<ui::room::SpeakerController> next;
    QStringList warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Holds Ann's engine while `engine` serves Bob's screen.
    std::unique_ptr<QQmlApplicationEngine> annsWindow;
    // Not owned: it belongs to the scene in `engine` and is valid only as long as that scene.
    QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(RoomVideoShotTest, PhoneAndTabletRoomsWithTheLiveSpeaker) {
    HALVEX_REQUIRE_PEER(MediaFiles::ffmpegAvailable(), "ffmpeg (the simulated speaker's picture)");
    SimulatedMember* ava = simulated(QStringLiteral("Ava"), 440);
    SimulatedMember* ben = simulated(QStringLiteral("Ben"), 550);
    ASSERT_TRUE(ava && ben);
    ASSERT_TRUE(waitFor([&] { return ava->isJoined() && ben->isJoined(); }));
    // Ava must be publishing before Ben asks, which makes her the speaker and him the next one, as
    // the label checks expect.
    ava->askToSpeak();
    ASSERT_TRUE(waitFor([&] { return ava->isPublishing(); }));
    ben->askToSpeak();
    enterAnn(false);
    ASSERT_TRUE(waitFor([&] { return next->nextSpeaker() == "Ben"; }));
    const QSize picture(320, 240); // what the simulated member sends and describes

    load("SmallRoomView", {360, 640});
    ASSERT_TRUE(pictures("streamVideo", 10));
    ASSERT_TRUE(waitFor([&] { return item("streamParent")->width() > 0; }));
    expectLiveSpeaker(grab(QStringLiteral("room-phone-portrait-live.png")), picture);

    window->resize(640, 360);
    // The new height on the item shows that the layout has followed the resize; a grab before that
    // could still show the portrait arrangement.
    ASSERT_TRUE(waitFor([&] { return item("video")->height() == 360; }));
    ASSERT_TRUE(pictures("streamVideo", 5));
    const QImage landscape = grab(QStringLiteral("room-phone-landscape-live.png"));
    expectLiveSpeaker(landscape, picture);
    // At 4:3 a height of 360 needs a width of 480, which fits into 640, so the height is the limit
    // here.
    EXPECT_EQ(streamRect().height(), 360) << "as tall as the screen, not cut off";

    load("LargeRoomView", {1024, 768});
    ASSERT_TRUE(pictures("streamVideo", 10));
    ASSERT_TRUE(waitFor([&] { return item("streamParent")->width() > 0; }));
    expectLiveSpeaker(grab(QStringLiteral("room-tablet-live.png")), picture);
    // load() does not clear the list, so this covers the warnings of both screens.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(RoomVideoShotTest, ThePhoneRoomShowsTheUsersOwnCameraWhileTheUserSpeaks) {
    enterAnn(true);
    ann->api().OutAPI()->EnterSpeakersQueue(ann->api().RoomMemberID(),
                                            ann->room().DefaultSpeakersQueue()->ID(), -1, -1);
    // The screen is loaded only after publishing has begun, so it has to pick up a turn that is
    // already running.
    ASSERT_TRUE(waitFor([&] { return ann->api().PublishingSvcs()->IsPublishing(); }));
    load("SmallRoomView", {360, 640});
    ASSERT_TRUE(waitFor([&] { return ann->controller.broadcasting(); }));
    ASSERT_TRUE(pictures("localVideo", 5));
    QQuickItem* preview = item("previewParent");
    ASSERT_TRUE(preview && preview->isVisible());
    // The preview takes the place of the played stream while the user speaks.
    EXPECT_FALSE(item("streamParent")->isVisible());
    const QImage shot = grab(QStringLiteral("room-phone-preview.png"));
    const QRect area = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height())).toRect();
    QQuickItem* box = item("video");
    EXPECT_TRUE(box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toRect().contains(area));
    EXPECT_GT(coloursIn(shot, area.adjusted(8, 8, -8, -8)), 8);
    // The camera captures at the size the preview shows it.
    auto* camera = ann->api().PublishingSvcs()->Cam();
    // The preview is as wide as the 360 pixel window, and at 4:3 that makes 360 * 3 / 4 = 270
    // pixels of height.
    EXPECT_EQ(QSize(camera->width(), camera->height()), QSize(360, 270));
    EXPECT_EQ(text("timeLabel"), "No limit");

    // Bob's tablet room shows Ann's pictures at the size her camera takes them.
    Client bob(QStringLiteral("session-bob"));
    bob.joinAnonymous(QStringLiteral("Bob"));
    ASSERT_TRUE(bob.ready());
    ui::room::SpeakerController bobsSpeakers(&bob.controller);
    // Moving the engine out leaves `engine` empty, so the reset inside load() does not close Ann's
    // window.
    annsWindow = std::move(engine); // Ann's stage goes on describing her picture
    load("LargeRoomView", {1024, 768}, bob.controller, bobsSpeakers);
    ASSERT_TRUE(pictures("streamVideo", 10));
    auto* sink = item("streamVideo")->property("videoSink").value<QVideoSink*>();
    // Compares the decoded picture with the camera's current mode, so it also shows that the
    // changed capture size reached the other client.
    EXPECT_EQ(sink->videoFrame().size(), QSize(camera->width(), camera->height()));
    ASSERT_TRUE(waitFor([&] { return item("streamParent")->width() > 0; }));
    const QImage atBob = grab(QStringLiteral("room-tablet-camera.png"));
    EXPECT_GT(coloursIn(atBob, streamRect().adjusted(8, 8, -8, -8)), 8);
    EXPECT_EQ(text("speakerLabel"), "Max Moderator");
    // Bob and his speaker controller are locals and go when this body ends, before the fixture's
    // destructor runs, so its reset of the engine would come too late. Closing both windows here
    // also lets warnings from their teardown count in the checks below.
    engine.reset(); // before Bob's session goes
    annsWindow.reset();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}
