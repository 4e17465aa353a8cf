// Streams: the speaker's stream relayed with its data messages, the video-asset application's
// recorded files with seek, and an independent player (the ffmpeg tool) on a demo speaker.
#include "standin/media/DemoRoom.h"
#include "standin/media/MediaFiles.h"
#include "standin/media/SimulatedMember.h"
#include "standin/media/testing/MediaStandin.h"

#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "support/Peers.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

using platform::amf::Value;
using platform::rtmp::FunctionClient;
using platform::rtmp::MediaMessage;
using platform::rtmp::NetStatusEvent;
using platform::rtmp::NetStream;

QString lobby() {
    return MediaStandin::roomAppUrl() + QStringLiteral("lobby");
}

QString streamOf(const RoomClient& c) {
    const Value queue = c.replica().rows("SpeakersQueue").begin()->second;
    return c.replica().rows("FMSStream")[queue["FMSStreamID"].toInt()]["Name"].toString();
}

// Status codes a stream reported, in order.
struct StreamWatch {
    QStringList codes;
    void on(NetStream& ns) {
        ns.addEventListener(
            NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "s"},
            [this](platform::Event& e) { codes.append(static_cast<NetStatusEvent&>(e).code()); });
    }
};

// A key frame and an inter frame of Sorenson Spark as FLV tag bodies: a relay looks at the first
// byte only.
QByteArray videoTag(bool key) {
    return QByteArray(1, char(key ? 0x12 : 0x22)) + QByteArray(40, '\x55');
}

TEST_F(MediaStandinTest, TheSpeakersStreamReachesEveryPlayerWithOnVideoInfo) {
    RoomClient speaker, listener, other;
    for (RoomClient* c : {&speaker, &listener, &other}) {
        c->connectAnonymous(lobby(), QStringLiteral("M"));
        ASSERT_TRUE(c->waitJoined());
    }
    const QString name = streamOf(listener);

    // One who is not the speaker may not publish the room's stream.
    auto* intruder = new NetStream(&other.connection());
    StreamWatch intruderWatch;
    intruderWatch.on(*intruder);
    intruder->publish(name, QStringLiteral("append"));
    ASSERT_TRUE(waitFor([&] { return !intruderWatch.codes.isEmpty(); }));
    EXPECT_EQ(intruderWatch.codes.first(), QStringLiteral("NetStream.Publish.BadName"));

    speaker.call(QStringLiteral("AddSpeakerToQueue"), {speaker.memberId(), 1});
    ASSERT_TRUE(waitFor([&] { return speaker.commands().contains("Publish"); }));

    auto* player = new NetStream(&listener.connection());
    FunctionClient receiver;
    QList<Value> infos;
    receiver.onCall("onVideoInfo", [&](const QList<Value>& a) { infos.append(a.value(0)); });
    player->setClient(&receiver);
    QList<MediaMessage> media;
    player->onMedia = [&](const MediaMessage& m) { media.append(m); };
    player->play(name, -1);

    auto* published = new NetStream(&speaker.connection());
    StreamWatch watch;
    watch.on(*published);
    published->publish(name, QStringLiteral("append"));
    ASSERT_TRUE(waitFor([&] { return watch.codes.contains(QStringLiteral("NetStream.Publish.Start")); }));
    ASSERT_TRUE(waitFor([&] {
        return listener.replica().rows("RoomMember")[speaker.memberId()]["FMSStreamName"] == Value(name);
    }));
    const Value info = Value::object({{"h", 320}, {"w", 180}, {"o", 1}, {"p", 0}, {"c", 1}});
    published->send(QStringLiteral("onVideoInfo"), {info});
    for (int i = 0; i < 5; ++i)
        published->appendVideo(quint32(i * 100), videoTag(i == 0));
    published->appendAudio(500, QByteArray(1, char(0x6A)) + QByteArray(64, '\x01'));

    ASSERT_TRUE(waitFor([&] { return !infos.isEmpty() && media.size() == 6; }));
    // Stream data travels as AMF0: the numbers come as numbers, not necessarily integers.
    for (const char* field : {"h", "w", "o", "p", "c"})
        EXPECT_EQ(infos.first()[field].toInt(), info[field].toInt()) << field;
    EXPECT_EQ(media.first().kind, MediaMessage::Video);
    EXPECT_EQ(media.last().kind, MediaMessage::Audio);

    // What the speaker published with "append" was recorded, and its length is asked for by name.
    published->close();
    ASSERT_TRUE(waitFor([&] { return watch.codes.contains(QStringLiteral("NetStream.Unpublish.Success")); }));
    const auto length = listener.callAndWait(QStringLiteral("GetStreamLength"), {name});
    ASSERT_TRUE(length.ok);
    EXPECT_NEAR(length.value.toDouble(), 0.5, 0.01);
}

