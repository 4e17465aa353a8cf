/*
 * Checks the server's visible behaviour with raw protocol clients: connecting, calls in both
 * directions, live relay, playback and recording of files, and bandwidth checks. A test usually
 * sends a command, waits for the message that answers it, and compares its fields or the server's
 * own state. Waiting takes the matched message out of the client's inbox, so later searches and
 * counts see just what is left, and several tests rely on that. Where something must not arrive, a
 * short wait is expected to come back empty.
 */
#include "ServerFixture.h"

#include "platform/core/Error.h"
#include "platform/rtmp/flv/FlvFile.h"
#include "platform/rtmp/flv/FlvWriter.h"
#include "platform/rtmp/protocol/ControlMessages.h"

using namespace rtmptest;

namespace {

// The value is compared as well as the type because for the stream events used here it is the
// stream id, 0 being the connection itself.
bool isUserControl(const Message& m, UserControlType t, quint32 value) {
    if (!m.is(MessageType::UserControl))
        return false;
    const auto e = UserControlEvent::parse(m.payload);
    return e.is(t) && e.value == value;
}

// In the first byte the high four bits are 1 for a key frame and 2 for an inter frame, and the low
// four are 7 for AVC. The second byte is 0 for the decoder configuration and 1 for a frame. The
// lengths are given because the bodies contain zero bytes, at which a plain C string would end: 5
// header bytes and 3 letters make 8.
const QByteArray kAvcConfig("\x17\x00\x00\x00\x00\x01\x42\x00\x1e", 9);
const QByteArray kAvcKey("\x17\x01\x00\x00\x00"
                         "KEY",
                         8);
const QByteArray kAvcInter("\x27\x01\x00\x00\x00"
                           "INT",
                           8);

} // namespace

TEST_F(ServerTest, ConnectIsAnsweredWithTheControlSequenceAndSuccess) {
    RawClient c;
    ASSERT_TRUE(c.connectTcp(server.port()));
    // Two extra arguments and object encoding 3. The application must get the arguments apart from
    // the command object, and the answer must repeat the encoding.
    auto r = c.connectApp("room/lobby", {amf::Value::object({{"Type", "Anonymous"}}), 7}, 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "_result");
    EXPECT_EQ(r->transactionId, 1);
    EXPECT_EQ(r->commandObject["fmsVer"].toString().left(4), "FMS/");
    const amf::Value info = r->args.value(0);
    EXPECT_EQ(info["code"].toString(), "NetConnection.Connect.Success");
    EXPECT_EQ(info["objectEncoding"].toDouble(), 3);
    // What came before the answer: window, peer bandwidth, chunk size, Stream Begin 0.
    EXPECT_EQ(c.session.incomingWindow(), 2'500'000u);
    // These are read from the session's state, which has already changed when the answer is seen,
    // since they were sent ahead of it.
    EXPECT_EQ(c.session.incomingChunkSize(), 4096u);
    // Stream Begin also precedes the answer and should already be in the inbox, so a short limit
    // is enough.
    EXPECT_TRUE(
        c.waitFor([](const Message& m) { return isUserControl(m, UserControlType::StreamBegin, 0); }, 100));

    EXPECT_EQ(app.lastCommandObject["app"].toString(), "room/lobby");
    ASSERT_EQ(app.lastArgs.size(), 2);
    EXPECT_EQ(app.lastArgs[0]["Type"].toString(), "Anonymous");
    ASSERT_EQ(server.clients().size(), 1);
    EXPECT_EQ(server.clients()[0]->objectEncoding(), 3);
    EXPECT_EQ(server.clients()[0]->app(), "room/lobby");
}

