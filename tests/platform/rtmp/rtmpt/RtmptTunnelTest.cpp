/*
 * Runs RTMP through HTTP polling against a live test server, at three levels. TunnelledRaw joins a
 * raw protocol client to an RtmptTunnel, NetConnection tests use the full client stack, and the
 * last test calls the gateway directly so that it decides itself when to poll. Server data can
 * reach a tunnelled client only in the reply to one of its requests. The tests therefore wait for
 * results instead of expecting them at once.
 */
#include "ServerFixture.h"

#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/TcpTransport.h"
#include "platform/rtmp/rtmpt/HttpParser.h"
#include "platform/rtmp/rtmpt/RtmptGateway.h"
#include "platform/rtmp/rtmpt/RtmptTransport.h"
#include "platform/rtmp/rtmpt/RtmptTunnel.h"

using namespace rtmptest;

namespace {

// rtmpt:// with the scheme's port 80 mapped to the test server.
class TunnelTest : public ServerTest {
protected:
    // The base class goes first, because the mapping needs the port of a running server. Port 80
    // becomes that port, and other ports pass through unchanged.
    void SetUp() override {
        ServerTest::SetUp();
        const quint16 port = server.port();
        resolver = std::make_unique<AddressResolver::Scope>([port](const QString& host, quint16 p) {
            return AddressResolver::Endpoint{host, p == 80 ? port : p};
        });
    }
    // Held by the fixture so that the mapping outlives SetUp() and is still there in the test
    // body.
    std::unique_ptr<AddressResolver::Scope> resolver;
};

// A raw protocol client whose bytes go through a tunnel.
struct TunnelledRaw {
    RawClient raw;
    RtmptTunnel tunnel;
    bool opened = false;
    QString failure;

    // The order matters. The callbacks are in place before open(), so no event is missed, and
    // raw.out is set before the first feed, which already writes. The lambdas capture this, so the
    // object must stay where it was built.
    explicit TunnelledRaw(quint16 port) {
        tunnel.onOpened = [this] { opened = true; };
        tunnel.onData = [this](const QByteArray& b) { raw.feed(b); };
        tunnel.onFailed = [this](const QString& e) { failure = e; };
        raw.out = [this](const QByteArray& b) { tunnel.write(b); };
        tunnel.open("127.0.0.1", "127.0.0.1", port);
        raw.feed({}); // pushes C0 C1 into the tunnel
    }
};

// Only rtmpt is given the tunnel explicitly; other schemes still get the default transport.
NetConnection::TransportFactory withTunnel() {
    return [](const QString& scheme) -> ClientTransport* {
        if (scheme == "rtmpt")
            return new RtmptTransport;
        return NetConnection::defaultTransport(scheme);
    };
}

} // namespace

TEST_F(TunnelTest, RawClientConnectsCallsAndIsClosedThroughTheTunnel) {
    app.callHook = [](ServerClient& c, const QString&, const QList<amf::Value>& args) {
        EXPECT_TRUE(c.isTunnelled());
        return CallResult::result(args.value(0));
    };
    TunnelledRaw t(server.port());
    auto r = t.raw.connectApp("app");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "_result");
    EXPECT_TRUE(t.opened);
    EXPECT_FALSE(t.tunnel.sessionId().isEmpty());
    t.raw.command("echo", 5, {"through http"});
    auto answer = t.raw.waitCommand("_result");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->args.value(0).toString(), "through http");

    // A server call reaches the client on its next poll.
    server.clients()[0]->call("WhoAmI", std::nullopt, {7});
    // The server cannot push, so the call waits in the session's queue until the tunnel polls. Its
    // argument must come through unchanged.
    auto who = t.raw.waitCommand("WhoAmI");
    ASSERT_TRUE(who);
    EXPECT_EQ(who->args.value(0).toInt(), 7);

    // The server ends the client: the tunnel learns it from a 404.
    server.clients()[0]->disconnect();
    // The disconnect happens on the server side, so the client notices only when a later request
    // is refused.
    EXPECT_TRUE(waitFor([&] { return !t.failure.isEmpty(); }));
    EXPECT_TRUE(t.failure.contains("closed by the server")) << t.failure.toStdString();
}

