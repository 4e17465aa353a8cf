/*
 * Checks the life of a connection: the address and arguments of each attempt, how the state moves
 * through success, failure and loss, and which login events listeners get. server.answers scripts
 * the outcome of the coming attempts in order, pump() lets an answer arrive, and clock.advance()
 * reaches the timer of the RTMPT retry. The fixture's logins hold a snapshot of the API taken at
 * each event, which shows what had been reset by the time listeners ran. A lost connection can be
 * opened again with the remembered arguments, while Disconnect on an open or pending one is final.
 */
#include "ApiFixture.h"

#include "platform/core/Error.h"

#include <QCoreApplication>
#include <QPointer>

using namespace roomapitest;
using roomapi::HalvexAPI;
using roomapi::LoginEvent;
using Answer = ScriptedServer::Answer;
namespace status = platform::rtmp::status;

namespace {

// The names of the property changes an object reports, in order.
struct ChangeLog {
    QStringList names;
    // May be called for several objects. They all write to the same list, so the order of changes
    // between them can be checked too; the tag keeps their listeners apart.
    void follow(platform::EventDispatcher& d, const char* tag) {
        d.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, tag},
                           [this](platform::Event& e) {
                               names.append(static_cast<platform::PropertyChangeEvent&>(e).property);
                           });
    }
};

} // namespace

TEST_F(ApiTest, RtmptAddressIsTheAddressWithoutPortOverRtmpt) {
    const struct {
        const char* conn;
        const char* rtmpt;
    } cases[] = {
        {"rtmp://host:1935/app", "rtmpt://host/app"},
        {"rtmp://10.0.0.1:1935/app/", "rtmpt://10.0.0.1/app/"},
        {"rtmp://host/app", "rtmpt://host/app"},      // no port: only the scheme changes
        {"rtmps://host:443/app", "rtmps://host/app"}, // no "rtmp://": the scheme stays
    };
    for (const auto& c : cases) {
        api->setConnString(QString::fromLatin1(c.conn));
        EXPECT_EQ(api->RTMPTConnString(), QString::fromLatin1(c.rtmpt)) << c.conn;
    }
}

TEST_F(ApiTest, ConnectsToTheRoomUnderTheApplicationAddress) {
    const struct {
        const char* conn;
        const char* expected;
    } cases[] = {
        {"rtmp://media.test:1935/Production", "rtmp://media.test:1935/Production/lobby"},
        {"rtmp://media.test:1935/Production/", "rtmp://media.test:1935/Production/lobby"}, // no second "/"
    };
    // Both attempts are refused so that the API is disconnected again when the second case starts.
    // A connect on an accepted connection would be ignored.
    server.answers = {Answer::Reject, Answer::Reject};
    for (const auto& c : cases) {
        api->setConnString(QString::fromLatin1(c.conn));
        api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
        EXPECT_EQ(api->State(), HalvexAPI::CONNECTED); // at once, before any answer
        pump();
        // Read after pump(), once the connect has reached the server.
        EXPECT_EQ(server.attempts().back().tcUrl, QString::fromLatin1(c.expected));
        EXPECT_EQ(api->RoomName(), QStringLiteral("lobby"));
    }
    EXPECT_EQ(server.attempts()[0].scheme, QStringLiteral("rtmp"));
    EXPECT_EQ(server.attempts()[0].host, QStringLiteral("media.test"));
    EXPECT_EQ(server.attempts()[0].port, 1935);
}

