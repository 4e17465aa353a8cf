// The fixture's scripting: what a test of the app uses to put the server in odd states.
#include "standin/media/testing/MediaStandin.h"

#include "platform/rtmp/NetConnection.h"

#include <gtest/gtest.h>

namespace standin::media::testing {
namespace {

using platform::amf::Value;
namespace status = platform::rtmp::status;

// The server logs this address's app as "Production/lobby", while the scripting calls below name
// the room just "lobby".
QString lobby() {
    return MediaStandin::roomAppUrl() + QStringLiteral("lobby");
}

TEST_F(MediaStandinTest, LogsConnectsAndCallsWithTheirRawValues) {
    RoomClient c;
    c.connectAnonymous(lobby(), QStringLiteral("Ann"), 3, QStringLiteral("S-1"));
    ASSERT_TRUE(c.waitJoined());
    c.call(QStringLiteral("SendTextMessage"), {c.memberId(), 1, QStringLiteral("logged")});
    // The call reaches the server's log only after a trip over the connection, so the log is
    // polled before it is read.
    ASSERT_TRUE(waitFor([&] { return !standin.callsNamed("SendTextMessage").isEmpty(); }));
    ASSERT_EQ(standin.connects().size(), 1);
    EXPECT_EQ(standin.connects()[0].app, QStringLiteral("Production/lobby"));
    EXPECT_EQ(
        standin.connects()[0].args.value(0),
        Value::object({{"Type", "Anonymous"}, {"ScreenName", "Ann"}, {"Role", 3}, {"SessionID", "S-1"}}));
    EXPECT_EQ(standin.connects()[0].command["objectEncoding"], Value(3.0));
    EXPECT_EQ(standin.callsNamed("SendTextMessage")[0].args, (QList<Value>{c.memberId(), 1, "logged"}));
}

TEST_F(MediaStandinTest, RefusesAndDropsConnectionsOnRequest) {
    // A refusal mode lasts until another is chosen: the next call replaces this one directly, and
    // acceptConnects() ends both.
    standin.refuseConnects(QStringLiteral("closed for the test"));
    RoomClient refused;
    refused.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(refused.waitForStatus());
    EXPECT_EQ(refused.status(), status::ConnectRejected);
    EXPECT_EQ(refused.statusInfo()["description"], Value("closed for the test"));

    standin.refuseConnectsAsInvalidApp();
    RoomClient invalid;
    invalid.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(invalid.waitForStatus());
    EXPECT_EQ(invalid.status(), status::ConnectInvalidApp);

    standin.acceptConnects();
    RoomClient a, b;
    a.connectAnonymous(lobby(), QStringLiteral("A"));
    b.connectAnonymous(lobby(), QStringLiteral("B"));
    // Both must have joined before the drop, so that b's replica goes from two members to one and
    // shows that the others are told.
    ASSERT_TRUE(a.waitJoined() && b.waitJoined());
    EXPECT_TRUE(standin.dropMember("lobby", a.memberId()));
    ASSERT_TRUE(waitFor([&] { return a.status() == status::ConnectClosed; }));
    ASSERT_TRUE(waitFor([&] { return b.replica().rows("RoomMember").size() == 1; }));
    standin.dropAll();
    ASSERT_TRUE(waitFor([&] { return b.status() == status::ConnectClosed; }));
}

TEST_F(MediaStandinTest, WithholdsGreetingStepsAndSendsAnyCallOrBrokenBulk) {
    // Set before the client connects, since the greeting is sent on joining.
    standin.joinSteps().whoAmI = false;
    RoomClient c;
    c.connectAnonymous(lobby(), QStringLiteral("Ann"));
    ASSERT_TRUE(waitFor([&] { return c.replica().keyFrameSeen(); }));
    // Nothing signals a call that is not sent, so the test allows 50 ms for a late one before it
    // checks that none came.
    runFor(50);
    EXPECT_TRUE(c.callsNamed("WhoAmI").isEmpty());
    EXPECT_EQ(c.serverCalls().first().name, QStringLiteral("TimeStamp"));

    // Without WhoAmI the client does not know its own id, so it is taken from the server's room.
    // The call sent by hand below then teaches it to the client.
    const int id = standin.room("lobby")->members().first()->id;
    EXPECT_TRUE(standin.callMember("lobby", id, QStringLiteral("WhoAmI"), {id}));
    EXPECT_TRUE(standin.runCommand("lobby", id, QStringLiteral("Publish")));
    // The server's tables would refuse this Speaker, whose queue 99 does not exist. sendBulk()
    // passes the records on unchecked, and the replica reports the fault.
    const QList<Value> broken{Value::object({{"TableName", "Speaker"},
                                             {"ID", "1"},
                                             {"Value", Value::object({{"ID", 1}, {"SpeakersQueueID", 99}})}}),
                              Value("not a record")};
    EXPECT_TRUE(standin.sendBulk("lobby", id, broken));
    ASSERT_TRUE(waitFor([&] { return c.memberId() == id && c.commands().contains("Publish"); }));
    ASSERT_TRUE(waitFor([&] { return !c.replica().errors().isEmpty(); }));
    EXPECT_TRUE(c.replica().errors().first().contains("SpeakersQueueID"));
    // No member has this id, so the call is not sent and the result is false.
    EXPECT_FALSE(standin.callMember("lobby", id + 1, QStringLiteral("WhoAmI"), {0}));

    // Leaves WhoAmI on and turns the other two steps off, the time stamp and the key frame. The
    // member id therefore shows that the greeting has been handled.
    standin.joinSteps() = JoinSteps{true, false, false};
    RoomClient bare;
    bare.connectAnonymous(lobby(), QStringLiteral("Bare"));
    ASSERT_TRUE(waitFor([&] { return bare.memberId() > 0; }));
    runFor(50);
    EXPECT_TRUE(bare.callsNamed("TimeStamp").isEmpty());
    EXPECT_FALSE(bare.replica().keyFrameSeen());
}

} // namespace
} // namespace standin::media::testing
