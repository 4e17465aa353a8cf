/*
 * Drives a NetStream over a NetConnection against a scripted server and checks both directions:
 * the commands, media and data that reach the server, and the callbacks the client raises for what
 * the server sends. Results come through the event loop, so the tests run it in waitFor until a
 * condition on the peer's messages or the status log holds, and only then compare. Checks after a
 * wait rely on messages arriving in the order they were sent.
 */
#include "client/FakeServer.h"
#include "client/StatusLog.h"

#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/protocol/ControlMessages.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;
using platform::amf::Value;

namespace {

struct Connected {
    FakeServer server;
    NetConnection nc;
    Connected() {
        nc.connect(server.url());
        waitFor([&] { return nc.connected(); });
    }
    FakeServer::Peer& peer() { return *server.peer(); }
    bool sawCommand(const QString& name) {
        for (const Command& c : peer().commands())
            if (c.name == name)
                return true;
        return false;
    }
    // Gives the first match in order of arrival, or an empty Command when there is none, so wait
    // with sawCommand before reading the arguments.
    Command command(const QString& name) {
        for (const Command& c : peer().commands())
            if (c.name == name)
                return c;
        return {};
    }
};

} // namespace

TEST(NetStream, PublishSendsCommandsMediaAndData) {
    Connected t;
    NetStream ns(&t.nc);
    StatusLog log(ns);
    ns.publish("speaker1", "append");
    // Given before the server has named the stream: all of it waits and goes in order.
    ns.send("@setDataFrame", {"onMetaData", Value::ecmaArray({{"width", 320.0}, {"height", 240.0}})});
    ns.appendVideo(0, QByteArray::fromHex("12AABB"));
    ns.appendAudio(0, QByteArray::fromHex("52CC"));
    // Audio was handed over last, so its arrival means that the data and the video ahead of it
    // have arrived too.
    ASSERT_TRUE(
        waitFor([&] { return t.sawCommand("publish") && !t.peer().ofType(MessageType::Audio).empty(); }));
    const Command publish = t.command("publish");
    EXPECT_EQ(publish.args, (QList<Value>{"speaker1", "append"}));
    // The queued media above went out without waiting for this status: the server reports the
    // start of publishing only here.
    t.peer().status(status::PublishStart, "status", 1);
    ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
    EXPECT_EQ(log.codes, QStringList{status::PublishStart});

    ns.appendVideo(40, QByteArray::fromHex("22DD"));
    ns.send("onVideoInfo", {Value::object({{"w", 320}, {"h", 240}, {"o", true}})});
    ASSERT_TRUE(waitFor([&] {
        return t.peer().ofType(MessageType::Video).size() == 2 &&
               t.peer().ofType(MessageType::DataAmf0).size() == 2;
    }));
    const auto video = t.peer().ofType(MessageType::Video);
    EXPECT_EQ(video[0].streamId, 1u);
    EXPECT_EQ(video[0].payload, QByteArray::fromHex("12AABB"));
    EXPECT_EQ(video[1].timestamp, 40u);
    const auto data = t.peer().ofType(MessageType::DataAmf0);
    const DataMessage meta = decodeData(data[0]);
    EXPECT_EQ(meta.handler, "@setDataFrame");
    EXPECT_EQ(meta.args[0], Value("onMetaData"));
    EXPECT_EQ(meta.args[1]["width"].toInt(), 320);
    EXPECT_EQ(decodeData(data[1]).handler, "onVideoInfo");
    EXPECT_EQ(data[1].streamId, 1u);

    ns.close();
    ASSERT_TRUE(waitFor([&] { return t.sawCommand("deleteStream"); }));
    EXPECT_TRUE(t.sawCommand("closeStream"));
    for (const Message& m : t.peer().received)
        if (isCommand(m) && decodeCommand(m).name == "deleteStream") {
            EXPECT_EQ(m.streamId, 0u); // deleteStream belongs on stream 0
            // The stream to delete is named by the argument, here 1, since the message itself
            // travels on stream 0.
            EXPECT_EQ(decodeCommand(m).args.value(0).toInt(), 1);
        }
    // Status of the closing still arrives.
    t.peer().status(status::UnpublishSuccess, "status", 1);
    ASSERT_TRUE(waitFor([&] { return log.codes.size() == 2; }));
    EXPECT_EQ(log.codes.last(), status::UnpublishSuccess);
}

