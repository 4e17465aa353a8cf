#include "support/Hex.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Handshake.h"

#include <gtest/gtest.h>

using testsupport::hex;
using testsupport::toHex;

using namespace platform::rtmp;

namespace {
// C1, S1, C2 and S2 are 1536 bytes each (the wire reference), whatever the code calls its constant.
constexpr int P = 1536;
quint32 fixedClock() {
    return 0x01020304;
}
QByteArray packet(char version0, char version1, char fill) {
    QByteArray p(1 + P, fill);
    p[0] = version0;
    for (int i = 1; i <= 8; ++i)
        p[i] = 0;
    p[5] = version1; // the version field of the digest form (zero in the simple one)
    return p;
}
} // namespace

TEST(Handshake, ClientAndServerCompleteInAnySplit) {
    for (int split : {1, 7, 1537, 5000}) {
        Handshake client(Handshake::Role::Client, fixedClock), server(Handshake::Role::Server, fixedClock);
        QByteArray toServer = client.start(), toClient;
        ASSERT_EQ(toServer.size(), 1 + P);
        for (int round = 0; round < 3 && !(client.isDone() && server.isDone()); ++round) {
            for (int i = 0; i < toServer.size(); i += split)
                server.feed(QByteArrayView(toServer).sliced(i, qMin<qsizetype>(split, toServer.size() - i)));
            toServer.clear();
            toClient += server.takeOutput();
            for (int i = 0; i < toClient.size(); i += split)
                client.feed(QByteArrayView(toClient).sliced(i, qMin<qsizetype>(split, toClient.size() - i)));
            toClient.clear();
            toServer += client.takeOutput();
        }
        EXPECT_TRUE(client.isDone() && server.isDone()) << split;
        EXPECT_TRUE(server.takeOutput().isEmpty());
        EXPECT_TRUE(server.takeRemainder().isEmpty());
        EXPECT_EQ(client.peerVersion(), 3);
        EXPECT_FALSE(client.peerUsedDigestForm());
    }
}

TEST(Handshake, ServerAnswersAndKeepsTheRemainder) {
    Handshake server(Handshake::Role::Server, fixedClock);
    const QByteArray c0c1 = packet(3, 0, 'r');
    server.feed(c0c1);
    const QByteArray out = server.takeOutput();
    ASSERT_EQ(out.size(), 1 + 2 * P);
    EXPECT_EQ(out[0], 3);
    // S2 echoes C1's time and random bytes; its second field is when C1 was read.
    const QByteArray s2 = out.mid(1 + P);
    EXPECT_EQ(s2.left(4), c0c1.mid(1, 4));
    EXPECT_EQ(toHex(s2.mid(4, 4)), toHex(hex("01 02 03 04")));
    EXPECT_EQ(s2.mid(8), c0c1.mid(9));
    EXPECT_FALSE(server.isDone());
    server.feed(QByteArray(P, 'z') + hex("03 00 00"));
    EXPECT_TRUE(server.isDone());
    EXPECT_EQ(toHex(server.takeRemainder()), toHex(hex("03 00 00")));
}

TEST(Handshake, AcceptsTheDigestFormAndInexactEchoes) {
    // A classic client's C1 (non-zero version field) gets the same simple answer.
    Handshake server(Handshake::Role::Server, fixedClock);
    server.feed(packet(3, 9, 'd'));
    EXPECT_TRUE(server.peerUsedDigestForm());
    EXPECT_EQ(server.takeOutput().size(), 1 + 2 * P);
    server.feed(QByteArray(P, 'q')); // a C2 that echoes nothing of S1
    EXPECT_TRUE(server.isDone());

    // A digest-form server's S1/S2 are accepted by the client too.
    Handshake client(Handshake::Role::Client, fixedClock);
    client.start();
    client.feed(packet(3, 3, 's') + QByteArray(P, 'x'));
    EXPECT_TRUE(client.isDone());
    EXPECT_TRUE(client.peerUsedDigestForm());
    const QByteArray c2 = client.takeOutput();
    ASSERT_EQ(c2.size(), P);
    EXPECT_EQ(c2.mid(8), QByteArray(P - 8, 's'));
}

TEST(Handshake, Versions) {
    struct Case {
        Handshake::Role role;
        char version;
        bool accepted;
    } cases[] = {
        {Handshake::Role::Server, 3, true},  {Handshake::Role::Server, 6, true},
        {Handshake::Role::Server, 9, true},  {Handshake::Role::Server, 'G', false},
        {Handshake::Role::Server, 0, false}, {Handshake::Role::Client, 3, true},
        {Handshake::Role::Client, 6, false}, {Handshake::Role::Client, 'H', false},
    };
    for (const auto& c : cases) {
        Handshake hs(c.role, fixedClock);
        hs.start();
        if (c.accepted) {
            EXPECT_NO_THROW(hs.feed(packet(c.version, 0, 'v'))) << int(c.version);
            // A server answers the versions it knows only with plain RTMP.
            if (c.role == Handshake::Role::Server) {
                EXPECT_EQ(hs.takeOutput().at(0), 3);
            }
        } else {
            try {
                hs.feed(packet(c.version, 0, 'v'));
                ADD_FAILURE() << "accepted version " << int(c.version);
            } catch (const platform::FormatError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("RTMP handshake: unsupported version")));
            }
        }
    }
}