// A speaker who ignores "Unpublish" loses the stream when the grace time is over, and the next
// speaker is told to publish and can.
TEST(MediaStandinFloor, ASpeakerWhoKeepsPublishingLosesTheStreamAfterTheGraceTime) {
    MediaStandin::Options options;
    options.rooms.publishGraceMs = 200;
    MediaStandin standin(options);
    RoomClient first, second;
    for (RoomClient* c : {&first, &second}) {
        c->connectAnonymous(lobby(), QStringLiteral("M"));
        ASSERT_TRUE(c->waitJoined());
    }
    const QString name = streamOf(first);
    first.call(QStringLiteral("AddSpeakerToQueue"), {first.memberId(), 1});
    ASSERT_TRUE(waitFor([&] { return first.commands().contains("Publish"); }));
    auto* lingering = new NetStream(&first.connection());
    StreamWatch watch;
    watch.on(*lingering);
    lingering->publish(name, QStringLiteral("append"));
    ASSERT_TRUE(waitFor([&] { return watch.codes.contains(QStringLiteral("NetStream.Publish.Start")); }));

    second.call(QStringLiteral("AddSpeakerToQueue"), {second.memberId(), 1});
    first.call(QStringLiteral("RemoveRoomMemberFromQueue"), {first.memberId(), 1});
    ASSERT_TRUE(waitFor([&] { return first.commands().contains("Unpublish"); }));
    // The first speaker keeps its stream open; the server ends it and hands the floor on.
    ASSERT_TRUE(waitFor([&] { return watch.codes.contains(QStringLiteral("NetStream.Unpublish.Success")); }));
    ASSERT_TRUE(waitFor([&] { return second.commands().contains("Publish"); }));
    auto* next = new NetStream(&second.connection());
    StreamWatch nextWatch;
    nextWatch.on(*next);
    next->publish(name, QStringLiteral("append"));
    ASSERT_TRUE(waitFor([&] { return nextWatch.codes.contains(QStringLiteral("NetStream.Publish.Start")); }));
}

TEST(MediaStandinAssets, TheVideoAssetApplicationPlaysEachBitrateAndSeeks) {
    MediaStandin::Options o;
    o.assets = true;
    MediaStandin standin(o);
    // Making the clip needs ffmpeg; a failure to make it fails the test once ffmpeg is there.
    HALVEX_REQUIRE_PEER(MediaFiles::ffmpegAvailable(), "ffmpeg");
    ASSERT_TRUE(standin.assetsReady()) << standin.assetsError().toStdString();

    RoomClient viewer;
    viewer.connect(MediaStandin::assetsUrl(), {});
    ASSERT_TRUE(viewer.waitForStatus());
    ASSERT_EQ(viewer.status(), platform::rtmp::status::ConnectSuccess);

    // The bandwidth check the video player waits for before choosing a bitrate.
    viewer.call(QStringLiteral("checkBandwidth"), {});
    ASSERT_TRUE(waitFor([&] { return !viewer.callsNamed("onBWDone").isEmpty(); }));
    EXPECT_GT(viewer.callsNamed("onBWDone").first().args.value(0).toDouble(), 0);

    for (int kbps : MediaFiles::assetBitrates()) {
        SCOPED_TRACE(kbps);
        auto* ns = new NetStream(&viewer.connection());
        FunctionClient receiver;
        Value meta;
        receiver.onCall("onMetaData", [&](const QList<Value>& a) { meta = a.value(0); });
        ns->setClient(&receiver);
        QList<quint32> videoTimes;
        ns->onMedia = [&](const MediaMessage& m) {
            if (m.kind == MediaMessage::Video)
                videoTimes.append(m.timestamp);
        };
        StreamWatch watch;
        watch.on(*ns);
        ns->play(MediaFiles::kTestClip + QStringLiteral("%1K").arg(kbps), 0);
        ASSERT_TRUE(waitFor([&] { return !videoTimes.isEmpty() && meta.hasMembers(); }));
        EXPECT_NEAR(meta["duration"].toDouble(), 8, 0.5);
        EXPECT_LT(videoTimes.first(), 100u) << "from its start";
        if (kbps == 512) {
            ns->seek(4);
            ASSERT_TRUE(
                waitFor([&] { return watch.codes.contains(QStringLiteral("NetStream.Seek.Notify")); }));
            videoTimes.clear();
            ASSERT_TRUE(waitFor([&] { return !videoTimes.isEmpty(); }));
            EXPECT_GE(videoTimes.first(), 3000u);
            EXPECT_LE(videoTimes.first(), 4100u);
        }
        ns->close();
        ns->setClient(nullptr);
        ns->deleteLater();
    }

    // Names that are no asset are not played, nor is anything published there.
    auto* ns = new NetStream(&viewer.connection());
    StreamWatch watch;
    watch.on(*ns);
    ns->play(QStringLiteral("room1_lobby_queue1"), 0);
    ASSERT_TRUE(waitFor([&] { return !watch.codes.isEmpty(); }));
    EXPECT_EQ(watch.codes.first(), QStringLiteral("NetStream.Play.Failed"));
}