TEST(NetStream, PlayDeliversStatusDataAndMediaInOrder) {
    Connected t;
    NetStream ns(&t.nc);
    StatusLog log(ns);
    FunctionClient receiver;
    QStringList calls;
    receiver.onCall("onMetaData", [&](const QList<Value>& a) {
        calls.append("onMetaData:" + a.value(0)["width"].toString());
    });
    receiver.onCall("onVideoInfo", [&](const QList<Value>& a) {
        calls.append("onVideoInfo:" + a.value(0)["w"].toString());
    });
    receiver.onCall("onPlayStatus", [&](const QList<Value>& a) {
        calls.append("onPlayStatus:" + a.value(0)["code"].toString());
    });
    ns.setClient(&receiver);
    std::vector<MediaMessage> media;
    ns.onMedia = [&](const MediaMessage& m) { media.push_back(m); };
    ns.play("queue1", -1);
    ASSERT_TRUE(
        waitFor([&] { return t.sawCommand("play") && !t.peer().ofType(MessageType::UserControl).empty(); }));
    // Times go out in milliseconds: the start of -1 s becomes -1000. The omitted arguments show up
    // as -1000 and true.
    EXPECT_EQ(t.command("play").args, (QList<Value>{"queue1", -1000.0, -1000.0, true}));
    // With no setBufferTime call, the play announces a buffer of 100 ms for stream 1.
    const auto buffer = UserControlEvent::parse(t.peer().ofType(MessageType::UserControl).back().payload);
    EXPECT_TRUE(buffer.is(UserControlType::SetBufferLength));
    EXPECT_EQ(buffer.value, 1u);
    EXPECT_EQ(buffer.bufferMs, 100u);

    FakeServer::Peer& p = t.peer();
    p.send(control::userControl(UserControlEvent::streamBegin(1)));
    p.status(status::PlayReset, "status", 1);
    p.status(status::PlayStart, "status", 1);
    p.send(encodeData({"onMetaData", {Value::ecmaArray({{"width", 640.0}})}}, ObjectEncoding::Amf0, 1));
    p.send(encodeData({"onVideoInfo", {Value::object({{"w", 320}})}}, ObjectEncoding::Amf3, 1));
    // The wrapper is removed before the call: the receiver gets onVideoInfo with w 480, not a call
    // to @setDataFrame.
    p.send(
        encodeData({"@setDataFrame", {"onVideoInfo", Value::object({{"w", 480}})}}, ObjectEncoding::Amf0, 1));
    p.send(encodeData({"onUnknownThing", {1}}, ObjectEncoding::Amf0, 1)); // ignored
    // Video at 0, 40, up to 360 and audio 5 ms after each, so the two kinds alternate and the last
    // message is the audio at 9 * 40 + 5 = 365.
    for (quint32 i = 0; i < 10; ++i) {
        p.send(Message{6, i * 40, 9, 1, QByteArray(1, char(i % 2 ? 0x22 : 0x12)) + QByteArray(100, char(i))});
        p.send(Message{4, i * 40 + 5, 8, 1, QByteArray(1, 0x52) + QByteArray(20, char(i))});
    }
    // The play status is reported twice: as a call on the client object and as the third netStatus
    // code, which the wait below depends on.
    p.send(encodeData({"onPlayStatus", {statusObject("status", status::PlayComplete, "done")}},
                      ObjectEncoding::Amf0, 1));
    ASSERT_TRUE(waitFor([&] { return log.codes.size() == 3; }));
    EXPECT_EQ(log.codes, (QStringList{status::PlayReset, status::PlayStart, status::PlayComplete}));
    EXPECT_EQ(calls, (QStringList{"onMetaData:640", "onVideoInfo:320", "onVideoInfo:480",
                                  "onPlayStatus:" + status::PlayComplete}));
    ASSERT_EQ(media.size(), 20u);
    // Even places are video, odd ones audio. For i = 7 the integer division gives 3 * 40 + 5 =
    // 125.
    for (size_t i = 0; i < media.size(); ++i) {
        EXPECT_EQ(media[i].kind, i % 2 ? MediaMessage::Audio : MediaMessage::Video);
        EXPECT_EQ(media[i].timestamp, quint32(i / 2 * 40 + (i % 2 ? 5 : 0)));
    }
    EXPECT_DOUBLE_EQ(ns.time(), 0.365);
    EXPECT_GT(ns.currentFPS(), 0);
    EXPECT_GE(ns.liveDelay(), 0);
}