TEST_F(TunnelTest, TunnelPollsSlowerWhenIdleAndClosesCleanly) {
    TunnelledRaw t(server.port());
    ASSERT_TRUE(t.raw.connectApp("app"));
    // About ten empty polls at 16 ms, then the interval rises.
    EXPECT_TRUE(waitFor([&] { return t.tunnel.lastInterval() > 1; }, 3000));
    const qint64 before = t.tunnel.requestCount();
    // The condition is never true, so this is a plain 300 ms pause that keeps events running; its
    // result does not matter.
    waitFor([] { return false; }, 300);
    // Polling every 16 ms would make about 18 requests in 300 ms, so fewer than 15 shows that the
    // interval has really grown.
    EXPECT_LT(t.tunnel.requestCount() - before, 15); // no busy polling
    t.tunnel.close();
    EXPECT_TRUE(waitFor([&] { return server.clients().isEmpty(); }));
    // A close asked for by the client must not be reported as a failure, unlike the server's
    // disconnect in the test above.
    EXPECT_TRUE(t.failure.isEmpty());
}

TEST_F(TunnelTest, NetConnectionOverRtmptWithoutAPortReachesTheServer) {
    app.callHook = [](ServerClient&, const QString& name, const QList<amf::Value>& args) {
        return CallResult::result(name + ":" + args.value(0).toString());
    };
    NetConnection nc;
    // The default transport for the scheme: no factory set.

    QStringList codes;
    nc.addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{&codes, "s"},
                        [&](Event& e) { codes << static_cast<NetStatusEvent&>(e).code(); });
    nc.connect("rtmpt://127.0.0.1/app/room", {amf::Value::object({{"Type", "Anonymous"}})});
    ASSERT_TRUE(waitFor([&] { return !codes.isEmpty(); }));
    // Comparing the whole list also shows that no other status came before the success.
    EXPECT_EQ(codes, QStringList{status::ConnectSuccess});
    EXPECT_EQ(nc.transportKind(), "rtmpt");
    // The resolver changes only where the socket connects. The URL sent to the application keeps
    // the form the caller gave, without the test port.
    EXPECT_EQ(app.lastCommandObject["tcUrl"].toString(), "rtmpt://127.0.0.1/app/room");

    amf::Value got;
    nc.call("Echo", Responder{[&](const amf::Value& v) { got = v; }, {}}, {"x"});
    ASSERT_TRUE(waitFor([&] { return got.isString(); }));
    EXPECT_EQ(got.toString(), "Echo:x");

    // The server's bandwidth check runs through the tunnel too.
    server.clients()[0]->startBandwidthCheck();
    EXPECT_TRUE(waitFor([&] { return nc.bandwidthKbps() > 0; }));

    nc.close();
    // The client's own status and the server's removal of the session are separate events, so each
    // has its own wait.
    EXPECT_TRUE(waitFor([&] { return codes.contains(status::ConnectClosed); }));
    EXPECT_TRUE(waitFor([&] { return server.clients().isEmpty(); }));
}

TEST_F(TunnelTest, RejectedOverRtmptCarriesTheApplicationValue) {
    app.connectHook = [](ServerClient&, const amf::Value&, const QList<amf::Value>&) {
        return ConnectDecision::reject(amf::Value::object({{"why", "banned"}}));
    };
    NetConnection nc;
    nc.setTransportFactory(withTunnel());
    QList<amf::Value> infos;
    nc.addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{&infos, "s"},
                        [&](Event& e) { infos << static_cast<NetStatusEvent&>(e).info; });
    nc.connect("rtmpt://127.0.0.1/app");
    ASSERT_TRUE(waitFor([&] { return !infos.isEmpty(); }));
    // The refusal has to arrive as a status with the application's object intact, so the server
    // must deliver it through a poll before it drops the session.
    EXPECT_EQ(infos[0]["code"].toString(), status::ConnectRejected);
    EXPECT_EQ(infos[0]["application"]["why"].toString(), "banned");
    // The server drops the session once the refusal is delivered.
    EXPECT_TRUE(
        waitFor([&] { return server.clients().isEmpty() && server.tunnel().sessionCount() == 0; }, 15000));
}

