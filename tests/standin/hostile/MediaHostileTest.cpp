// The media server against scripted hostile clients on loopback: what they try, that the server
// stays up and bounded, and that a normal client still gets in afterwards.
#include "HostilePeers.h"

#include "standin/media/testing/MediaStandin.h"

#include "platform/core/TestClock.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/protocol/Bytes.h"
#include "platform/rtmp/rtmpt/RtmptGateway.h"
#include "platform/rtmp/server/ServerClient.h"

#include <gtest/gtest.h>

namespace standin::hostile {
namespace {

using media::testing::MediaStandin;
using media::testing::RoomClient;
using media::testing::runFor;
using media::testing::waitFor;
using platform::amf::Value;
namespace status = platform::rtmp::status;

QString lobby() {
    return MediaStandin::roomAppUrl() + QStringLiteral("lobby");
}

Value anonymous(const QString& name) {
    return Value::object(
        {{"Type", "Anonymous"}, {"ScreenName", name}, {"Role", 1}, {"SessionID", Value::null()}});
}

media::Member* memberNamed(MediaStandin& standin, const QString& name) {
    for (media::Member* m : standin.room("lobby")->members())
        if (m->who.screenName == name)
            return m;
    return nullptr;
}

// A normal member can still join, and says so.
void expectANormalClientJoins(const QString& url = lobby()) {
    RoomClient normal;
    normal.connectAnonymous(url, QStringLiteral("Norma"));
    EXPECT_TRUE(normal.waitJoined()) << "a normal client could not join at " << url.toStdString();
}

class MediaHostileTest : public ::testing::Test {
protected:
    MediaStandin standin;
};

// A member fills its own output queue (a tunnel client that stops polling) until one more message
// to it ends its connection; a moderator then ejects it, and the "Disconnect" sent in the eject is
// that message. The member leaves in the middle of the eject: the eject must not use it after.
TEST_F(MediaHostileTest, EjectingAMemberWhoseQueueOverflowsInTheEjectLeavesTheServerUp) {
    RoomClient admin;
    admin.connectTicket(lobby(), QStringLiteral("admin-ticket"));
    ASSERT_TRUE(admin.waitJoined());
    RawTunnel stalled(standin.port());
    ASSERT_FALSE(
        stalled.connect(QStringLiteral("Production/lobby"), {anonymous(QStringLiteral("Bea"))}).isEmpty());
    ASSERT_TRUE(waitFor([&] { return memberNamed(standin, QStringLiteral("Bea")) != nullptr; }));
    media::Member* bea = memberNamed(standin, QStringLiteral("Bea"));
    const int beaId = bea->id;
    ASSERT_TRUE(bea->client);
    // What the room sends it from now on waits in the tunnel, never polled for.
    // Enough that the limit set below is far above what the others ever have waiting.
    for (int i = 0; i < 100; ++i)
        admin.call(QStringLiteral("SendTextMessage"),
                   {admin.memberId(), 1, QString(300, QChar(u'a' + i % 26))});
    ASSERT_TRUE(waitFor([&] { return admin.replica().rows("TextMessage").size() == 100; }));
    ASSERT_GT(bea->client->queuedBytes(), 30'000);
    standin.server().rtmp().limits().hardQueueBytes = bea->client->queuedBytes() - 1;

    const RoomClient::Reply eject = admin.callAndWait(QStringLiteral("EjectRoomMember"), {beaId});
    ASSERT_TRUE(eject.answered);
    EXPECT_TRUE(eject.ok) << eject.value.toDebugString().toStdString();
    EXPECT_EQ(memberNamed(standin, QStringLiteral("Bea")), nullptr);
    EXPECT_TRUE(admin.connected());
    standin.server().rtmp().limits().hardQueueBytes = 16 << 20;
    expectANormalClientJoins();
}

// An error reply quotes the call it refuses; a 1 MB argument must not come back whole.
TEST_F(MediaHostileTest, ErrorRepliesQuoteABoundedPartOfWhatWasSent) {
    RoomClient member;
    member.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(member.waitJoined());
    RoomClient playback;
    playback.connect(lobby() + QStringLiteral("/Recordings"), {Value::object({})});
    ASSERT_TRUE(playback.waitForStatus());
    const QString huge(1 << 20, u'x');
    for (RoomClient* c : {&member, &playback}) {
        const RoomClient::Reply r = c->callAndWait(QStringLiteral("GetRecordingData"), {huge});
        ASSERT_TRUE(r.answered);
        EXPECT_FALSE(r.ok);
        const qsizetype length = r.value["description"].toString().size();
        EXPECT_GT(length, 0);
        EXPECT_LE(length, platform::rtmp::Server::kMaxErrorDescription + 3) << "1 MiB name echoed";
    }
    EXPECT_TRUE(member.connected());
}

// The flood of the probe: more than a thousand tunnel sessions opened without a handshake, and
// plain connections that say nothing. Neither may lock out the clients that do speak.
TEST_F(MediaHostileTest, ConnectionsWithoutAHandshakeDoNotLockOutRealClients) {
    std::vector<std::unique_ptr<QTcpSocket>> mute;
    for (int i = 0; i < 150; ++i) {
        mute.push_back(std::make_unique<QTcpSocket>());
        mute.back()->connectToHost(QHostAddress::LocalHost, standin.port());
        if (i % 25 == 24)
            runFor(20); // within the listen backlog
    }
    // The opens go pipelined on one connection, as fast as the server reads them.
    QTcpSocket opener;
    opener.connectToHost(QHostAddress::LocalHost, standin.port());
    ASSERT_TRUE(waitFor([&] { return opener.state() == QAbstractSocket::ConnectedState; }));
    const QByteArray open = "POST /open/1 HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
    constexpr int kOpens = 1100;
    opener.write(open.repeated(kOpens));
    QByteArray replies;
    ASSERT_TRUE(waitFor(
        [&] {
            replies += opener.readAll();
            return replies.count("HTTP/1.1 ") >= kOpens;
        },
        20'000));
    EXPECT_EQ(replies.count("HTTP/1.1 200"), kOpens) << "opens refused: " << replies.count("HTTP/1.1 503");

    const int limit = standin.server().rtmp().limits().maxPendingClients;
    EXPECT_LE(standin.server().rtmp().clients().size(), limit);
    expectANormalClientJoins();
    expectANormalClientJoins(MediaStandin::rtmptRoomAppUrl() + QStringLiteral("lobby"));
}

// Tests of time-outs and pauses run in virtual time (the server's timers are made with it).
class MediaTimeTest : public ::testing::Test {
protected:
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    MediaStandin standin;
};

TEST_F(MediaTimeTest, SilentAndUnfinishedConnectionsAreDroppedWhileMembersWhoAnswerStay) {
    const auto& limits = standin.server().rtmp().limits();
    RawRtmp silent; // connected, then reads nothing and answers no ping
    ASSERT_TRUE(silent.connect(standin.port(), QStringLiteral("Production/lobby"), {anonymous("Sid")}));
    RawRtmp unfinished; // begins a 100 kB message and never finishes it, sending 128 bytes a while
    ASSERT_TRUE(unfinished.connect(standin.port(), QStringLiteral("Production/lobby"), {anonymous("Una")}));
    RoomClient member;
    member.connectAnonymous(lobby(), QStringLiteral("Mo"));
    ASSERT_TRUE(member.waitJoined());

    QByteArray start;
    start.append(char(0x08));                // fmt 0, chunk stream 8
    platform::rtmp::bytes::putU24(start, 0); // timestamp
    platform::rtmp::bytes::putU24(start, 100'000);
    start.append(char(20));                    // command AMF0
    platform::rtmp::bytes::putU32LE(start, 0); // stream 0
    unfinished.sendRaw(start + QByteArray(128, '\x02'));
    runFor(200);

    clock.advance(limits.unfinishedMessageTimeoutMs + 1);
    EXPECT_TRUE(unfinished.waitClosed(2000)) << "a message left unfinished kept its connection";
    EXPECT_TRUE(silent.isOpen()) << "not idle for long enough yet";

    clock.advance(limits.idleTimeoutMs - limits.unfinishedMessageTimeoutMs); // the ping goes out
    runFor(300);                                                             // the member answers it
    clock.advance(limits.pingTimeoutMs + 1);
    EXPECT_TRUE(silent.waitClosed(2000)) << "a client that answers no ping kept its connection";
    runFor(300);
    EXPECT_TRUE(member.connected());
    EXPECT_EQ(standin.room("lobby")->members().size(), 1);
}

// The tunnel's HTTP side: a request that never completes is answered 408 and closed, and a
// connection that sends no more requests is closed.
TEST_F(MediaTimeTest, UnfinishedAndIdleTunnelConnectionsAreClosed) {
    QTcpSocket half, idle;
    for (QTcpSocket* s : {&half, &idle})
        s->connectToHost(QHostAddress::LocalHost, standin.port());
    ASSERT_TRUE(waitFor([&] {
        return half.state() == QAbstractSocket::ConnectedState &&
               idle.state() == QAbstractSocket::ConnectedState;
    }));
    half.write("POST /idle/0/1 HTTP/1.1\r\nContent-Length: 10\r\n\r\nab");
    idle.write("POST /fcs/ident2 HTTP/1.1\r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return idle.bytesAvailable() > 0; }));
    idle.readAll();

    clock.advance(platform::rtmp::RtmptGateway::kRequestTimeoutMs + 1);
    EXPECT_TRUE(waitFor([&] { return half.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(half.readAll().startsWith("HTTP/1.1 408"));
    EXPECT_EQ(idle.state(), QAbstractSocket::ConnectedState);
    clock.advance(platform::rtmp::RtmptGateway::kConnectionIdleMs);
    EXPECT_TRUE(waitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }))
        << "an idle tunnel connection stayed open";
    expectANormalClientJoins();
}

// When the process has no descriptor left, accepting fails; the listener pauses and accepts the
// waiting connections once descriptors are free again.
TEST_F(MediaTimeTest, AcceptingResumesAfterTheDescriptorsRanOut) {
    RoomClient late;
    {
        DescriptorSqueeze squeeze(1);
        ASSERT_GT(squeeze.taken(), 0);
        late.connectAnonymous(lobby(), QStringLiteral("Late")); // its socket takes the last one
        runFor(300);                                            // the server's accept fails
    }
    EXPECT_FALSE(late.connected());
    clock.advance(standin.server().rtmp().limits().acceptRetryMs + 1);
    EXPECT_TRUE(late.waitJoined()) << "the listener never accepted again";
    expectANormalClientJoins();
}

// Anonymous connects to ever new room names: the rooms they make are bounded per address, a
// malformed connect makes none, and empty ones go after a while, so real rooms can be made again.
TEST_F(MediaTimeTest, RoomsMadeByConnectsAreBoundedPerAddressAndExpireWhenEmpty) {
    const media::RoomConfig& config = standin.server().options().rooms;
    const qsizetype listed = standin.server().rooms().size();
    RoomClient malformed;
    malformed.connect(MediaStandin::roomAppUrl() + QStringLiteral("junk-malformed"), {Value::object({})});
    ASSERT_TRUE(malformed.waitForStatus());
    EXPECT_EQ(standin.server().room(QStringLiteral("junk-malformed")), nullptr);

    int joined = 0;
    for (int i = 0; i < config.maxRoomsPerClient + 10; ++i) {
        RoomClient junk;
        junk.connectAnonymous(MediaStandin::roomAppUrl() + QStringLiteral("junk%1").arg(i),
                              QStringLiteral("J"));
        ASSERT_TRUE(junk.waitForStatus());
        joined += junk.status() == status::ConnectSuccess ? 1 : 0;
        junk.close();
    }
    EXPECT_EQ(joined, config.maxRoomsPerClient);
    EXPECT_EQ(standin.server().rooms().size(), listed + config.maxRoomsPerClient);
    expectANormalClientJoins(); // a listed room is always there

    runFor(200); // the junk connections' ends reach the server
    clock.advance(config.emptyRoomExpiryMs);
    clock.advance(config.emptyRoomExpiryMs);
    EXPECT_EQ(standin.server().rooms().size(), listed) << "empty rooms stayed";
    expectANormalClientJoins(MediaStandin::roomAppUrl() + QStringLiteral("brand-new"));
}

// Identity: a playback connection is outside the member list, so it plays recordings and never
// the live stream; a member that ejects itself is gone with its connection.
TEST_F(MediaHostileTest, PlaybackPlaysNoLiveStreamAndSelfEjectCloses) {
    RoomClient speaker, playback, member; // before the streams, which go first
    speaker.connectAnonymous(lobby(), QStringLiteral("Spe"));
    ASSERT_TRUE(speaker.waitJoined());
    speaker.call(QStringLiteral("AddSpeakerToQueue"), {speaker.memberId(), 1});
    ASSERT_TRUE(waitFor([&] { return speaker.commands().contains("Publish"); }));
    const QString stream = standin.room("lobby")->streamNames().value(0);
    std::vector<std::unique_ptr<platform::rtmp::NetStream>> streams; // go before their connections
    streams.push_back(std::make_unique<platform::rtmp::NetStream>(&speaker.connection()));
    streams.back()->publish(stream, QStringLiteral("live"));
    ASSERT_TRUE(waitFor([&] { return standin.server().rtmp().streams().isPublished(stream); }));

    const auto playCodes = [&](RoomClient& c) {
        streams.push_back(std::make_unique<platform::rtmp::NetStream>(&c.connection()));
        platform::rtmp::NetStream* ns = streams.back().get();
        auto codes = std::make_shared<QStringList>();
        ns->addEventListener(platform::rtmp::NetStatusEvent::NET_STATUS,
                             platform::ListenerKey{codes.get(), "c"}, [codes](platform::Event& e) {
                                 codes->append(static_cast<platform::rtmp::NetStatusEvent&>(e).code());
                             });
        ns->play(stream);
        waitFor([&] { return !codes->isEmpty() && codes->last() != QLatin1String("NetStream.Play.Reset"); });
        return *codes;
    };
    playback.connect(lobby() + QStringLiteral("/Recordings"), {Value::object({})});
    ASSERT_TRUE(playback.waitForStatus());
    EXPECT_TRUE(playCodes(playback).contains(QStringLiteral("NetStream.Play.StreamNotFound")));
    member.connectAnonymous(lobby(), QStringLiteral("Mem"));
    ASSERT_TRUE(member.waitJoined());
    EXPECT_TRUE(playCodes(member).contains(QStringLiteral("NetStream.Play.Start")));

    const RoomClient::Reply left = member.callAndWait(QStringLiteral("EjectRoomMember"), {member.memberId()});
    EXPECT_TRUE(left.ok);
    EXPECT_TRUE(waitFor([&] { return member.status() == status::ConnectClosed; }))
        << "an ejected member's connection stayed open";
}

} // namespace
} // namespace standin::hostile