TEST_F(ApiTest, EachConnectSendsItsArgumentObject) {
    // A rejected attempt ends at once and has no retry, so attempt i belongs to the i-th connect
    // below.
    server.answers = {Answer::Reject, Answer::Reject, Answer::Reject, Answer::Reject};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 3, QStringLiteral("SID-1"));
    pump();
    api->ConnectWithTicket(QStringLiteral("lobby"), QStringLiteral("T-42"));
    pump();
    api->ConnectPlayback(QStringLiteral("lobby"));
    pump();
    const auto& a = server.attempts();
    ASSERT_EQ(a.size(), 4u);
    for (const auto& attempt : a)
        ASSERT_EQ(attempt.args.size(), 1);

    const Value anonymous = a[0].args[0];
    // The names are compared as a list, so their order is part of the check.
    EXPECT_EQ(anonymous.keys(), (QStringList{"Type", "ScreenName", "Role", "SessionID"}));
    EXPECT_EQ(anonymous["Type"], Value("Anonymous"));
    EXPECT_EQ(anonymous["ScreenName"], Value("Ann"));
    EXPECT_TRUE(anonymous["Role"].isInt()); // AMF3: AMF0 has no integers
    // Role 1 and a null session are what goes out when the caller leaves them out.
    EXPECT_EQ(anonymous["Role"].toInt(), 1);
    EXPECT_TRUE(anonymous["SessionID"].isNull());
    EXPECT_EQ(a[1].args[0]["Role"].toInt(), 3);
    EXPECT_EQ(a[1].args[0]["SessionID"], Value("SID-1"));

    const Value ticket = a[2].args[0];
    EXPECT_EQ(ticket.keys(), (QStringList{"Type", "Ticket", "SessionID"}));
    EXPECT_EQ(ticket["Type"], Value("Ticket"));
    EXPECT_EQ(ticket["Ticket"], Value("T-42"));
    EXPECT_TRUE(ticket["SessionID"].isNull());

    EXPECT_TRUE(a[3].args[0].isObject());
    // A playback connect still sends one argument, an object without members, and adds
    // "/Recordings" to the room's address.
    EXPECT_TRUE(a[3].args[0].keys().isEmpty());
    EXPECT_EQ(a[3].tcUrl, QStringLiteral("rtmp://media.test:1935/Production/lobby/Recordings"));
}

TEST_F(ApiTest, NullArgumentsRaiseBeforeTheStateIsLookedAt) {
    const QString room = QStringLiteral("lobby");
    // The second case has both arguments null, and the error must be about the room name: it is
    // checked first.
    const struct {
        std::function<void()> connect;
        const char* message;
    } cases[] = {
        {[&] { api->ConnectAnonymous(QString(), QStringLiteral("Ann")); },
         "Parameter roomName cannot be null"},
        {[&] { api->ConnectAnonymous(QString(), QString()); }, "Parameter roomName cannot be null"},
        {[&] { api->ConnectAnonymous(room, QString()); }, "Parameter screenName cannot be null"},
        {[&] { api->ConnectWithTicket(room, QString()); }, "Parameter roomMemberTicket cannot be null"},
    };
    // In the second pass the API is joined and a valid connect would be silently ignored. The
    // error must come all the same.
    for (bool connected : {false, true}) {
        if (connected)
            join();
        for (const auto& c : cases) {
            try {
                c.connect();
                ADD_FAILURE() << "no error for " << c.message;
            } catch (const platform::ArgumentError& e) {
                EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
            }
        }
    }
    // The ticket connect does not look at the room name; nothing else changed.
    EXPECT_EQ(server.attempts().size(), 1u);
    // The single attempt is the one made by join(); none of the failing calls reached the server.
    EXPECT_EQ(api->State(), HalvexAPI::READY);
}

TEST_F(ApiTest, SuccessThenWhoAmIMakesReady) {
    ChangeLog changes;
    changes.follow(*api, "api");
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_SUCCESS});
    EXPECT_EQ(logins[0].code, status::ConnectSuccess);
    EXPECT_FALSE(logins[0].isPlayback);
    // A successful login is not yet READY. The client learns which member it is only with WhoAmI,
    // and that call makes the last step.
    EXPECT_EQ(logins[0].state, HalvexAPI::CONNECTED);
    EXPECT_TRUE(api->Connected());
    EXPECT_FALSE(api->ConnectedWithRTMPT());
    EXPECT_FALSE(api->ConnectedPlayback());
    // The ID is 0 while it has not been named yet, as opposed to -1 after a failure or loss.
    EXPECT_EQ(api->RoomMemberID(), 0);

    server.call(QStringLiteral("WhoAmI"), {10});
    pump();
    EXPECT_EQ(api->RoomMemberID(), 10);
    EXPECT_EQ(api->State(), HalvexAPI::READY);
    // State appears twice, first for Connected and then for Ready. The member ID changes before
    // the second one, so a listener that waits for Ready can already read it.
    EXPECT_EQ(changes.names, (QStringList{"RoomName", "State", "Connected", "RoomMemberID", "State"}));

    // Connects while "Connected" or "Ready" do nothing, and report nothing.
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    api->ConnectWithTicket(QStringLiteral("other"), QStringLiteral("T"));
    api->Reconnect();
    pump();
    // None of the three connects made an attempt, and the room name "other" was not taken over
    // either.
    EXPECT_EQ(server.attempts().size(), 1u);
    EXPECT_EQ(logins.size(), 1u);
    EXPECT_EQ(api->RoomName(), QStringLiteral("lobby"));
}

