// Our client (NetConnection, NetStream) against our server side (server/), over RTMP and RTMPT.

#include "client/StatusLog.h"
#include "support/Wait.h"

#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/SharedObject.h"
#include "platform/rtmp/server/Server.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::waitFor;

using namespace platform::rtmp;
using platform::amf::Value;

namespace {

// An application whose decisions each test supplies as hooks; an empty hook gives the default
// answer. A hook that refers to locals of a loop round must be cleared before the round ends,
// since the application outlives them.
class App : public Application {
public:
    std::function<ConnectDecision(ServerClient&, const Value&, const QList<Value>&)> onConnectHook;
    std::function<CallResult(ServerClient&, const QString&, const QList<Value>&)> onCallHook;
    std::function<void(ServerClient&)> onConnectedHook;
    std::function<void(ServerClient&)> onDisconnectHook;
    QList<Value> lastArgs;
    QStringList unpublished;

    ConnectDecision onConnect(ServerClient& c, const Value& cmd, const QList<Value>& args) override {
        lastArgs = args;
        return onConnectHook ? onConnectHook(c, cmd, args) : ConnectDecision::accept();
    }
    void onConnected(ServerClient& c) override {
        if (onConnectedHook)
            onConnectedHook(c);
    }
    void onUnpublish(ServerClient&, const QString& name) override { unpublished.append(name); }
    void onDisconnect(ServerClient& c) override {
        if (onDisconnectHook)
            onDisconnectHook(c);
    }
    // Without a hook the base class answers, so its default behaviour stays in place for the tests
    // that set none.
    CallResult onCall(ServerClient& c, const QString& name, const QList<Value>& args) override {
        return onCallHook ? onCallHook(c, name, args) : Application::onCall(c, name, args);
    }
};

// Googletest builds a new fixture for each test, so the port, application and recordings are not
// shared between tests; the rounds of a loop within one test do share them.
class ClientServer : public ::testing::Test {
protected:
    void SetUp() override {
        server.setApplication(&app);
        server.setRecordingFolder(folder.path());
        // Port 0 lets the system choose a free port; server.port() gives the real one afterwards.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }
    // rtmpt:// has no port in the address: the resolver maps the scheme's 80 onto the server.
    QString url(const QString& transport, const QString& path = QStringLiteral("Production/lobby")) const {
        return transport == QLatin1StringView("rtmp")
                   ? QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(server.port()).arg(path)
                   : QStringLiteral("rtmpt://media.test/%1").arg(path);
    }
    // Starts the connect and runs the event loop until it succeeds. A refusal shows only as false
    // after the full 10 s, so the refusal checks call nc.connect themselves.
    bool connect(NetConnection& nc, const QString& transport, const QList<Value>& args = {}) {
        nc.connect(url(transport), args);
        return waitFor([&] { return nc.connected(); }, 10000);
    }

    // Members are destroyed in reverse order: the server goes before the application it was given
    // and the folder it records into.
    QTemporaryDir folder;
    App app;
    Server server;
    // Sends port 80 of any host to the test server and leaves other addresses alone. The port is
    // read at each lookup, so it does not matter that listen() runs only later, in SetUp.
    AddressResolver::Scope mapping{[this](const QString& host, quint16 port) {
        return port == 80 ? AddressResolver::Endpoint{QStringLiteral("127.0.0.1"), server.port()}
                          : AddressResolver::Endpoint{host, port};
    }};
    const QStringList transports{QStringLiteral("rtmp"), QStringLiteral("rtmpt")};
};

} // namespace

TEST_F(ClientServer, ConnectOutcomes) {
    for (const QString& transport : transports) {
        for (int encoding : {3, 0}) {
            SCOPED_TRACE((transport + " AMF" + QString::number(encoding)).toStdString());
            app.onConnectHook = [](ServerClient&, const Value&, const QList<Value>&) {
                return ConnectDecision::accept(Value::object({{"data", Value::object({{"room", "lobby"}})}}));
            };
            NetConnection nc;
            nc.setObjectEncoding(encoding);
            StatusLog log(nc);
            ASSERT_TRUE(
                connect(nc, transport, {Value::object({{"Type", "Anonymous"}, {"ScreenName", "ann"}})}));
            EXPECT_EQ(log.codes, QStringList{status::ConnectSuccess});
            // The data member of the accepted value comes back to the client beside the code in
            // the success report.
            EXPECT_EQ(log.infos[0]["data"]["room"], Value("lobby"));
            EXPECT_EQ(nc.objectEncoding(), encoding);
            EXPECT_EQ(nc.transportKind(), transport == "rtmp" ? "tcp" : "rtmpt");
            EXPECT_EQ(app.lastArgs.value(0)["ScreenName"], Value("ann"));
            // The server ends it: Closed.
            for (ServerClient* c : server.clients())
                c->disconnect();
            // Two codes in all: the success of the connect and the Closed that the server's
            // disconnect causes.
            ASSERT_TRUE(waitFor([&] { return log.codes.size() == 2; }, 10000));
            EXPECT_EQ(log.codes.last(), status::ConnectClosed);
        }

        struct Refusal {
            ConnectDecision decision;
            QString code;
        } refusals[] = {{ConnectDecision::reject(Value::object({{"reason", "full"}}), "Room is full"),
                         status::ConnectRejected},
                        {ConnectDecision::invalidApp("No such room"), status::ConnectInvalidApp}};
        for (const auto& r : refusals) {
            SCOPED_TRACE((transport + " " + r.code).toStdString());
            app.onConnectHook = [&](ServerClient&, const Value&, const QList<Value>&) { return r.decision; };
            NetConnection nc;
            StatusLog log(nc);
            nc.connect(url(transport));
            ASSERT_TRUE(waitFor([&] { return !log.codes.isEmpty(); }, 10000));
            EXPECT_EQ(log.codes, QStringList{r.code});
            // Only the rejection was given an object to pass on; it arrives under "application".
            if (r.code == status::ConnectRejected) {
                EXPECT_EQ(log.infos[0]["application"]["reason"], Value("full"));
            }
            // No Closed follows a refusal, even once the server has dropped the client.
            ASSERT_TRUE(waitFor([&] { return server.clients().isEmpty(); }, 10000));
            // The absence of an event cannot be waited for, so a few short turns of the event loop
            // give a late Closed time to show up.
            for (int i = 0; i < 10; ++i)
                testsupport::runFor(1);
            EXPECT_EQ(log.codes, QStringList{r.code});
        }
        // The last hook refers to r, which is gone once the loop is left.
        app.onConnectHook = {};
    }
}

// A local close reaches the server at once over either transport: over RTMPT the tunnel sends
// /close before it goes, so the server does not keep a ghost client until its idle time-out.
TEST_F(ClientServer, LocalCloseReachesTheServerPromptly) {
    for (const QString& transport : transports) {
        SCOPED_TRACE(transport.toStdString());
        int disconnects = 0;
        app.onDisconnectHook = [&](ServerClient&) { ++disconnects; };
        {
            // The block destroys nc right after close(), before the test runs the event loop
            // again, so word of the close must get out even though its sender is gone.
            NetConnection nc;
            ASSERT_TRUE(connect(nc, transport));
            ASSERT_EQ(server.clients().size(), 1);
            nc.close();
        }
        // Well within the 30 s idle time-out of an abandoned RTMPT session.
        EXPECT_TRUE(waitFor([&] { return server.clients().isEmpty(); }, 5000));
        EXPECT_EQ(disconnects, 1);
        app.onDisconnectHook = {};
    }
}

// Unpublishing keeps the stream: the server ends the publication and the next publish goes out on
// the same stream id. Before the stream exists on the server, the queued publish never goes out.
TEST_F(ClientServer, UnpublishKeepsTheStreamForTheNextPublish) {
    NetConnection nc;
    ASSERT_TRUE(connect(nc, QStringLiteral("rtmp")));
    NetStream early(&nc);
    // Both calls run before the event loop can deliver a createStream reply, so the publish is
    // still queued when unpublish() withdraws it.
    early.publish(QStringLiteral("early"), QStringLiteral("live"));
    early.unpublish();
    NetStream ns(&nc);
    StatusLog log(ns);
    ns.publish(QStringLiteral("s1"), QStringLiteral("live"));
    ASSERT_TRUE(waitFor([&] { return log.codes.contains(QStringLiteral("NetStream.Publish.Start")); }, 5000));
    const quint32 id = ns.streamId();
    ns.unpublish();
    ASSERT_TRUE(
        waitFor([&] { return log.codes.contains(QStringLiteral("NetStream.Unpublish.Success")); }, 5000));
    // Holding only s1 also shows that the server saw no early publication end.
    EXPECT_EQ(app.unpublished, QStringList{"s1"});
    // Emptied so that the next wait cannot be satisfied by the first Publish.Start.
    log.codes.clear();
    ns.publish(QStringLiteral("s1"), QStringLiteral("live"));
    ASSERT_TRUE(waitFor([&] { return log.codes.contains(QStringLiteral("NetStream.Publish.Start")); }, 5000));
    EXPECT_EQ(ns.streamId(), id);
    // Checked last: the exchanges of ns on the same connection gave a stray early publish time to
    // arrive.
    EXPECT_EQ(server.streams().find(QStringLiteral("early")), nullptr) << "the early publish never went out";
}

TEST_F(ClientServer, CallsBothWays) {
    for (const QString& transport : transports) {
        SCOPED_TRACE(transport.toStdString());
        Value serverGot;
        // Runs on the server as soon as a client is in, so the client object has to be set before
        // connecting.
        app.onConnectedHook = [&](ServerClient& c) {
            c.call("WhoAmI", ServerClient::Responder{[&](const Value& v) { serverGot = v; }, {}}, {41});
            c.call("NoSuchMethod", ServerClient::Responder{{}, [&](const Value& info) { serverGot = info; }},
                   {});
        };
        app.onCallHook = [](ServerClient&, const QString& name, const QList<Value>& args) {
            if (name == "Echo")
                return CallResult::result(args.value(0));
            // Any name but Echo fails, and the caller's second responder function gets it as
            // CallFailed.
            return CallResult::error("nope");
        };
        FunctionClient client;
        QStringList order;
        // The value returned here goes back to the server as the result, unlike handlers added
        // with onCall, which return nothing.
        client.on("WhoAmI", [&](const QList<Value>& args) {
            order << "WhoAmI";
            return Value(args.value(0).toInt() + 1);
        });
        NetConnection nc;
        nc.setClient(&client);
        ASSERT_TRUE(connect(nc, transport));
        // serverGot first holds the number 41 + 1 = 42, which has no members; only the error
        // object ends the wait.
        ASSERT_TRUE(waitFor([&] { return serverGot.hasMembers(); }, 10000)); // the _error of the second call
        EXPECT_EQ(serverGot["code"], Value(status::CallFailed));
        EXPECT_EQ(order, QStringList{"WhoAmI"});

        Value echoed, fault;
        nc.call("Echo", Responder{[&](const Value& v) { echoed = v; }, {}},
                {Value::object({{"n", 1.5}, {"s", "é"}})});
        nc.call("Other", Responder{{}, [&](const Value& v) { fault = v; }});
        ASSERT_TRUE(waitFor([&] { return !echoed.isUndefined() && !fault.isUndefined(); }, 10000));
        EXPECT_EQ(echoed["s"], Value("é"));
        EXPECT_EQ(echoed["n"].toDouble(), 1.5);
        EXPECT_EQ(fault["code"], Value(status::CallFailed));
        app.onConnectedHook = {};
    }
}

// One prepared call sent to an AMF0 and an AMF3 client: each gets it in its own encoding.
TEST_F(ClientServer, PreparedCallReachesClientsOfEitherObjectEncoding) {
    QList<ServerClient*> clients;
    app.onConnectedHook = [&](ServerClient& c) { clients.append(&c); };
    // Covers text outside ASCII, a null member and a fraction; the whole list is compared later,
    // so a null member dropped on the way would show.
    const QList<Value> args{Value::object({{"ID", "7"}, {"Name", "é"}, {"Seen", Value::null()}}), 2.5};
    FunctionClient amf0Client, amf3Client;
    QList<Value> amf0Got, amf3Got;
    amf0Client.on("Row", [&](const QList<Value>& a) {
        amf0Got = a;
        return Value();
    });
    amf3Client.on("Row", [&](const QList<Value>& a) {
        amf3Got = a;
        return Value();
    });
    // Declared after the client objects, so the connections that were given them are destroyed
    // first.
    NetConnection amf0, amf3;
    amf0.setObjectEncoding(0);
    amf3.setObjectEncoding(3);
    amf0.setClient(&amf0Client);
    amf3.setClient(&amf3Client);
    ASSERT_TRUE(connect(amf0, QStringLiteral("rtmp")));
    ASSERT_TRUE(connect(amf3, QStringLiteral("rtmp")));
    ASSERT_TRUE(waitFor([&] { return clients.size() == 2; }, 10000));
    const PreparedCall prepared(QStringLiteral("Row"), args);
    for (ServerClient* c : clients)
        c->call(prepared);
    ASSERT_TRUE(waitFor([&] { return !amf0Got.isEmpty() && !amf3Got.isEmpty(); }, 10000));
    EXPECT_EQ(amf0Got, args);
    EXPECT_EQ(amf3Got, args);
    app.onConnectedHook = {};
}

TEST_F(ClientServer, BandwidthCheck) {
    for (const QString& transport : transports) {
        SCOPED_TRACE(transport.toStdString());
        FunctionClient client;
        int probes = 0;
        // Below zero until onBWDone reports, so even a result of 0 ends the wait.
        double kbps = -1;
        // Each probe is answered with a running count; a check that finished without a single
        // probe would fail below.
        client.on("onBWCheck", [&](const QList<Value>&) { return Value(++probes); });
        client.onCall("onBWDone", [&](const QList<Value>& args) { kbps = args.value(0).toDouble(); });
        NetConnection nc;
        nc.setClient(&client);
        ASSERT_TRUE(connect(nc, transport));
        nc.call("checkBandwidth");
        ASSERT_TRUE(waitFor([&] { return kbps >= 0; }, 15000));
        EXPECT_GT(probes, 0);
    }
}

TEST_F(ClientServer, LiveStreamReachesPlayers) {
    for (const QString& transport : transports) {
        SCOPED_TRACE(transport.toStdString());
        NetConnection pubConn, playConn;
        ASSERT_TRUE(connect(pubConn, transport));
        ASSERT_TRUE(connect(playConn, transport));
        NetStream pub(&pubConn);
        StatusLog pubLog(pub);
        pub.publish("queue1", "live");
        ASSERT_TRUE(waitFor([&] { return pubLog.codes.contains(status::PublishStart); }, 10000));
        // Sent once, before the player asks for the stream; it must still reach the player, or the
        // wait for data below fails.
        pub.send("@setDataFrame", {"onMetaData", Value::ecmaArray({{"width", 320.0}, {"height", 240.0}})});

        NetStream play(&playConn);
        StatusLog playLog(play);
        FunctionClient receiver;
        QStringList data;
        receiver.onCall("onMetaData", [&](const QList<Value>& a) {
            data << "onMetaData " + a.value(0)["width"].toString();
        });
        receiver.onCall("onVideoInfo",
                        [&](const QList<Value>& a) { data << "onVideoInfo " + a.value(0)["w"].toString(); });
        play.setClient(&receiver);
        std::vector<MediaMessage> got;
        play.onMedia = [&](const MediaMessage& m) { got.push_back(m); };
        play.play("queue1", -1);
        // Play.Start and the metadata show that the player is attached before the first frame is
        // sent, so no frame may be missing afterwards.
        ASSERT_TRUE(
            waitFor([&] { return playLog.codes.contains(status::PlayStart) && !data.isEmpty(); }, 10000));

        pub.send("onVideoInfo",
                 {Value::object({{"w", 320}, {"h", 240}, {"o", true}, {"p", 1}, {"c", true}})});
        const int frames = 30;
        // Frames are 40 ms apart with audio 1 ms after each. Each body is a leading byte and a
        // filler equal to the frame number, and every tenth video frame starts with 0x12 as a key
        // frame.
        for (int i = 0; i < frames; ++i) {
            pub.appendVideo(quint32(i * 40),
                            QByteArray(1, char(i % 10 == 0 ? 0x12 : 0x22)) + QByteArray(500, char(i)));
            pub.appendAudio(quint32(i * 40 + 1), QByteArray(1, 0x52) + QByteArray(64, char(i)));
        }
        ASSERT_TRUE(waitFor([&] { return got.size() == size_t(2 * frames); }, 10000)) << got.size();
        EXPECT_EQ(data, (QStringList{"onMetaData 320", "onVideoInfo 320"}));
        quint32 lastVideo = 0;
        int videos = 0;
        for (const MediaMessage& m : got) {
            if (m.kind != MediaMessage::Video)
                continue;
            EXPECT_EQ(m.body.size(), 501);
            // The first filler byte is the sender's frame number, so this catches a lost, repeated
            // or reordered frame.
            EXPECT_EQ(m.body[1], char(videos));
            // Skips the first frame, which has no predecessor. Only the distance between frames is
            // checked, not the absolute time the player sees.
            if (videos++) {
                EXPECT_EQ(m.timestamp - lastVideo, 40u);
            }
            lastVideo = m.timestamp;
        }
        EXPECT_EQ(videos, frames);
        pub.close();
        play.close();
    }
}

TEST_F(ClientServer, RecordThenPlayBack) {
    NetConnection nc;
    ASSERT_TRUE(connect(nc, "rtmp"));
    {
        // The block ends the recording stream before playback starts on a second stream of the
        // same connection.
        NetStream rec(&nc);
        StatusLog log(rec);
        rec.publish("session1", "record");
        ASSERT_TRUE(waitFor([&] { return log.codes.contains(status::PublishStart); }));
        rec.send("@setDataFrame", {"onMetaData", Value::ecmaArray({{"width", 160.0}})});
        for (int i = 0; i < 25; ++i)
            rec.appendVideo(quint32(i * 40),
                            QByteArray(1, char(i % 5 == 0 ? 0x12 : 0x22)) + QByteArray(100, char(i)));
        rec.close();
        // Playback waits for the server's word that the publication has ended, so the recording is
        // not read while it is still being published.
        ASSERT_TRUE(waitFor([&] { return log.codes.contains(status::UnpublishSuccess); }));
    }
    NetStream play(&nc);
    StatusLog log(play);
    FunctionClient receiver;
    double width = 0;
    receiver.onCall("onMetaData", [&](const QList<Value>& a) { width = a.value(0)["width"].toDouble(); });
    play.setClient(&receiver);
    std::vector<quint32> times;
    play.onMedia = [&](const MediaMessage& m) { times.push_back(m.timestamp); };
    play.play("session1", 0);
    ASSERT_TRUE(waitFor([&] { return log.codes.contains(status::PlayComplete); }, 10000))
        << log.codes.join(",").toStdString();
    EXPECT_TRUE(log.codes.contains(status::PlayStart));
    EXPECT_EQ(width, 160);
    ASSERT_EQ(times.size(), 25u);
    // 25 frames, 40 ms apart from 0: the last is at 24 * 40 = 960.
    EXPECT_EQ(times.back(), 960u);

    // Seeking into the recording starts again from the key frame at or before the time.
    times.clear();
    // Key frames stand at every fifth frame, so at 0, 200, 400, 600 and 800 ms; 500 ms therefore
    // goes back to 400.
    play.seek(0.5);
    ASSERT_TRUE(waitFor(
        [&] {
            // The first playback left one PlayComplete in the log, so the second marks the end of
            // the part played after the seek.
            return log.codes.count(status::SeekNotify) == 1 && log.codes.count(status::PlayComplete) == 2;
        },
        10000))
        << log.codes.join(",").toStdString();
    ASSERT_FALSE(times.empty());
    EXPECT_EQ(times.front(), 400u);
}

TEST_F(ClientServer, SharedObjectBetweenTwoClients) {
    for (const QString& transport : transports) {
        SCOPED_TRACE(transport.toStdString());
        NetConnection a, b;
        ASSERT_TRUE(connect(a, transport));
        ASSERT_TRUE(connect(b, transport));
        // Both connections have the same address, and getRemote returns one instance per name and
        // address. The suffixes give two local objects that the server still sees as one,
        // users_so.
        auto soA = SharedObject::getRemote("users_so", a.uri() + "#a", false);
        auto soB = SharedObject::getRemote("users_so", b.uri() + "#b", false);
        QStringList syncA, syncB;
        auto record = [](QStringList& into) {
            return [&into](platform::Event& e) {
                for (const SyncChange& c : static_cast<SyncEvent&>(e).changeList)
                    into << c.code + ":" + c.name;
            };
        };
        soA->addEventListener(SyncEvent::SYNC, platform::ListenerKey{&syncA, "s"}, record(syncA));
        soB->addEventListener(SyncEvent::SYNC, platform::ListenerKey{&syncB, "s"}, record(syncB));
        FunctionClient clientB;
        QString heard;
        clientB.onCall("hello", [&](const QList<Value>& args) { heard = args.value(0).toString(); });
        soB->setClient(&clientB);
        soA->connect(&a);
        soB->connect(&b);
        // Both must be attached before the change, so that B hears of it as it happens.
        ASSERT_TRUE(waitFor([&] { return soA->isConnected() && soB->isConnected(); }, 10000));

        soA->setProperty("topic", "RTMP");
        // The same change reads differently at the two ends: the writer gets success, the other
        // client change.
        ASSERT_TRUE(
            waitFor([&] { return syncA.contains("success:topic") && syncB.contains("change:topic"); }, 10000))
            << syncA.join(",").toStdString() << " / " << syncB.join(",").toStdString();
        EXPECT_EQ(soB->get("topic"), Value("RTMP"));
        soA->send("hello", {"from A"});
        ASSERT_TRUE(waitFor([&] { return heard == "from A"; }, 10000));
        // The client that did not create the slot removes it; the server lets either side do so,
        // and A learns of it as delete.
        soB->setProperty("topic", Value::null());
        ASSERT_TRUE(waitFor([&] { return syncA.contains("delete:topic"); }, 10000))
            << syncA.join(",").toStdString();
        EXPECT_FALSE(soA->data().contains("topic"));
        soA->close();
        soB->close();
    }
}
