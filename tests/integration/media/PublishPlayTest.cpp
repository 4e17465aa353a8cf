#include "MediaRoomFixture.h"

#include "platform/rtmp/server/StreamRegistry.h"
#include "roomapi/datamodel/Entities.h"

#include <QFile>
#include <QRegularExpression>

namespace integration::media {

using roomapi::PublishingServices;

namespace {

const platform::rtmp::StreamRegistry::Live* live(MediaStandin& standin, const QString& name) {
    return standin.server().rtmp().streams().find(name);
}

bool publishedAppend(MediaStandin& standin, const QString& name) {
    const auto* l = live(standin, name);
    return l && l->publisher && l->type == QLatin1String("append");
}

double fraction(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('/'));
    return parts.size() == 2 && parts[1].toDouble() != 0 ? parts[0].toDouble() / parts[1].toDouble() : 0;
}

// One entry of the probed stream of a kind ("video", "audio"); ffprobe starts each stream's
// entries with codec_name.
QString entry(const QString& probed, const QString& kind, const QString& key) {
    for (const QString& block : probed.split(QStringLiteral("codec_name="))) {
        if (!block.contains(QStringLiteral("codec_type=") + kind))
            continue;
        if (key == QLatin1String("codec_name"))
            return block.section(QLatin1Char('\n'), 0, 0).trimmed();
        for (const QString& line : block.split(QLatin1Char('\n')))
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

// The five fields of a video information object as integers (AMF0 carries them as numbers).
QList<int> fields(const Value& info) {
    QList<int> out;
    for (const char* key : {"h", "w", "o", "p", "c"})
        out.append(info[key].toInt());
    return out;
}

Value videoInfo() {
    return Value::object({{"h", kHeight}, {"w", kWidth}, {"o", 0}, {"p", 2}, {"c", 1}});
}

} // namespace

// The server's Publish makes the member publish the default queue's stream in "append" mode;
// what reaches the server decodes to the camera's picture size and frame rate. Unpublish and a
// second Publish use the same stream.
TEST_F(MediaRoomTest, PublishesTheDefaultQueueStreamOnTheServersCommand) {
    Member ann(QStringLiteral("Ann"), devices);
    ASSERT_EQ(ann.publishing().State(), PublishingServices::NOT_CONNECTED);
    ASSERT_TRUE(ann.join());
    EXPECT_EQ(ann.publishing().State(), PublishingServices::NOT_PUBLISHING);
    const QString name = ann.streamName();
    ASSERT_FALSE(name.isEmpty());
    platform::rtmp::NetStream* stream = ann.publishing().stream();
    ASSERT_NE(stream, nullptr);

    ann.enterQueue();
    ASSERT_TRUE(waitFor([&] { return ann.publishing().IsPublishing(); }));
    ASSERT_TRUE(waitFor([&] { return publishedAppend(standin, name); }));
    EXPECT_TRUE(camera->isCapturing());
    // Two seconds of pictures.
    ASSERT_TRUE(waitFor([&] { return ann.publishing().publisher()->videoPacketsSent() >= 30; }, 8000));

    ann.exitQueue();
    ASSERT_TRUE(waitFor([&] { return ann.publishing().State() == PublishingServices::NOT_PUBLISHING; }));
    ASSERT_TRUE(waitFor([&] { return !live(standin, name) || !live(standin, name)->publisher; }));
    EXPECT_FALSE(camera->isCapturing());
    const quint32 streamId = stream->streamId();

    const QString file = standin.dataFolder() + QLatin1Char('/') + name + QStringLiteral(".flv");
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const QString probed = probe(file);
    SCOPED_TRACE(probed.toStdString());
    EXPECT_EQ(entry(probed, "video", "codec_name"), "flv1");
    EXPECT_EQ(entry(probed, "video", "width").toInt(), kWidth);
    EXPECT_EQ(entry(probed, "video", "height").toInt(), kHeight);
    EXPECT_NEAR(fraction(entry(probed, "video", "avg_frame_rate")), kFps, kFps * 0.1);
    EXPECT_GE(entry(probed, "video", "nb_read_frames").toInt(), 30);
    // Nellymoser at the microphone's rate (the service's 11 kHz).
    EXPECT_EQ(entry(probed, "audio", "codec_name"), "nellymoser");
    EXPECT_EQ(entry(probed, "audio", "sample_rate").toInt(), 11025);

    ann.enterQueue();
    ASSERT_TRUE(waitFor([&] { return ann.publishing().IsPublishing(); }));
    ASSERT_TRUE(waitFor([&] { return publishedAppend(standin, name); }));
    EXPECT_EQ(ann.publishing().stream(), stream);
    EXPECT_EQ(stream->streamId(), streamId);
    EXPECT_TRUE(ann.uncaught.isEmpty()) << ann.uncaught.join('\n').toStdString();
}

// Another member's played queue stream shows the speaker's pictures and "onVideoInfo"; while it
// is the first speaker itself, its played stream receives nothing, and it resumes afterwards.
TEST_F(MediaRoomTest, PlayedQueueStreamDecodesAndPausesWhileTheMemberSpeaks) {
    Member ann(QStringLiteral("Ann"), devices);
    Member bob(QStringLiteral("Bob"), devices);
    ASSERT_TRUE(ann.join());
    ASSERT_TRUE(bob.join());
    roomapi::QueueNetStream* played = bob.played();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->name(), ann.streamName());
    Viewer view(*played);
    EXPECT_FALSE(ann.publishing().SendMetaData(videoInfo())) << "not publishing yet";

    ann.enterQueue();
    ASSERT_TRUE(waitFor([&] { return ann.publishing().IsPublishing(); }));
    // The sender repeats its video information; the first that arrives is enough.
    ASSERT_TRUE(waitFor(
        [&] {
            EXPECT_TRUE(ann.publishing().SendMetaData(videoInfo()));
            return view.frames >= 10 && !view.videoInfo.empty();
        },
        8000));
    EXPECT_EQ(view.lastSize, QSize(kWidth, kHeight));
    EXPECT_EQ(fields(view.videoInfo.front()), fields(videoInfo()));
    EXPECT_EQ(played->player()->videoCodec(), QStringLiteral("Sorenson Spark"));

    // Bob becomes the first speaker: he publishes, and his own played stream stays silent.
    bob.enterQueue();
    ASSERT_TRUE(waitFor([&] { return bob.queue()->SpeakerList()->count() == 2; }));
    ann.exitQueue();
    ASSERT_TRUE(waitFor([&] { return bob.publishing().IsPublishing(); }));
    ASSERT_TRUE(waitFor([&] { return bob.publishing().publisher()->videoPacketsSent() >= 5; }));
    EXPECT_FALSE(bob.queue()->isReceiving());
    const int before = view.frames;
    ASSERT_TRUE(waitFor([&] { return bob.publishing().publisher()->videoPacketsSent() >= 25; }, 5000));
    EXPECT_LE(view.frames - before, 2) << "frames in flight only";

    // Ann speaks again after him: Bob's played stream resumes.
    ann.enterQueue();
    ASSERT_TRUE(waitFor([&] { return bob.queue()->SpeakerList()->count() == 2; }));
    bob.exitQueue();
    ASSERT_TRUE(waitFor([&] { return ann.publishing().IsPublishing() && bob.queue()->isReceiving(); }));
    const int resumed = view.frames;
    ASSERT_TRUE(waitFor([&] { return view.frames >= resumed + 10; }, 8000));
    EXPECT_TRUE(ann.uncaught.isEmpty()) << ann.uncaught.join('\n').toStdString();
    EXPECT_TRUE(bob.uncaught.isEmpty()) << bob.uncaught.join('\n').toStdString();
}

// "SendMicAndCamList" from the server reaches the stand-in as the two lists with the attached
// devices selected.
TEST_F(MediaRoomTest, SendMicAndCamListAnswersTheServersCommand) {
    Member ann(QStringLiteral("Ann"), devices);
    ASSERT_TRUE(ann.join());
    // The stand-in may ask once by itself after the join; this is the answer to one more.
    ASSERT_TRUE(waitFor([&] { return !standin.callsNamed(QStringLiteral("UpdateCamList")).isEmpty(); }));
    const qsizetype asked = standin.callsNamed(QStringLiteral("UpdateCamList")).size();
    ASSERT_TRUE(standin.runCommand(QStringLiteral("lobby"), ann.api->RoomMemberID(),
                                   QStringLiteral("SendMicAndCamList")));
    ASSERT_TRUE(waitFor([&] { return standin.callsNamed(QStringLiteral("UpdateCamList")).size() > asked; }));
    const auto mics = standin.callsNamed(QStringLiteral("UpdateMicList"));
    const auto cams = standin.callsNamed(QStringLiteral("UpdateCamList"));
    ASSERT_EQ(mics.size(), asked + 1);
    EXPECT_EQ(mics.last().args.value(0).toInt(), ann.api->RoomMemberID());
    EXPECT_EQ(mics.last().args.value(1),
              Value::array({Value::object({{"Name", microphone->name()}, {"Selected", true}})}));
    EXPECT_EQ(cams.last().args.value(1),
              Value::array({Value::object({{"Name", camera->name()}, {"Selected", true}})}));
}

} // namespace integration::media