TEST_F(ApiTest, ConnectWhileAnAttemptIsUnderwayDoesNothing) {
    // The server never answers, so the attempt stays open for the whole test.
    server.answers = {Answer::Silent};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    api->ConnectAnonymous(QStringLiteral("other"), QStringLiteral("Ann"));
    pump();
    EXPECT_EQ(server.attempts().size(), 1u);
    EXPECT_TRUE(logins.empty());
    // The state has been CONNECTED since the attempt began, and that is why the second connect is
    // ignored.
    EXPECT_EQ(api->State(), HalvexAPI::CONNECTED);
}

TEST_F(ApiTest, FirstFailureRetriesOverRtmptTenMillisecondsLater) {
    // The first answer goes to the RTMP attempt and the second to the retry.
    server.answers = {Answer::Fail, Answer::Accept};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"), 2, QStringLiteral("SID"));
    pump();
    EXPECT_TRUE(logins.empty()); // a first failure reports nothing
    EXPECT_EQ(api->State(), HalvexAPI::DISCONNECTED);
    EXPECT_EQ(api->RoomMemberID(), -1);
    // pump() does not move the clock, so the 10 ms count from here: nothing after 9, the retry
    // after one more.
    clock.advance(9); // the RTMPT retry comes 10 ms after the failure
    EXPECT_EQ(server.attempts().size(), 1u);
    clock.advance(1);
    ASSERT_EQ(server.attempts().size(), 2u);
    const auto& retry = server.attempts()[1];
    EXPECT_EQ(retry.scheme, QStringLiteral("rtmpt"));
    // The RTMPT address carries no port, so the attempt goes to 80, the usual one for tunnelled
    // RTMP.
    EXPECT_EQ(retry.port, 80);
    EXPECT_EQ(api->State(), HalvexAPI::CONNECTED);
    pump();
    EXPECT_EQ(retry.tcUrl, QStringLiteral("rtmpt://media.test/Production/lobby"));
    // The same arguments (the first attempt never got as far as sending them).
    ASSERT_EQ(retry.args.size(), 1);
    EXPECT_EQ(retry.args[0]["ScreenName"], Value("Ann"));
    EXPECT_EQ(retry.args[0]["Role"], Value(2));
    EXPECT_EQ(retry.args[0]["SessionID"], Value("SID"));
    // Listeners hear of one success and nothing of the failed first attempt.
    ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_SUCCESS});
    EXPECT_TRUE(api->ConnectedWithRTMPT());
    EXPECT_TRUE(api->Connected());

    // The flag went with the success: after a loss the next connect tries RTMP again.
    server.close();
    pump();
    EXPECT_EQ(types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    EXPECT_FALSE(api->ConnectedWithRTMPT());
    api->Reconnect();
    pump();
    ASSERT_EQ(server.attempts().size(), 3u);
    EXPECT_EQ(server.attempts()[2].scheme, QStringLiteral("rtmp"));
}

TEST_F(ApiTest, WhenBothTransportsFailOneLoginFail) {
    // Two failures for the first connect and its retry, and a third for the Reconnect at the end.
    server.answers = {Answer::Fail, Answer::Fail, Answer::Fail};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    clock.advance(10);
    pump();
    // The two failures add up to a single report, and it comes with the second one.
    ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_FAIL});
    EXPECT_EQ(logins[0].code, status::ConnectFailed);
    EXPECT_EQ(logins[0].state, HalvexAPI::DISCONNECTED);
    // Far beyond the 10 ms of the retry, so a further attempt would have shown up.
    clock.advance(1000);
    EXPECT_EQ(server.attempts().size(), 2u); // no third attempt of its own
    // The flag was cleared: the next connect starts over RTMP, with its own retry.
    api->Reconnect();
    pump();
    ASSERT_EQ(server.attempts().size(), 3u);
    EXPECT_EQ(server.attempts()[2].scheme, QStringLiteral("rtmp"));
    // The Reconnect has failed as well, but as a first failure over RTMP it is silent and waits
    // for its retry.
    EXPECT_EQ(logins.size(), 1u);
}