TEST_F(TunnelTest, NoServerIsAFailedConnect) {
    // Listening on port 0 makes the system pick a free port. Closing the socket again leaves a
    // port number where a connect is expected to be refused.
    QTcpServer closedPort;
    ASSERT_TRUE(closedPort.listen(QHostAddress::LocalHost, 0));
    const quint16 deadPort = closedPort.serverPort();
    closedPort.close();
    // This mapping sends every port to the dead one and takes the place of the fixture's, which
    // would lead to the running server.
    AddressResolver::Scope toDead([deadPort](const QString& h, quint16) {
        return AddressResolver::Endpoint{h, deadPort};
    });
    NetConnection nc;
    nc.setTransportFactory(withTunnel());
    QStringList codes;
    nc.addEventListener(NetStatusEvent::NET_STATUS, ListenerKey{&codes, "s"},
                        [&](Event& e) { codes << static_cast<NetStatusEvent&>(e).code(); });
    nc.connect("rtmpt://127.0.0.1/app");
    ASSERT_TRUE(waitFor([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QStringList{status::ConnectFailed});
}

// A tunnelled player that stops polling leaves everything in its session's queue: the server
// bounds that queue as it does a socket's.
TEST_F(TunnelTest, PlayerThatStopsPollingIsBounded) {
    // Lowered before the player joins, so that a few frames are enough to fill its queue.
    server.limits().softQueueBytes = 128 * 1024;
    RtmptGateway& gateway = server.tunnel();
    auto post = [&](const QByteArray& target, const QByteArray& body) {
        HttpMessage m;
        m.method = "POST";
        m.target = target;
        m.body = body;
        HttpParser p(HttpParser::Kind::Response, 64 << 20);
        p.feed(gateway.handle(m, "test"));
        return p.take().value_or(HttpMessage{});
    };
    const QByteArray id = post("/open/1", QByteArray(1, '\0')).body.trimmed();
    ASSERT_FALSE(id.isEmpty());
    int seq = 0;
    RawClient player;
    // The reply to a send can carry server data as well. Its first byte is the polling interval
    // and not part of the RTMP stream, so it is cut off, and a body of one byte means there was no
    // data.
    player.out = [&](const QByteArray& bytes) {
        const HttpMessage reply = post("/send/" + id + "/" + QByteArray::number(seq++), bytes);
        if (reply.body.size() > 1)
            player.feed(reply.body.mid(1));
    };
    auto poll = [&] {
        const HttpMessage reply = post("/idle/" + id + "/" + QByteArray::number(seq++), QByteArray(1, '\0'));
        if (reply.body.size() > 1)
            player.feed(reply.body.mid(1));
    };
    player.feed({});
    // No tunnel object polls here, so the handshake moves on only because the condition itself
    // polls each time it is checked.
    ASSERT_TRUE(waitFor([&] {
        poll();
        return player.session.isEstablished();
    }));
    player.command("connect", 1, {}, 0, false, amf::Value::object({{"app", "app"}}));
    // Nothing polls between the command and this wait, so the answer has to come in the reply to
    // the send.
    ASSERT_TRUE(player.waitCommand("_result", 100));
    player.command("createStream", 2);
    auto created = player.waitCommand("_result", 100);
    ASSERT_TRUE(created);
    const quint32 s = quint32(created->args.value(0).toInt());
    player.command("play", 0, {"flood", -1000}, s);
    // Looked up before the publisher connects; the flag then picks out the player, whose counters
    // are read below.
    ServerClient* tunnelled = nullptr;
    for (ServerClient* c : server.clients())
        if (c->isTunnelled())
            tunnelled = c;
    ASSERT_TRUE(tunnelled);

    auto pub = client();
    const quint32 ps = pub->createStream();
    pub->command("publish", 0, {"flood"}, ps);
    ASSERT_TRUE(pub->waitStatus(ps, "NetStream.Publish.Start"));
    const QByteArray frame = QByteArray("\x12", 1) + QByteArray(32 * 1024, 'k');
    // Forty frames of 32 KiB are about 1.25 MiB against a queue limit of 128 KiB. The player does
    // not poll meanwhile, so the queue can only grow until frames are dropped.
    for (int i = 0; i < 40; ++i)
        pub->media(ps, MessageType::Video, quint32(i * 40), frame);
    ASSERT_TRUE(waitFor([&] { return tunnelled->droppedFrames() > 0; }));
    // The limit is a soft one: the check allows two frames of overshoot, since whole frames are
    // queued or dropped.
    EXPECT_LT(tunnelled->queuedBytes(), server.limits().softQueueBytes + 2 * frame.size());
    // Polling again, it gets what was queued.
    poll();
    EXPECT_TRUE(player.waitFor([&](const Message& m) { return m.is(MessageType::Video); }, 100));
}