TEST_F(ServerTest, RefusalsCarryTheirCodeAndCloseTheConnection) {
    struct Case {
        ConnectDecision decision;
        const char* code;
    };
    const Case cases[] = {
        {ConnectDecision::reject(amf::Value::object({{"reason", "full"}}), "Room full"),
         "NetConnection.Connect.Rejected"},
        {ConnectDecision::invalidApp(), "NetConnection.Connect.InvalidApp"},
    };
    for (const Case& k : cases) {
        // Captures the loop's case by reference; the hook is replaced on the next pass, before
        // another client connects.
        app.connectHook = [&](ServerClient&, const amf::Value&, const QList<amf::Value>&) {
            return k.decision;
        };
        // Otherwise the disconnect logged on the first pass would satisfy the check on the second.
        app.log.clear();
        RawClient c;
        ASSERT_TRUE(c.connectTcp(server.port()));
        auto r = c.connectApp("app");
        ASSERT_TRUE(r) << k.code;
        EXPECT_EQ(r->name, "_error");
        EXPECT_EQ(r->args.value(0)["code"].toString(), k.code);
        EXPECT_EQ(r->args.value(0)["level"].toString(), "error");
        EXPECT_TRUE(c.waitClosed()) << k.code;
        // The client can see the close before the application has been told, so this is polled and
        // not read once.
        EXPECT_TRUE(waitFor([&] { return app.log.contains("disconnect app"); }));
    }
    const amf::Value application = cases[0].decision.value;
    EXPECT_EQ(application["reason"].toString(), "full");
}

// The application may put off its decision: the client hears nothing until accept() is called on
// the stored ServerClient, and what is passed to it appears in the info object of the answer.
TEST_F(ServerTest, DeferredConnectIsAnsweredLater) {
    ServerClient* pending = nullptr;
    app.connectHook = [&](ServerClient& c, const amf::Value&, const QList<amf::Value>&) {
        pending = &c;
        return ConnectDecision::defer();
    };
    RawClient c;
    ASSERT_TRUE(c.connectTcp(server.port()));
    // Sent by hand, because connectApp() would sit waiting for an answer that is not due yet.
    c.command("connect", 1, {}, 0, false, amf::Value::object({{"app", "app"}}));
    ASSERT_TRUE(waitFor([&] { return pending != nullptr; }));
    EXPECT_FALSE(c.waitCommand("_result", 100));
    pending->accept(amf::Value::object({{"data", "hello"}}));
    auto r = c.waitCommand("_result");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->args.value(0)["data"].toString(), "hello");
}

TEST_F(ServerTest, ClientCallsReachTheApplication) {
    // Covers the three ways a call can end: a result, an exception and an error returned on
    // purpose. The text of the exception becomes the description that the caller reads.
    app.callHook = [](ServerClient&, const QString& name, const QList<amf::Value>& args) -> CallResult {
        if (name == "echo")
            return CallResult::result(args.value(0));
        if (name == "boom")
            throw platform::Error("it broke");
        return CallResult::error("no " + name);
    };
    auto c = client();
    struct Case {
        const char* name;
        const char* answer;
        QString check; // result text, or the error description
    } cases[] = {{"echo", "_result", "hi"}, {"boom", "_error", "it broke"}, {"nope", "_error", "no nope"}};
    double tid = 10;
    for (const Case& k : cases) {
        // Transaction ids run 11, 12, 13, one for each case.
        c->command(k.name, ++tid, {"hi"});
        // Matched by transaction id and not by name, so an answer of the wrong kind is found and
        // compared instead of ending in a timeout.
        auto r = c->waitFor(
            [&](const Message& m) { return isCommand(m) && decodeCommand(m).transactionId == tid; });
        ASSERT_TRUE(r) << k.name;
        const Command cmd = decodeCommand(*r);
        EXPECT_EQ(cmd.name, k.answer) << k.name;
        const amf::Value v = cmd.args.value(0);
        // A result is the value itself, while an error is an object whose description holds the
        // text.
        EXPECT_EQ(cmd.name == "_result" ? v.toString() : v["description"].toString(), k.check) << k.name;
        if (cmd.name == "_error") {
            EXPECT_EQ(v["code"].toString(), "NetConnection.Call.Failed");
        }
    }
    // No answer wanted: none comes.
    c->command("echo", 0, {"quiet"});
    EXPECT_FALSE(c->waitCommand("_result", 100));
}

