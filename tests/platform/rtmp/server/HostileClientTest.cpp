#include "ServerFixture.h"

#include "platform/rtmp/protocol/Bytes.h"

#include <QCoreApplication>

using namespace rtmptest;

namespace {
// Handshake done, nothing else sent.
std::unique_ptr<RawClient> handshaken(quint16 port) {
    auto c = std::make_unique<RawClient>();
    EXPECT_TRUE(c->connectTcp(port));
    EXPECT_TRUE(waitFor([&] { return c->session.isEstablished(); }));
    return c;
}

} // namespace

TEST_F(ServerTest, MisbehavingClientsAreDisconnectedAndTheServerGoesOn) {
    struct Case {
        const char* what;
        std::function<void(RawClient&)> act;
    };
    QByteArray huge;
    huge.append(char(0x03));                       // fmt 0, csid 3
    platform::rtmp::bytes::putU24(huge, 0);        // timestamp
    platform::rtmp::bytes::putU24(huge, 0xFFFFFF); // 16 MB message: over the limit
    huge.append(char(20));
    platform::rtmp::bytes::putU32LE(huge, 0);
    const Case cases[] = {
        {"garbage chunk",
         [](RawClient& c) { c.sendRaw(QByteArray(32, char(0xff))); }}, // type 3 on a stream never begun
        {"message over the size limit", [&](RawClient& c) { c.sendRaw(huge); }},
        {"bad AMF in connect",
         [](RawClient& c) {
             Message m;
             m.type = quint8(MessageType::CommandAmf0);
             m.payload = QByteArray("\x02\x00\x07"
                                    "connect"
                                    "\x00\x3f\xf0\x00\x00\x00\x00\x00\x00\x03\x00\x03"
                                    "app\x02\xff\xff",
                                    31);
             c.send(m);
         }},
        {"media before connect", [](RawClient& c) { c.media(1, MessageType::Audio, 0, "\x52x"); }},
        {"second connect",
         [](RawClient& c) {
             ASSERT_TRUE(c.connectApp("app"));
             c.command("connect", 1, {}, 0, false, amf::Value::object({{"app", "again"}}));
         }},
    };
    for (const Case& k : cases) {
        auto c = handshaken(server.port());
        k.act(*c);
        EXPECT_TRUE(c->waitClosed()) << k.what;
    }
    ASSERT_TRUE(waitFor([&] { return server.clients().isEmpty(); }));
    auto fine = client();
    fine->command("createStream", 2);
    EXPECT_TRUE(fine->waitCommand("_result"));
}

TEST_F(ServerTest, SilentConnectionsAreDroppedAfterTheConnectTimeLimit) {
    server.limits().connectTimeoutMs = 150;
    // Nothing at all: not even a first byte.
    QTcpSocket mute;
    bool muteClosed = false;
    QObject::connect(&mute, &QTcpSocket::disconnected, [&] { muteClosed = true; });
    mute.connectToHost(QHostAddress::LocalHost, server.port());
    // A handshake and then no connect.
    auto idle = handshaken(server.port());
    EXPECT_TRUE(idle->waitClosed(3000));
    EXPECT_TRUE(waitFor([&] { return muteClosed; }, 3000));
}

TEST_F(ServerTest, StreamAndCallLimitsHold) {
    server.limits().maxStreamsPerClient = 2;
    server.limits().maxPendingCalls = 1;
    auto c = client();
    EXPECT_NE(c->createStream(), 0u);
    EXPECT_NE(c->createStream(), 0u);
    c->command("createStream", 77);
    auto r =
        c->waitFor([](const Message& m) { return isCommand(m) && decodeCommand(m).transactionId == 77; });
    ASSERT_TRUE(r);
    EXPECT_EQ(decodeCommand(*r).name, "_error");

    ServerClient* sc = server.clients()[0];
    int refused = 0;
    sc->call("a", ServerClient::Responder{[](const amf::Value&) {}, [](const amf::Value&) {}});
    sc->call("b", ServerClient::Responder{[](const amf::Value&) {}, [&](const amf::Value&) { ++refused; }});
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(sc->pendingCalls(), 1);
}