TEST(NetStream, PlaybackControls) {
    Connected t;
    NetStream ns(&t.nc);
    // These calls are made before the stream exists, so they queue behind createStream and must
    // leave in the order given.
    ns.play("recorded", 0);
    ns.receiveAudio(false);
    ns.receiveVideo(true);
    // Seconds here, milliseconds on the wire: 5.5 becomes 5500.
    ns.seek(5.5);
    ns.pause();
    // Toggles from the state that pause() just set, though nothing has been sent yet, and so goes
    // out as pause(false).
    ns.togglePause();
    ns.setBufferTime(2);
    // connect, createStream and the six calls from play to togglePause make eight; the buffer time
    // travels as a user control message, not as a command.
    ASSERT_TRUE(waitFor([&] { return t.peer().commands().size() == 8; }));
    QStringList seen;
    for (const Command& c : t.peer().commands())
        if (c.name != "connect" && c.name != "createStream")
            seen.append(c.name + "(" + c.args.value(0).toString() + ")");
    EXPECT_EQ(seen, (QStringList{"play(recorded)", "receiveAudio(false)", "receiveVideo(true)", "seek(5500)",
                                 "pause(true)", "pause(false)"}));
    // The buffer time set before the stream existed goes out with the play; later changes at once.
    ASSERT_TRUE(waitFor([&] { return t.peer().ofType(MessageType::UserControl).size() == 1; }));
    EXPECT_EQ(UserControlEvent::parse(t.peer().ofType(MessageType::UserControl).back().payload).bufferMs,
              2000u);
    ns.setBufferTime(3);
    ASSERT_TRUE(waitFor([&] { return t.peer().ofType(MessageType::UserControl).size() == 2; }));
    EXPECT_EQ(UserControlEvent::parse(t.peer().ofType(MessageType::UserControl).back().payload).bufferMs,
              3000u);
}

TEST(NetStream, FailedCreateAndLostConnection) {
    Connected t;
    // Returning false leaves a message to the server's usual handling; true means the script has
    // answered it.
    t.server.script = [](FakeServer::Peer& p, const Message& m) {
        if (!isCommand(m) || decodeCommand(m).name != "createStream")
            return false;
        // The reply repeats the transaction id of the request, which is how the client finds the
        // pending createStream.
        p.command("_error", decodeCommand(m).transactionId,
                  {statusObject("error", status::CallFailed, "no streams")});
        return true;
    };
    NetStream ns(&t.nc);
    StatusLog log(ns);
    ns.play("x");
    ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }));
    EXPECT_EQ(log.codes, QStringList{status::StreamFailed});
    // The queued play has no stream to go out on, so it must not reach the server.
    EXPECT_FALSE(t.sawCommand("play"));

    // With the script gone createStream succeeds again: the failure belonged to that one stream,
    // and the connection stays usable.
    t.server.script = {};
    NetStream other(&t.nc);
    other.play("y");
    ASSERT_TRUE(waitFor([&] { return t.sawCommand("play"); }));
    t.peer().close();
    ASSERT_TRUE(waitFor([&] { return !t.nc.connected(); }));
    EXPECT_EQ(other.state(), NetStream::State::Closed);
    other.play("z"); // nothing to send it on; no crash, no effect
}
