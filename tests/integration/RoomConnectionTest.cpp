// The room API's connection against the stand-in: the connect, the greeting, the RTMPT fall-back,
// refusals and the server's Disconnect.
#include "RoomApiFixture.h"

#include "roomapi/datamodel/Entities.h"

using namespace integration;
using roomapi::HalvexAPI;
using roomapi::LoginEvent;
using standin::media::testing::runFor;
namespace status = platform::rtmp::status;

// Covers the plain path over RTMP from end to end: what the server got in the connect command,
// what the listener was told, and whether the client's tables match the server's.
TEST_F(RoomApiTest, ConnectAnonymousJoinsTheRoomAndLoadsItsKeyFrame) {
    connect(QStringLiteral("SID-1"));
    ASSERT_TRUE(waitReady());

    ASSERT_EQ(standin.connects().size(), 1);
    const auto& c = standin.connects()[0];
    EXPECT_EQ(c.app, QStringLiteral("Production/lobby"));
    EXPECT_EQ(c.command["tcUrl"], Value(MediaStandin::roomAppUrl() + "lobby"));
    EXPECT_EQ(c.command["objectEncoding"].toInt(), 3);
    ASSERT_EQ(c.args.size(), 1);
    const Value arg = c.args[0];
    // The list comparison also fixes the order in which the keys were written.
    EXPECT_EQ(arg.keys(), (QStringList{"Type", "ScreenName", "Role", "SessionID"}));
    EXPECT_EQ(arg["Type"], Value("Anonymous"));
    EXPECT_EQ(arg["ScreenName"], Value("Ann"));
    EXPECT_TRUE(arg["Role"].isInt()) << "sent as AMF3";
    EXPECT_EQ(arg["Role"].toInt(), 1);
    EXPECT_EQ(arg["SessionID"], Value("SID-1"));

    EXPECT_EQ(log->types(), QStringList{LoginEvent::LOGIN_SUCCESS});
    EXPECT_EQ(log->seen[0].code, status::ConnectSuccess);
    EXPECT_TRUE(api->Connected());
    EXPECT_FALSE(api->ConnectedWithRTMPT());
    EXPECT_EQ(api->NetConn()->transportKind(), QStringLiteral("tcp"));
    ASSERT_GT(api->RoomMemberID(), 0);
    ASSERT_NE(api->Room()->Me(), nullptr);
    EXPECT_EQ(api->Room()->Me()->ID(), api->RoomMemberID());
    EXPECT_EQ(api->Room()->Me()->Name(), QStringLiteral("Ann"));
    EXPECT_NE(api->Room()->DefaultSpeakersQueue(), nullptr);
    // The device rows that the join asks the member for may still be on their way back.
    waitFor([&] { return databaseDifferences().isEmpty(); });
    // The result of the wait is ignored on purpose: if it runs out, this comparison fails and
    // prints the differences that remain.
    EXPECT_EQ(databaseDifferences(), QStringList());
    EXPECT_FALSE(std::isnan(api->InAPI()->GetCurrentServerTime()));
    EXPECT_EQ(log->uncaught, QStringList());
}

// Holds back the server's WhoAmI call to separate two steps of the join: the rows arrive first,
// and the state turns READY only when the client learns which member it is.
TEST_F(RoomApiTest, StateIsReadyOnlyOnceTheServerNamesTheMember) {
    standin.joinSteps().whoAmI = false;
    connect();
    ASSERT_TRUE(waitFor([&] { return api->Room()->KeyFrameLoaded(); }));
    EXPECT_EQ(api->State(), HalvexAPI::CONNECTED);
    // Connected but not yet named, the ID is 0; after a failed or closed connection it is -1.
    EXPECT_EQ(api->RoomMemberID(), 0);
    EXPECT_EQ(api->Room()->Me(), nullptr);

    standin::media::Room* room = standin.room(QStringLiteral("lobby"));
    ASSERT_EQ(room->members().size(), 1);
    const int id = room->members()[0]->id;
    // Sends by hand the call that the join left out, with the ID the server gave this member.
    standin.callMember(QStringLiteral("lobby"), id, QStringLiteral("WhoAmI"), {id});
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(api->RoomMemberID(), id);
    ASSERT_NE(api->Room()->Me(), nullptr); // the row was already there
    EXPECT_EQ(api->Room()->Me()->ID(), id);
}

TEST_F(RoomApiTest, WithRtmpClosedTheRtmptAttemptSucceeds) {
    standin.blockRtmp();
    connect(QStringLiteral("SID-2"));
    ASSERT_TRUE(waitReady());
    EXPECT_EQ(log->types(), QStringList{LoginEvent::LOGIN_SUCCESS}); // the failure reported nothing
    EXPECT_TRUE(api->ConnectedWithRTMPT());
    EXPECT_EQ(api->NetConn()->transportKind(), QStringLiteral("rtmpt"));
    // The RTMP attempt never reached the server; the RTMPT one came with the same argument.
    ASSERT_EQ(standin.connects().size(), 1);
    const auto& c = standin.connects()[0];
    EXPECT_EQ(c.command["tcUrl"], Value(MediaStandin::rtmptRoomAppUrl() + "lobby"));
    EXPECT_EQ(c.args.value(0)["Type"], Value("Anonymous"));
    EXPECT_EQ(c.args.value(0)["ScreenName"], Value("Ann"));
    EXPECT_EQ(c.args.value(0)["SessionID"], Value("SID-2"));
    // The device rows that the join asks the member for may still be on their way back.
    waitFor([&] { return databaseDifferences().isEmpty(); });
    EXPECT_EQ(databaseDifferences(), QStringList());
}

