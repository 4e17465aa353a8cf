/*
 * Publishes two seconds of generated H.264 and AAC from the ffmpeg tool to an RTMP server inside
 * the test process and checks that a room client plays all the pictures. The client connects to
 * that server first and is then handed its room's rows by a direct call, so its queue's play
 * stream exists before ffmpeg starts. Player and publisher meet only through the stream name: the
 * FMSStream row and the last part of the publish URL both say "foreign". The checks read the
 * player's counters and the picture size that reached the video sink.
 */
#include "MediaRoomFixture.h"

#include "platform/rtmp/server/Application.h"
#include "platform/rtmp/server/Server.h"
#include "roomapi/datamodel/Entities.h"

namespace integration::media {

namespace {

// A room whose one queue plays the stream "foreign".
Value roomWithQueue() {
    // Wraps one table row in an event object. The outer "ID" is derived from the row's own ID, as
    // a string, so the two cannot disagree.
    auto add = [](const char* table, std::initializer_list<Value::Member> fields) {
        const Value v = Value::object(fields);
        return Value::object({{"EventID", 1},
                              {"TableName", table},
                              {"ID", v["ID"].toString()},
                              {"Key", Value::null()},
                              {"Value", v}});
    };
    // The rows refer to each other by ID: the queue names channel 1 and stream 1, the channel
    // names room 1 and the room names settings 1. Each row comes after the rows it refers to; keep
    // that order when adding one.
    return Value::array({
        add("Settings", {{"ID", 1}}),
        add("Room", {{"ID", 1}, {"SettingsID", 1}}),
        add("ChatChannel", {{"ID", 1}, {"RoomID", 1}, {"Name", "Main"}}),
        add("FMSStream", {{"ID", 1}, {"Name", "foreign"}}),
        add("SpeakersQueue", {{"ID", 1}, {"ChatChannelID", 1}, {"FMSStreamID", 1}, {"Name", "Main"}}),
    });
}

} // namespace

// A stream that another encoder publishes (the ffmpeg tool, H.264 and AAC) plays on a queue with
// every picture decoded. The stand-in lets only a room's current speaker publish, so this one runs
// on the platform's plain RTMP server, which lets anyone publish.
TEST(ForeignStream, H264AndAacFromFfmpegPlayWithEveryFrameDecoded) {
    // Declared before the server, which is given its address, so it is destroyed after the server.
    platform::rtmp::Application application;
    platform::rtmp::Server server;
    server.setApplication(&application);
    // Port 0 asks the system for a free port, so parallel runs do not collide. A real listening
    // port is never 0, so the same value can stand for a failed listen.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0) ? server.port() : 0;
    ASSERT_NE(port, 0);

    roomapi::HalvexAPI api;
    api.setConnString(QStringLiteral("rtmp://127.0.0.1:%1/live/").arg(port));
    api.ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    ASSERT_TRUE(waitFor([&] { return api.Connected(); }));
    api.InAPI()->UpdateEventBulk(roomWithQueue());
    // The cast gives null both for a missing stream and for one of another type; the assertion
    // below catches either.
    auto* played = qobject_cast<roomapi::QueueNetStream*>(api.Room()->DefaultSpeakersQueue()->PlayStream());
    ASSERT_NE(played, nullptr);
    QVideoSink sink;
    played->player()->setVideoSink(&sink);

    constexpr int kFrames = 50; // two seconds at 25 frames a second
    // The -re option feeds the input at its natural pace, so this call lasts about two seconds.
    // The pixel format is set because testsrc produces RGB pictures, which libx264 would otherwise
    // encode with full-resolution colour. With -g 25 a key frame comes at least once a second.
    const auto run = standin::media::testing::runTool(
        QStringLiteral("ffmpeg"), {"-hide_banner",
                                   "-loglevel",
                                   "error",
                                   "-re",
                                   "-f",
                                   "lavfi",
                                   "-t",
                                   "2",
                                   "-i",
                                   "testsrc=size=320x240:rate=25",
                                   "-f",
                                   "lavfi",
                                   "-t",
                                   "2",
                                   "-i",
                                   "sine=frequency=440:sample_rate=44100",
                                   "-c:v",
                                   "libx264",
                                   "-preset",
                                   "ultrafast",
                                   "-tune",
                                   "zerolatency",
                                   "-g",
                                   "25",
                                   "-pix_fmt",
                                   "yuv420p",
                                   "-c:a",
                                   "aac",
                                   "-f",
                                   "flv",
                                   QStringLiteral("rtmp://127.0.0.1:%1/live/foreign").arg(port)});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // ffmpeg has already exited here, so the five seconds only have to cover pictures still being
    // delivered or decoded.
    ASSERT_TRUE(waitFor([&] { return played->player()->decodedFrames() >= kFrames; }, 5000))
        << played->player()->decodedFrames();
    // The wait above ends as soon as the count reaches 50. This pause gives a surplus picture time
    // to arrive, so the exact comparison below can notice it.
    runFor(200);
    EXPECT_EQ(played->player()->decodedFrames(), kFrames);
    EXPECT_EQ(played->player()->droppedFrames(), 0);
    EXPECT_EQ(played->player()->errorCount(), 0);
    EXPECT_EQ(played->player()->videoSize(), QSize(320, 240));
    EXPECT_EQ(played->player()->videoCodec(), QStringLiteral("H.264"));
    // Two seconds of the tone are about 88200 samples; the bound asks for more than half of them,
    // not an exact count.
    EXPECT_GT(played->player()->decodedAudioSamples(), 44100);
    EXPECT_EQ(sink.videoSize(), QSize(320, 240));
}

} // namespace integration::media