// A player that stops reading must not make the server hold an ever-growing queue: frames are
// dropped for it past the soft limit, and past the hard limit it is disconnected.
TEST_F(ServerTest, SlowPlayerLosesFramesThenTheConnection) {
    server.limits().softQueueBytes = 256 * 1024;
    server.limits().hardQueueBytes = 1 << 30;
    LivePair live = startLive("flood");
    auto& pub = live.pub;
    auto& player = live.player;
    const quint32 ps = live.ps;
    ServerClient* playerSide = live.playerSide;
    ASSERT_TRUE(playerSide);
    // The player stops reading: its socket buffer fills, then the kernel's, then the server's queue.
    player->stopReading();

    const QByteArray key = QByteArray("\x12", 1) + QByteArray(64 * 1024, 'k');
    qint64 maxQueued = 0;
    for (int i = 0; i < 600 && playerSide->droppedFrames() == 0; ++i) {
        pub->media(ps, MessageType::Video, quint32(i * 40), key);
        waitFor([&] { return pub->socket()->bytesToWrite() == 0; }, 1000);
        QCoreApplication::processEvents();
        maxQueued = qMax(maxQueued, playerSide->queuedBytes());
    }
    EXPECT_GT(playerSide->droppedFrames(), 0);
    EXPECT_LT(maxQueued, server.limits().softQueueBytes + 2 * key.size());

    // Past the hard limit (commands and data are never dropped): disconnected.
    server.limits().hardQueueBytes = server.limits().softQueueBytes;
    pub->data(ps, "onVideoInfo", {amf::Value::object({{"big", QString(200'000, 'x')}})});
    pub->data(ps, "onVideoInfo", {1});
    EXPECT_TRUE(waitFor([&] { return !server.clients().contains(playerSide); }))
        << playerSide->queuedBytes() << " dropped " << playerSide->droppedFrames() << " state "
        << int(playerSide->state());
    EXPECT_TRUE(server.clients().size() == 1);
}

// A live player that lost a video frame resumes at the next key frame: the inter frames between
// would be decoded against a picture it never got.
TEST_F(ServerTest, SlowPlayerResumesVideoAtTheNextKeyFrame) {
    server.limits().softQueueBytes = 256 * 1024;
    LivePair live = startLive("slow");
    auto& pub = live.pub;
    auto& player = live.player;
    const quint32 ps = live.ps;
    ServerClient* playerSide = live.playerSide;
    ASSERT_TRUE(playerSide);

    // Sorenson frames: 0x12 a key frame, 0x22 an inter frame; the timestamp names each one.
    const auto frame = [](char kind, int size) { return QByteArray(1, kind) + QByteArray(size, 'f'); };
    quint32 ts = 0;
    const auto send = [&](char kind, int size) {
        pub->media(ps, MessageType::Video, ts, frame(kind, size));
        ts += 40;
        waitFor([&] { return pub->socket()->bytesToWrite() == 0; }, 1000);
    };
    // The player stops reading while key and inter frames come, until one is dropped for it.
    player->stopReading();
    for (int i = 0; i < 600 && playerSide->droppedFrames() == 0; ++i) {
        send(i % 4 == 0 ? '\x12' : '\x22', 32 * 1024);
        QCoreApplication::processEvents();
    }
    ASSERT_GT(playerSide->droppedFrames(), 0);
    const int dropped = playerSide->droppedFrames();

    // It reads again and catches up; the next inter frames are skipped for it, not dropped.
    player->resumeReading();
    ASSERT_TRUE(waitFor([&] { return playerSide->queuedBytes() == 0; }));
    const quint32 firstAfter = ts;
    for (int i = 0; i < 3; ++i)
        send('\x22', 100);
    const quint32 key = ts;
    send('\x12', 100);
    const quint32 interAfterKey = ts;
    send('\x22', 100);

    ASSERT_TRUE(player->waitFor(
        [&](const Message& m) { return m.is(MessageType::Video) && m.timestamp == interAfterKey; }));
    QList<quint32> after;
    for (const Message& m : player->inbox)
        if (m.is(MessageType::Video) && m.timestamp >= firstAfter)
            after << m.timestamp;
    EXPECT_EQ(after, QList<quint32>{key}) << "the inter frames before the key frame reached the player";
    EXPECT_EQ(playerSide->droppedFrames(), dropped);
}