TEST_F(ServerTest, ServerCallsAreMatchedToTheirAnswers) {
    auto c = client("app", 3);
    ServerClient* sc = server.clients().value(0);
    ASSERT_TRUE(sc);
    QList<amf::Value> results, faults;
    auto responder = [&] {
        return ServerClient::Responder{[&](const amf::Value& v) { results << v; },
                                       [&](const amf::Value& v) { faults << v; }};
    };
    // Without a responder the call goes out with transaction id 0, as checked below.
    sc->call("WhoAmI", std::nullopt, {42});
    sc->call("first", responder(), {1});
    sc->call("second", responder(), {2});
    // Waits for the whole message, since waitCommand() returns the decoded command without the
    // message type that is checked next.
    auto who = c->waitFor([](const Message& m) { return isCommand(m) && decodeCommand(m).name == "WhoAmI"; });
    ASSERT_TRUE(who);
    EXPECT_EQ(who->type, quint8(MessageType::CommandAmf3)); // the client said objectEncoding 3
    EXPECT_EQ(decodeCommand(*who).transactionId, 0);
    EXPECT_EQ(decodeCommand(*who).args.value(0).toInt(), 42);
    auto first = c->waitCommand("first");
    auto second = c->waitCommand("second");
    ASSERT_TRUE(first && second);
    // The two ids must differ, as they are what ties an answer to its responder.
    EXPECT_NE(first->transactionId, second->transactionId);
    // Answered out of order; each reaches its own responder.
    c->command("_error", second->transactionId,
               {amf::Value::object({{"code", "NetConnection.Call.Failed"}})});
    c->command("_result", first->transactionId, {"one"});
    c->command("_result", 9999, {"stray"}); // nobody asked: ignored
    ASSERT_TRUE(waitFor([&] { return results.size() == 1 && faults.size() == 1; }));
    EXPECT_EQ(results[0].toString(), "one");
    // Both a result and an error remove their call from the pending ones.
    EXPECT_EQ(sc->pendingCalls(), 0);

    // A call still waiting when the client leaves is failed.
    sc->call("third", responder());
    ASSERT_TRUE(c->waitCommand("third"));
    // Destroying the client aborts its socket. The second fault is therefore made by the server
    // itself, with the same code that a failed call carries.
    c.reset();
    ASSERT_TRUE(waitFor([&] { return faults.size() == 2; }));
    EXPECT_EQ(faults[1]["code"].toString(), "NetConnection.Call.Failed");
}

