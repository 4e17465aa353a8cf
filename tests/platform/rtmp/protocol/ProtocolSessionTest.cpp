/*
 * Runs a client and a server protocol session against each other in memory and checks what each
 * hands to its owner and what it handles itself. A test queues messages on one side, then pump()
 * carries output across in both directions until both sides are quiet. Messages that reach an
 * owner gather in atClient and atServer, while the effects of protocol control messages are read
 * from the sessions' own counters and sizes.
 */
#include "support/Hex.h"

#include "platform/rtmp/protocol/ProtocolSession.h"

#include <gtest/gtest.h>

using namespace platform::rtmp;

namespace {

// A client and a server session joined back to back, as a socket pair would join them.
struct Pair {
    ProtocolSession client{ProtocolSession::Role::Client, [] { return 0u; }};
    ProtocolSession server{ProtocolSession::Role::Server, [] { return 0u; }};
    std::vector<Message> atClient, atServer;

    Pair() { client.start(); }

    // Output taken from one side is received by the other, whose finished messages are drained at
    // once. Receiving can itself create output, such as a handshake reply or a ping answer, hence
    // the loop. Ten rounds bound it, so two sessions that kept answering each other could not hang
    // the test.
    void pump() {
        for (int i = 0; i < 10 && (client.hasOutput() || server.hasOutput()); ++i) {
            if (client.hasOutput()) {
                server.receive(client.takeOutput());
                while (auto m = server.next())
                    atServer.push_back(*m);
            }
            if (server.hasOutput()) {
                client.receive(server.takeOutput());
                while (auto m = client.next())
                    atClient.push_back(*m);
            }
        }
    }
};

Message command(int size, quint32 ts = 0) {
    return Message{csid::Connection, ts, quint8(MessageType::CommandAmf0), 0, QByteArray(size, 'c')};
}

} // namespace

TEST(ProtocolSession, MessagesSentBeforeTheHandshakeWaitForIt) {
    Pair p;
    p.client.send(command(10));
    p.client.setOutgoingChunkSize(4096);
    p.client.send(command(3000));
    EXPECT_EQ(p.client.takeOutput().size(), 1 + 1536); // C0 C1 only

    Pair q;
    q.client.send(command(10));
    q.client.setOutgoingChunkSize(4096);
    q.client.send(command(3000));
    q.pump();
    ASSERT_TRUE(q.client.isEstablished() && q.server.isEstablished());
    // Three things were sent but two arrive: the chunk size change is applied by the receiving
    // session and not handed on. It also has to take effect between the two commands, or the
    // 3000-byte payload would be split up wrongly.
    ASSERT_EQ(q.atServer.size(), 2u);
    EXPECT_EQ(q.atServer[1].payload.size(), 3000);
    EXPECT_EQ(q.server.incomingChunkSize(), 4096u);
    EXPECT_EQ(q.client.outgoingChunkSize(), 4096u);
    EXPECT_EQ(q.server.outgoingChunkSize(), 128u); // chunk size is per direction
}

TEST(ProtocolSession, AnswersPingsAndPassesUserControlOn) {
    Pair p;
    p.pump();
    p.server.sendUserControl(UserControlEvent::pingRequest(0x1234));
    p.server.sendUserControl(UserControlEvent::streamBegin(1));
    p.pump();
    ASSERT_EQ(p.atClient.size(), 2u);
    EXPECT_TRUE(UserControlEvent::parse(p.atClient[0].payload).is(UserControlType::PingRequest));
    // The test never sends this answer itself. The client session makes it on receiving the ping,
    // and the ping still reaches the client's owner.
    ASSERT_EQ(p.atServer.size(), 1u);
    const auto answer = UserControlEvent::parse(p.atServer[0].payload);
    EXPECT_TRUE(answer.is(UserControlType::PingResponse));
    EXPECT_EQ(answer.value, 0x1234u);
}

TEST(ProtocolSession, AcknowledgesEachWindow) {
    Pair p;
    p.server.sendWindowAckSize(1000);
    p.pump();
    EXPECT_EQ(p.client.incomingWindow(), 1000u);
    // Five payloads of 400 bytes make 2000 bytes before chunk headers, which is enough to pass the
    // window of 1000.
    for (int i = 0; i < 5; ++i)
        p.server.send(command(400, quint32(i)));
    p.pump();
    // The acknowledgement carries the count of bytes read after the handshake.
    EXPECT_GT(p.server.peerAcknowledged(), 1000u);
    EXPECT_LE(p.server.peerAcknowledged(), p.client.bytesReceived());
    EXPECT_EQ(p.client.bytesReceived(), p.server.bytesSent());
    EXPECT_TRUE(p.atServer.empty()); // acknowledgements are not handed to the owner
}

TEST(ProtocolSession, PeerBandwidthIsAnsweredWithWindowAckSize) {
    struct Step {
        quint32 window;
        BandwidthLimit limit;
        quint32 expectedBandwidth;
        quint32 expectedWindowAtServer;
    } steps[] = {
        {2500000, BandwidthLimit::Dynamic, 2500000, 2500000}, // the first one stands as given
        {2500000, BandwidthLimit::Hard, 2500000, 2500000},    // unchanged: no new answer needed
        {3000000, BandwidthLimit::Soft, 2500000, 2500000},    // soft keeps the smaller
        {1000000, BandwidthLimit::Soft, 1000000, 1000000},
        {4000000, BandwidthLimit::Dynamic, 1000000, 1000000}, // dynamic after soft is ignored
        {2000000, BandwidthLimit::Hard, 2000000, 2000000},
        {5000000, BandwidthLimit::Dynamic, 5000000, 5000000}, // dynamic after hard acts as hard
    };
    Pair p;
    p.pump();
    // The steps share one pair, so each expectation builds on the limit left by the step before.
    // For example, soft 3000000 against a current 2500000 leaves 2500000, and soft 1000000 then
    // lowers it. Reordering the rows changes the results.
    for (const auto& s : steps) {
        p.server.sendPeerBandwidth(s.window, s.limit);
        p.pump();
        EXPECT_EQ(p.client.peerBandwidth(), s.expectedBandwidth);
        EXPECT_EQ(p.server.incomingWindow(), s.expectedWindowAtServer);
    }
}