TEST(MediaStandinDemo, AnIndependentPlayerPlaysASimulatedSpeaker) {
    HALVEX_REQUIRE_PEER(MediaFiles::ffmpegAvailable(), "ffmpeg");
    MediaStandin standin;
    QString error;
    const QString loop =
        MediaFiles::ensureMemberLoop(MediaFiles::cacheFolder(), QStringLiteral("Ava"), 440, &error);
    ASSERT_FALSE(loop.isEmpty()) << error.toStdString();

    SimulatedMember::Options o;
    o.roomUrl = standin.directRoomAppUrl() + QStringLiteral("lobby");
    o.screenName = QStringLiteral("Ava");
    o.loopFile = loop;
    SimulatedMember ava(o);
    ava.join();
    ASSERT_TRUE(waitFor([&] { return ava.isJoined(); }));
    ava.askToSpeak();
    ASSERT_TRUE(waitFor([&] { return ava.isPublishing() && ava.framesSent() > 0; }));

    // The stream an outside player is told to play is the one the speaker publishes.
    ASSERT_NE(standin.room("lobby"), nullptr);
    EXPECT_EQ(standin.room("lobby")->defaultStreamName(), ava.streamName());

    // ffmpeg connects with an AMF0 login of its own and plays the queue's live stream.
    const ToolRun run = runTool(QStringLiteral("ffmpeg"),
                                {"-hide_banner", "-nostats", "-rtmp_app", "Production/lobby",
                                 "-rtmp_playpath", ava.streamName(), "-rtmp_live", "live", "-rtmp_conn",
                                 "O:1 NS:Type:Anonymous NS:ScreenName:ffmpeg NN:Role:1 O:0", "-i",
                                 QStringLiteral("rtmp://127.0.0.1:%1/Production/lobby").arg(standin.port()),
                                 "-t", "2", "-f", "null", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Video: flv1"))) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Audio: nellymoser"))) << run.output.toStdString();
    const QRegularExpressionMatch frames =
        QRegularExpression(QStringLiteral("frame=\\s*(\\d+)")).match(run.output);
    ASSERT_TRUE(frames.hasMatch()) << run.output.toStdString();
    EXPECT_GE(frames.captured(1).toInt(), 10);
    // It was a member while it played, as a participant.
    ASSERT_FALSE(standin.connects().isEmpty());
    EXPECT_EQ(standin.connects().last().args.value(0)["ScreenName"], Value("ffmpeg"));
}

TEST(MediaStandinDemo, TheDemoRoomIsLiveAtOnce) {
    MediaStandin standin;
    DemoRoom::Options o;
    o.room = QStringLiteral("lobby");
    o.tickMs = 50;
    o.cacheFolder = MediaFiles::ffmpegAvailable() ? MediaFiles::cacheFolder() : QString();
    DemoRoom demo(standin.server(), o);
    demo.start();
    Room* room = standin.room("lobby");
    ASSERT_NE(room, nullptr);
    const auto rows = [&](int t) { return int(room->tables().rows(t).size()); };
    ASSERT_TRUE(waitFor([&] {
        return rows(table::RoomMember) >= 4 && rows(table::TextMessage) >= 2 && rows(table::Speaker) >= 1;
    }));
    if (!o.cacheFolder.isEmpty()) {
        const QString stream = room->streamNames().first();
        EXPECT_TRUE(waitFor([&] { return standin.server().rtmp().streams().isPublished(stream); }));
    }
    // Someone who walks in finds the room as it is.
    RoomClient visitor;
    visitor.connectAnonymous(MediaStandin::roomAppUrl() + QStringLiteral("lobby"), QStringLiteral("Visitor"));
    ASSERT_TRUE(visitor.waitJoined());
    EXPECT_GE(visitor.replica().rows("RoomMember").size(), 5u);
    EXPECT_EQ(visitor.replica().errors(), QStringList());
    demo.stop();
    EXPECT_TRUE(waitFor([&] {
        return visitor.replica().differences(standin.expectedReplica("lobby", visitor.memberId())).isEmpty();
    }));
}

} // namespace
} // namespace standin::media::testing