TEST_F(ApiTest, RefusedConnectFailsAtOnceWithoutRetry) {
    // A refusal is an answer from the server, unlike Answer::Fail, so it is reported straight away
    // and RTMPT is not tried.
    for (Answer refusal : {Answer::Reject, Answer::InvalidApp}) {
        logins.clear();
        // The attempts add up over both passes, so each pass counts from where it started.
        const std::size_t before = server.attempts().size();
        server.answers = {refusal};
        api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
        pump();
        ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_FAIL});
        EXPECT_EQ(logins[0].code,
                  refusal == Answer::Reject ? status::ConnectRejected : status::ConnectInvalidApp);
        EXPECT_EQ(logins[0].roomMemberID, -1);
        clock.advance(1000);
        EXPECT_EQ(server.attempts().size(), before + 1);
    }
}

TEST_F(ApiTest, AfterARejectedRtmptAttemptTheNextConnectGoesStraightToRtmpt) {
    // RTMP fails, its RTMPT retry is rejected, and the next connect fails again.
    server.answers = {Answer::Fail, Answer::Reject, Answer::Fail};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    clock.advance(10);
    pump();
    ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_FAIL});
    EXPECT_EQ(logins[0].code, status::ConnectRejected);

    api->Reconnect();
    pump();
    ASSERT_EQ(server.attempts().size(), 3u);
    // The rejection left the RTMPT flag set, whereas a retry that fails outright clears it and the
    // next connect begins with RTMP.
    EXPECT_EQ(server.attempts()[2].scheme, QStringLiteral("rtmpt"));
    // Its failure is the attempt's end at once: no timer, one more "loginFail".
    EXPECT_EQ(types(), (QStringList{LoginEvent::LOGIN_FAIL, LoginEvent::LOGIN_FAIL}));
    clock.advance(1000);
    EXPECT_EQ(server.attempts().size(), 3u);
}