TEST_F(ServerTest, LiveStreamIsRelayedWithMetadataAndLateJoinersStartAtAKeyFrame) {
    auto pub = client();
    const quint32 ps = pub->createStream();
    ASSERT_NE(ps, 0u);
    pub->command("publish", 0, {"s1", "live"}, ps);
    ASSERT_TRUE(pub->waitStatus(ps, "NetStream.Publish.Start"));

    auto early = client();
    const quint32 es = early->createStream();
    // Start -2 accepts a live or a recorded stream, duration -1 means no limit, and the true asks
    // for a reset, which is why Play.Reset is expected as well as Play.Start.
    early->command("play", 0, {"s1", -2, -1, true}, es);
    ASSERT_TRUE(early->waitStatus(es, "NetStream.Play.Reset"));
    ASSERT_TRUE(early->waitStatus(es, "NetStream.Play.Start"));

    // The server unwraps this: players get it as onMetaData with the array as first argument.
    pub->data(ps, "@setDataFrame", {"onMetaData", amf::Value::ecmaArray({{"width", 320.0}})});
    pub->media(ps, MessageType::Video, 0, kAvcConfig);
    pub->media(ps, MessageType::Video, 0, kAvcKey);
    pub->media(ps, MessageType::Video, 40, kAvcInter);
    pub->data(ps, "onVideoInfo", {amf::Value::object({{"w", 320}})}, 40);

    auto meta = early->waitFor([&](const Message& m) {
        return isData(m) && m.streamId == es && decodeData(m).handler == "onMetaData";
    });
    ASSERT_TRUE(meta);
    EXPECT_EQ(decodeData(*meta).args.value(0)["width"].toDouble(), 320);
    // Finds each body wherever it is in the inbox, so this shows that all three arrived, not their
    // order.
    for (const QByteArray& body : {kAvcConfig, kAvcKey, kAvcInter})
        EXPECT_TRUE(early->waitFor([&](const Message& m) {
            return m.is(MessageType::Video) && m.payload == body && m.streamId == es;
        }));
    // This was published last, so its arrival also means that the server has handled the metadata
    // and frames before it. The late joiner below then really comes after them.
    EXPECT_TRUE(early->waitFor(
        [&](const Message& m) { return isData(m) && decodeData(m).handler == "onVideoInfo"; }));

    // A late joiner: metadata and configuration at once, no old inter frame, the next key frame.
    auto late = client();
    const quint32 ls = late->createStream();
    late->command("play", 0, {"s1"}, ls);
    ASSERT_TRUE(late->waitStatus(ls, "NetStream.Play.Start"));
    EXPECT_TRUE(
        late->waitFor([&](const Message& m) { return isData(m) && decodeData(m).handler == "onMetaData"; }));
    EXPECT_TRUE(
        late->waitFor([&](const Message& m) { return m.is(MessageType::Video) && m.payload == kAvcConfig; }));
    // The inter frame at 80 ms refers to pictures the late player never had, so it must be held
    // back from that player, and the key frame at 120 ms must be its first.
    pub->media(ps, MessageType::Video, 80, kAvcInter);
    pub->media(ps, MessageType::Video, 120, kAvcKey);
    // The configuration was taken out of the inbox above, so the first video message left is the
    // first actual frame.
    auto firstFrame = late->waitFor([&](const Message& m) { return m.is(MessageType::Video); });
    ASSERT_TRUE(firstFrame);
    EXPECT_EQ(firstFrame->payload, kAvcKey);
    EXPECT_EQ(firstFrame->timestamp, 120u);
    // Metadata is kept for later players, but other data messages such as this one are not sent
    // again.
    EXPECT_FALSE(late->waitFor(
        [&](const Message& m) { return isData(m) && decodeData(m).handler == "onVideoInfo"; }, 50));

    // A second publisher of the same name is refused.
    auto other = client();
    const quint32 os = other->createStream();
    // The name is still held by the first publisher, on another connection.
    other->command("publish", 0, {"s1", "live"}, os);
    EXPECT_TRUE(other->waitStatus(os, "NetStream.Publish.BadName"));

    // Unpublish: players are told.
    pub->command("closeStream", 0, {}, ps);
    EXPECT_TRUE(pub->waitStatus(ps, "NetStream.Unpublish.Success"));
    EXPECT_TRUE(early->waitStatus(es, "NetStream.Play.UnpublishNotify"));
    // The event names the player's own stream id, not the publisher's.
    EXPECT_TRUE(
        early->waitFor([&](const Message& m) { return isUserControl(m, UserControlType::StreamEOF, es); }));
    EXPECT_TRUE(app.log.contains("unpublish s1"));
}