// The first transport's failure must stay silent, so two failed attempts add up to one LOGIN_FAIL.
TEST_F(RoomApiTest, WhenBothTransportsFailOneLoginFail) {
    standin.server().close(); // nothing listens on either port now
    connect();
    ASSERT_TRUE(waitLogins(1));
    // Gives a second event time to arrive before the list is compared.
    runFor(100);
    ASSERT_EQ(log->types(), QStringList{LoginEvent::LOGIN_FAIL});
    EXPECT_EQ(log->seen[0].code, status::ConnectFailed);
    EXPECT_EQ(log->seen[0].state, HalvexAPI::DISCONNECTED);
    EXPECT_EQ(api->RoomMemberID(), -1);
    EXPECT_FALSE(api->ConnectedWithRTMPT());
}

// A refusal is an answer from the server, unlike a closed port, so the client must not try the
// other transport. Both kinds of refusal run on the same API, which also shows that a refused API
// can connect again.
TEST_F(RoomApiTest, ARefusedConnectFailsAtOnce) {
    for (bool invalidApp : {false, true}) {
        // Without this the second round's wait would be met by the first round's event.
        log->seen.clear();
        const qsizetype before = standin.connects().size();
        if (invalidApp)
            standin.refuseConnectsAsInvalidApp();
        else
            standin.refuseConnects();
        connect();
        ASSERT_TRUE(waitLogins(1));
        runFor(100);
        ASSERT_EQ(log->types(), QStringList{LoginEvent::LOGIN_FAIL});
        EXPECT_EQ(log->seen[0].code, invalidApp ? status::ConnectInvalidApp : status::ConnectRejected);
        // The connects add up over both rounds: 0 becomes 1, then 1 becomes 2. A retry would add
        // one more.
        EXPECT_EQ(standin.connects().size(), before + 1) << "no retry";
    }
}

// RTMP is blocked and the fall-back reaches the server, which refuses it. The choice of RTMPT
// outlives that failure and is used by Reconnect.
TEST_F(RoomApiTest, AfterARejectedRtmptAttemptTheNextConnectGoesStraightToRtmpt) {
    standin.blockRtmp();
    standin.refuseConnects();
    connect();
    ASSERT_TRUE(waitLogins(1));
    EXPECT_EQ(log->types(), QStringList{LoginEvent::LOGIN_FAIL});
    EXPECT_EQ(log->seen[0].code, status::ConnectRejected);

    // RTMP works again, but the next connect does not try it.
    standin.blockRtmp(false);
    standin.acceptConnects();
    api->Reconnect();
    ASSERT_TRUE(waitReady());
    EXPECT_TRUE(api->ConnectedWithRTMPT());
    // One is the refused RTMPT attempt, the other the Reconnect; an extra RTMP attempt would make
    // it three.
    ASSERT_EQ(standin.connects().size(), 2);
    EXPECT_EQ(standin.connects()[1].command["tcUrl"], Value(MediaStandin::rtmptRoomAppUrl() + "lobby"));
}

TEST_F(RoomApiTest, TheServersDisconnectEndsTheRoomApiForGood) {
    connect();
    ASSERT_TRUE(waitReady());
    const int id = api->RoomMemberID();
    ASSERT_TRUE(standin.runCommand(QStringLiteral("lobby"), id, QStringLiteral("Disconnect")));
    // The count includes the LOGIN_SUCCESS of the join, so the closing event is the second.
    ASSERT_TRUE(waitLogins(2));
    EXPECT_EQ(api->NetConn(), nullptr);
    ASSERT_EQ(log->types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    // The log took these values inside the listener, so they show that the member ID and the rows
    // were cleared before CONNECTION_CLOSED was dispatched.
    EXPECT_EQ(log->seen[1].roomMemberID, -1);
    EXPECT_EQ(log->seen[1].members, 0);
    EXPECT_EQ(log->seen[1].state, HalvexAPI::DISCONNECTED);
    for (const QString& table : roomapi::RoomState::TopDownTableList())
        EXPECT_EQ(api->Room()->GetCollection(table)->count(), 0) << table.toStdString();
    EXPECT_FALSE(api->Room()->KeyFrameLoaded());

    // Taken after the disconnect, so that the connects and calls tried below can be shown to leave
    // both numbers unchanged.
    const qsizetype connects = standin.connects().size();
    const qsizetype calls = standin.calls().size();
    api->Reconnect();
    connect();
    api->OutAPI()->SendTextMessage(id, 1, QStringLiteral("still there?"));
    api->OutAPI()->SetHandRaised(id, true);
    runFor(200);
    EXPECT_EQ(standin.connects().size(), connects);
    EXPECT_EQ(standin.calls().size(), calls);
    // The attempts do not even report a LOGIN_FAIL.
    EXPECT_EQ(log->seen.size(), 2u);
    EXPECT_EQ(log->uncaught, QStringList());
}