TEST_F(ApiTest, LossResetsStateBeforeListenersHear) {
    join();
    server.call(QStringLiteral("UpdateEventBulk"), {bulk(roomtest::smallRoomKeyFrame())});
    pump();
    // These three make sure there is something to lose; on an empty room the checks after the loss
    // would prove nothing.
    ASSERT_TRUE(api->Room()->KeyFrameLoaded());
    ASSERT_GT(members(), 0);
    ASSERT_NE(api->Room()->Me(), nullptr);

    ChangeLog changes;
    changes.follow(*api, "api");
    // Both objects write to one log, so the order between the connection's state and the database
    // can be compared.
    changes.follow(*api->Room(), "room");
    server.close();
    pump();
    ASSERT_EQ(types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    const SeenLogin& closed = logins[1];
    EXPECT_EQ(closed.code, status::ConnectClosed);
    // The values from here on were read inside the listener, so they show a reset that was
    // finished before CONNECTION_CLOSED went out.
    EXPECT_EQ(closed.state, HalvexAPI::DISCONNECTED);
    EXPECT_EQ(closed.roomMemberID, -1);
    EXPECT_EQ(closed.members, 0);
    EXPECT_FALSE(closed.keyFrameLoaded);
    EXPECT_EQ(api->Room()->Me(), nullptr);
    EXPECT_FALSE(api->Connected());
    // State, Connected, the member (the database lets go of Me as it hears of it), then the
    // database's rows and last its flag.
    ASSERT_GE(changes.names.size(), 5);
    // Only the first four names and the last are fixed. What lies between depends on the rows
    // being cleared.
    EXPECT_EQ(changes.names.mid(0, 4), (QStringList{"State", "Connected", "Me", "RoomMemberID"}));
    EXPECT_EQ(changes.names.back(), QStringLiteral("KeyFrameLoaded"));
    // The last connect and the room name stay for Reconnect.
    EXPECT_EQ(api->RoomName(), QStringLiteral("lobby"));
    api->Reconnect();
    pump();
    ASSERT_EQ(server.attempts().size(), 2u);
    // Reconnect uses the same address and the same argument members as the first connect.
    EXPECT_EQ(server.attempts()[1].tcUrl, server.attempts()[0].tcUrl);
    EXPECT_EQ(server.attempts()[1].args[0].members(), server.attempts()[0].args[0].members());
}

TEST_F(ApiTest, ReconnectBeforeAnyConnectDoesNothing) {
    api->Reconnect();
    api->Disconnect();
    pump();
    clock.advance(1000);
    EXPECT_TRUE(server.attempts().empty());
    EXPECT_TRUE(logins.empty());
    EXPECT_EQ(api->State(), HalvexAPI::DISCONNECTED);
    // A Disconnect with nothing open does not release the connection object, so a later connect is
    // still possible.
    EXPECT_NE(api->NetConn(), nullptr);
}

TEST_F(ApiTest, DisconnectReleasesTheConnectionForGood) {
    join();
    server.call(QStringLiteral("UpdateEventBulk"), {bulk(roomtest::smallRoomKeyFrame())});
    pump();
    // A QPointer turns null when its object is deleted, which lets the end of the test see the
    // connection go.
    QPointer<platform::rtmp::NetConnection> released = api->NetConn();
    ChangeLog changes;
    changes.follow(*api, "api");

    api->Disconnect();
    // The API lets go of the connection and changes its state inside the call. The report and the
    // rest of the reset follow with pump().
    EXPECT_EQ(api->NetConn(), nullptr);
    EXPECT_EQ(api->State(), HalvexAPI::DISCONNECTED);
    EXPECT_TRUE(api->Connected()); // until the closed report
    // Connected and RoomMemberID are not in the list yet, as they change only with the closed
    // report.
    EXPECT_EQ(changes.names, QStringList{"State"});
    EXPECT_EQ(types(), QStringList{LoginEvent::LOGIN_SUCCESS});

    pump();
    ASSERT_EQ(types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    EXPECT_EQ(logins[1].code, status::ConnectClosed);
    EXPECT_EQ(logins[1].roomMemberID, -1);
    EXPECT_EQ(logins[1].members, 0);
    EXPECT_FALSE(api->Connected());

    // From now on nothing connects, nothing is sent, nothing is reported.
    const std::size_t calls = server.calls().size();
    api->Reconnect();
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    api->ConnectPlayback(QStringLiteral("lobby"));
    api->Disconnect();
    // The outgoing calls neither throw nor send once the connection has been released.
    api->OutAPI()->SendTextMessage(10, 1, QStringLiteral("hello?"));
    api->OutAPI()->CheckBandwidth();
    pump();
    clock.advance(1000);
    EXPECT_EQ(server.attempts().size(), 1u);
    EXPECT_EQ(server.calls().size(), calls);
    EXPECT_EQ(logins.size(), 2u);
    EXPECT_EQ(api->State(), HalvexAPI::DISCONNECTED);

    // The released connection goes once its report has been handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());
}

TEST_F(ApiTest, DisconnectWhileConnectingStillEndsWithConnectionClosed) {
    server.answers = {Answer::Silent};
    api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
    pump();
    api->Disconnect();
    pump();
    // No login ever succeeded, yet the end is reported as closed and not as a failed login.
    ASSERT_EQ(types(), QStringList{LoginEvent::CONNECTION_CLOSED});
    EXPECT_EQ(api->RoomMemberID(), -1);
    // Time for an RTMPT retry passes, and none may come after a Disconnect.
    clock.advance(1000);
    EXPECT_EQ(server.attempts().size(), 1u);
}

TEST_F(ApiTest, PlaybackConnectReportsItselfAndSetsConnectedPlayback) {
    api->ConnectPlayback(QStringLiteral("lobby"));
    pump();
    ASSERT_EQ(types(), QStringList{LoginEvent::LOGIN_SUCCESS});
    EXPECT_TRUE(logins[0].isPlayback);
    // Both flags are set: ConnectedPlayback comes on top of Connected and does not replace it.
    EXPECT_TRUE(api->ConnectedPlayback());
    EXPECT_TRUE(api->Connected());
    server.close();
    pump();
    ASSERT_EQ(types(), (QStringList{LoginEvent::LOGIN_SUCCESS, LoginEvent::CONNECTION_CLOSED}));
    EXPECT_FALSE(logins[1].isPlayback); // the attempt ended with its first report
    // The loss clears the playback flag too, so it cannot carry over into a later ordinary
    // connect.
    EXPECT_FALSE(api->ConnectedPlayback());
}