TEST_F(ServerTest, PlayerWaitingForALiveStreamIsToldWhenItStarts) {
    auto player = client();
    const quint32 s = player->createStream();
    // Start -1 asks for a live stream only. Nobody publishes this name yet, and the play still
    // starts and then waits.
    player->command("play", 0, {"later", -1}, s);
    ASSERT_TRUE(player->waitStatus(s, "NetStream.Play.Start"));
    auto pub = client();
    const quint32 ps = pub->createStream();
    pub->command("publish", 0, {"later"}, ps);
    EXPECT_TRUE(player->waitStatus(s, "NetStream.Play.PublishNotify"));
    // The literal is split because a hex escape takes in all hex digits that follow, and the
    // letters after it are such digits.
    pub->media(ps, MessageType::Audio, 10,
               "\xAF\x01"
               "aac");
    EXPECT_TRUE(
        player->waitFor([&](const Message& m) { return m.is(MessageType::Audio) && m.streamId == s; }));

    // The application may refuse a publish.
    app.refusedPublish << "secret";
    // A second stream on the same connection, so its status can't be confused with that of the
    // first. A refusal by the application carries the same code as a name already in use.
    const quint32 ps2 = pub->createStream();
    pub->command("publish", 0, {"secret", "live"}, ps2);
    EXPECT_TRUE(pub->waitStatus(ps2, "NetStream.Publish.BadName"));
    EXPECT_FALSE(server.streams().isPublished("secret"));
}

TEST_F(ServerTest, RecordedFileIsServedWithStartSeekAndComplete) {
    FlvWriter w;
    ASSERT_TRUE(w.open(folder.filePath("rec.flv"), FlvWriter::Mode::Overwrite));
    w.write(FlvTag{FlvTag::Video, 0, kAvcConfig});
    // Thirteen frames, 100 ms apart from 0 to 1200, with key frames at 0, 400, 800 and 1200. The
    // expected times below follow from this layout.
    for (quint32 t = 0; t <= 1200; t += 100)
        w.write(FlvTag{FlvTag::Video, t, t % 400 == 0 ? kAvcKey : kAvcInter});
    w.close();

    auto c = client();
    const quint32 s = c->createStream();
    // The answer is in seconds: the last frame at 1200 ms gives 1.2.
    c->command("getStreamLength", 5, {"rec"});
    auto len =
        c->waitFor([](const Message& m) { return isCommand(m) && decodeCommand(m).transactionId == 5; });
    ASSERT_TRUE(len);
    EXPECT_DOUBLE_EQ(decodeCommand(*len).args.value(0).toDouble(), 1.2);

    // 500 ms falls on an inter frame, which can't be decoded alone, so playback has to go back to
    // the key frame at 400.
    c->command("play", 0, {"rec", 500.0}, s); // ms on the wire
    EXPECT_TRUE(
        c->waitFor([&](const Message& m) { return isUserControl(m, UserControlType::StreamIsRecorded, s); }));
    ASSERT_TRUE(c->waitStatus(s, "NetStream.Play.Start"));
    EXPECT_TRUE(
        c->waitFor([&](const Message& m) { return m.is(MessageType::Video) && m.payload == kAvcConfig; }));
    auto first = c->waitFor([&](const Message& m) { return m.is(MessageType::Video); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->timestamp, 400u); // the key frame before 0.5 s
    EXPECT_EQ(first->payload, kAvcKey);

    // Completion comes as a data message, not as an onStatus command, so waitStatus() would not
    // find it.
    auto complete = c->waitFor([&](const Message& m) {
        return isData(m) && decodeData(m).handler == "onPlayStatus" &&
               decodeData(m).args.value(0)["code"].toString() == "NetStream.Play.Complete";
    });
    ASSERT_TRUE(complete);
    EXPECT_TRUE(c->waitStatus(s, "NetStream.Play.Stop"));
    // Counts what is left in the inbox. The configuration and the frame at 400 were taken out
    // above, which leaves 500, 600 and so on up to 1200, eight frames.
    int frames = 0;
    quint32 last = 0;
    for (const Message& m : c->inbox)
        if (m.is(MessageType::Video)) {
            ++frames;
            last = m.timestamp;
        }
    EXPECT_EQ(last, 1200u);
    EXPECT_EQ(frames, 8); // 500..1200, after the first
    // Drops the frames already played, so the one found after the seek can't be an old one.
    c->inbox.clear();

    c->command("seek", 0, {800.0}, s);
    ASSERT_TRUE(c->waitStatus(s, "NetStream.Seek.Notify"));
    // The configuration may be sent again after a seek, so it is passed over. 800 ms is itself a
    // key frame, and the position is met exactly.
    auto after =
        c->waitFor([&](const Message& m) { return m.is(MessageType::Video) && m.payload != kAvcConfig; });
    ASSERT_TRUE(after);
    EXPECT_EQ(after->timestamp, 800u);

    // Names that would leave the folder, and missing files.
    for (const char* bad : {"../rec", "/etc/passwd", "missing"}) {
        // A new stream for each name keeps the answers apart. Names outside the folder get the
        // same answer as a file that does not exist.
        const quint32 bs = c->createStream();
        c->command("play", 0, {bad, 0}, bs);
        EXPECT_TRUE(c->waitStatus(bs, "NetStream.Play.StreamNotFound")) << bad;
    }
}

TEST_F(ServerTest, RecordAndAppendWriteTheFolder) {
    auto pub = client();
    // The order matters: the first pass creates the file and the second has to continue it.
    for (const char* mode : {"record", "append"}) {
        const quint32 ps = pub->createStream();
        pub->command("publish", 0, {"mine", mode}, ps);
        ASSERT_TRUE(pub->waitStatus(ps, "NetStream.Publish.Start")) << mode;
        EXPECT_TRUE(pub->waitStatus(ps, "NetStream.Record.Start")) << mode;
        pub->data(ps, "@setDataFrame", {"onMetaData", amf::Value::ecmaArray({{"duration", 0.0}})});
        // Split for the sake of the hex escape, which would otherwise take in the letter after it.
        pub->media(ps, MessageType::Audio, 0,
                   "\x52"
                   "a");
        pub->media(ps, MessageType::Audio, 300,
                   "\x52"
                   "b");
        // Sent on the connection with the stream's id as an argument, unlike closeStream, which is
        // sent on the stream.
        pub->command("deleteStream", 0, {double(ps)});
        // The name must be free before the next pass publishes it again, and the last recording
        // must have ended before the file is read.
        ASSERT_TRUE(waitFor([&] { return !server.streams().isPublished("mine"); }));
    }
    FlvFile f;
    ASSERT_TRUE(f.open(folder.filePath("mine.flv")));
    QList<quint32> audioTimes;
    for (const auto& e : f.index())
        if (e.type == FlvTag::Audio)
            audioTimes << e.timestamp;
    // Appended times continue after the last one in the file: that was 300, so the second pass
    // starts at 301, and its 0 and 300 become 301 and 601.
    EXPECT_EQ(audioTimes, (QList<quint32>{0, 300, 301, 601}));
    ASSERT_TRUE(f.metadata());
}

TEST_F(ServerTest, BandwidthCheckProbesThenReportsKbps) {
    auto c = client();
    // The client answers the server's probes inside feed(), so the test just waits for the final
    // report.
    c->command("checkBandwidth", 0);
    auto done = c->waitCommand("onBWDone");
    ASSERT_TRUE(done);
    ASSERT_EQ(done->args.size(), 4);
    EXPECT_GT(done->args[0].toDouble(), 0); // kbit/s
    EXPECT_EQ(done->args[1].toInt(), 111);  // kilobytes of the three payloads
    EXPECT_EQ(done->transactionId, 0);
}

TEST_F(ServerTest, BandwidthCheckEndsWhenTheClientStopsAnswering) {
    // Shortened before the check starts, to keep the wait brief.
    server.limits().bandwidthCheckTimeoutMs = 200;
    auto c = client();
    // Leaves the probe unanswered and lets it reach the inbox, where the wait below can find it.
    c->answerBandwidthChecks = false;
    server.clients()[0]->startBandwidthCheck();
    ASSERT_TRUE(c->waitCommand("onBWCheck"));
    // The check must still end with a report, with 0 as the measured rate, instead of staying open
    // for ever.
    auto done = c->waitCommand("onBWDone");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->args.value(0).toInt(), 0);
}
