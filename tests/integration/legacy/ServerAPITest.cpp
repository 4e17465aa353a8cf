// The older client's login, shared objects, callbacks and logins again after a closure, against
// the stand-in's older room application on loopback.
#include "OlderClientFixture.h"

#include "services/boundary/ClientInterfaceInfo.h"
#include "services/events/BandwidthEvent.h"
#include "services/events/TimerEvent.h"
#include "support/Wait.h"

using namespace legacytest;
using services::boundary::ServerAPI;
using services::events::LoginEvent;

TEST_F(OlderClientTest, LoginSendsTheLoginObjectThenJoinsTheSixObjectsThenAsksForTheRoom) {
    // Role 3 is what makes both isModerator and isAdmin true in the object expected below.
    ASSERT_TRUE(loggedIn("ann", 3));
    // The whole log is compared next, so an extra, missing or reordered entry fails. Waiting for
    // the last expected entry makes sure that those before it have arrived.
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.log.contains("call updateSpeakers"); }));
    EXPECT_EQ(recorder.log, (QStringList{"connect Classic/lobby", "use timer_so", "use users_so",
                                         "use poll_so", "use cursor_so", "use recording_so", "use drawing_so",
                                         "call updateRoom", "call updateSpeakers"}));
    ASSERT_EQ(recorder.connectArgs.size(), 1);
    const QList<Value>& args = recorder.connectArgs[0];
    ASSERT_EQ(args.size(), 2);
    // The exact object, in its order, without a session id (SessionIDEnabled is off).
    const Value expected = Value::object({{"screenName", "ann"},
                                          {"visa", ""},
                                          {"isModerator", true},
                                          {"isObserver", false},
                                          {"isAdmin", true},
                                          {"thumbnailurl", "Some thumbnail URL"}});
    EXPECT_EQ(args[0], expected) << args[0].toDebugString().toStdString();
    EXPECT_EQ(args[1], services::boundary::ClientInterfaceInfo().toValue());
    EXPECT_TRUE(session.isLoggedIn);
    EXPECT_EQ(session.roomName, "lobby");
    ASSERT_NE(api->timer_so(), nullptr);
    // The object exists as soon as the login has succeeded, but its own connection may take
    // longer, hence the wait here and not for the pointer above.
    EXPECT_TRUE(testsupport::waitFor([&] { return api->timer_so()->isConnected(); }));
}

TEST_F(OlderClientTest, TimerSyncAndTheBandwidthCheck) {
    ASSERT_TRUE(loggedIn());
    QList<std::pair<QString, int>> timers;
    api->addEventListener(services::events::TimerEvent::TIMER_UPDATE, platform::ListenerKey{&timers, "t"},
                          [&](platform::Event& e) {
                              auto& t = static_cast<services::events::TimerEvent&>(e);
                              timers.append({t.SpeakerName, t.SecondsLeft});
                          });
    api->AddToSpeakersQueue("ann"); // the first in the queue speaks: the room's timer starts
    // Only the last update is looked at, since updates for another speaker or for none may come
    // first.
    ASSERT_TRUE(testsupport::waitFor([&] { return !timers.isEmpty() && timers.last().first == "ann"; }));
    EXPECT_EQ(timers.last().second, standin::legacy::LegacyRoom::kDefaultSpeakerSeconds);

    // The server's probes are answered 1, then 2.
    QList<Value> answers;
    // Both probes are sent before an answer is awaited. The client answers with a running count,
    // so 1 followed by 2 shows that each probe was counted once and that the answers came back in
    // order.
    for (int i = 0; i < 2; ++i)
        serverSide()->call("onBWCheck",
                           rtmp::ServerClient::Responder{[&](const Value& v) { answers.append(v); }, {}},
                           {Value::null()});
    ASSERT_TRUE(testsupport::waitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (QList<Value>{1.0, 2.0}));

    // A whole check ends in "done" with the stream name asked about.
    QString stream;
    // Starts at a value that the check for zero or more would refuse. The listener sets name and
    // figure together, so once the name is there the figure is valid too.
    double bandwidth = -1;
    api->myClient()->addEventListener(services::events::BandwidthEvent::DONE,
                                      platform::ListenerKey{&stream, "b"}, [&](platform::Event& e) {
                                          auto& b = static_cast<services::events::BandwidthEvent&>(e);
                                          stream = b.StreamName;
                                          bandwidth = b.Bandwidth;
                                      });
    api->CheckBandwidth("speakers");
    ASSERT_TRUE(testsupport::waitFor([&] { return !stream.isEmpty(); }));
    EXPECT_EQ(stream, "speakers");
    EXPECT_GE(bandwidth, 0);
}

TEST_F(OlderClientTest, AudioAndHandFlagsAreInvertedInTheCallersObject) {
    ASSERT_TRUE(loggedIn());
    // Both calls take the object by reference and turn its flag over: audioWorking goes from true
    // to false, handRaised from false to true. The room's member must end up with the same new
    // values, not the ones passed in.
    Value user = Value::object({{"screenName", "ann"}, {"audioWorking", true}, {"handRaised", false}});
    api->AudioWorking(user);
    api->RaiseUsersHand(user);
    EXPECT_EQ(user.get("audioWorking"), Value(false));
    EXPECT_EQ(user.get("handRaised"), Value(true));
    // raiseHand is sent second and a connection keeps its order, so once it is logged the audio
    // flag has reached the room as well.
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.log.contains("call raiseHand"); }));
    EXPECT_FALSE(room()->member("ann")->audioWorking);
    EXPECT_TRUE(room()->member("ann")->handRaised);

    api->AddToSpeakersQueue("ann");
    api->RemoveFromSpeakersQueue("ann");
    // The login makes two calls, updateRoom and updateSpeakers, and the two flags add one each.
    // These are indexes 0 to 3, so the queue calls are found at 4 and 5.
    ASSERT_TRUE(testsupport::waitFor([&] { return recorder.calls.size() >= 6; }));
    EXPECT_EQ(recorder.calls[4], (std::pair<QString, QList<Value>>{"speakerFromClient", {"ann", "add"}}));
    EXPECT_EQ(recorder.calls[5], (std::pair<QString, QList<Value>>{"speakerFromClient", {"ann", "remove"}}));
}

// A closure gives one new login with the same object after a wait, not at once; CloseConnection
// ends that.
TEST_F(OlderClientTest, ClosureLogsInAgainAfterAWaitWithTheSameObject) {
    ASSERT_TRUE(loggedIn());
    serverSide()->disconnect();
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED));
    EXPECT_TRUE(api->reloginPending());
    // Stops one millisecond short of the wait and then gives the event loop real time, so that a
    // login made too early would show in connects(). The single millisecond further down completes
    // the wait.
    clock.advance(ServerAPI::kFirstReloginWaitMs - 1);
    testsupport::runFor(50);
    EXPECT_EQ(connects(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor(LoginEvent::LOGIN_SUCCESS, 2));
    ASSERT_EQ(recorder.connectArgs.size(), 2);
    // The login object last stored: the one the server's "updateUser" gave at the first login.
    const Value lastUser = api->myClientObject()->lastUser();
    ASSERT_TRUE(lastUser.isObject());
    // The interface info, the second argument, must come again just as in the first login.
    EXPECT_EQ(recorder.connectArgs[1], (QList<Value>{lastUser, recorder.connectArgs[0][1]}));
    EXPECT_EQ(lastUser.get("screenName"), Value("ann"));
    // A successful login does not clear the count; it goes back only after a connection that has
    // lasted kStableConnectionMs.
    EXPECT_EQ(api->reloginAttempts(), 1);

    api->CloseConnection();
    clock.advance(1); // the closure's report comes from the event loop
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED, 2));
    EXPECT_FALSE(api->reloginPending());
    // A minute is longer than any wait between logins, so a login still planned would run now. The
    // total stays at two, the first login and the one after the closure.
    clock.advance(60'000);
    testsupport::runFor(50);
    EXPECT_EQ(connects(), 2);
}

// A server that keeps closing: waits of 1, 2, 4, 8 and 16 s, then no more.
TEST_F(OlderClientTest, RepeatedClosuresWaitLongerEachTimeAndStop) {
    ASSERT_TRUE(loggedIn());
    int wait = ServerAPI::kFirstReloginWaitMs;
    // Before the wait of a round is over, connects() equals attempt. In round 3, for example,
    // there have been the first login and two repeats, so 3, and the last millisecond brings the
    // fourth success.
    for (int attempt = 1; attempt <= ServerAPI::kMaxRelogins; ++attempt, wait *= 2) {
        SCOPED_TRACE(attempt);
        // The member may be missing from the room for a moment after a new login, and serverSide()
        // would then be null in the next line.
        ASSERT_TRUE(testsupport::waitFor([&] { return serverSide() != nullptr; }));
        serverSide()->disconnect();
        ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED, attempt));
        clock.advance(wait - 1);
        testsupport::runFor(20);
        EXPECT_EQ(connects(), attempt);
        clock.advance(1);
        ASSERT_TRUE(waitFor(LoginEvent::LOGIN_SUCCESS, attempt + 1));
    }
    // One closure more than there are repeats to give. Closures and logins both total kMaxRelogins
    // + 1, the first login included, and no wait is started any more.
    serverSide()->disconnect();
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED, ServerAPI::kMaxRelogins + 1));
    EXPECT_FALSE(api->reloginPending());
    clock.advance(10 * 60'000);
    testsupport::runFor(50);
    EXPECT_EQ(connects(), ServerAPI::kMaxRelogins + 1);
}

TEST_F(OlderClientTest, AConnectionThatLastedStartsTheCountAgain) {
    ASSERT_TRUE(loggedIn());
    for (int i = 1; i <= 2; ++i) {
        serverSide()->disconnect();
        ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED, i));
        // The shift doubles the wait: the first wait for i = 1, twice that for i = 2.
        clock.advance(ServerAPI::kFirstReloginWaitMs << (i - 1));
        ASSERT_TRUE(waitFor(LoginEvent::LOGIN_SUCCESS, i + 1));
    }
    EXPECT_EQ(api->reloginAttempts(), 2);
    // The connection now counts as stable, so the next closure opens a new series: the count reads
    // 1 and not 3. It is raised when the login is planned, which is why it can be checked before
    // the clock moves, and the first, shortest wait is enough again.
    clock.advance(ServerAPI::kStableConnectionMs);
    serverSide()->disconnect();
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED, 3));
    EXPECT_EQ(api->reloginAttempts(), 1);
    clock.advance(ServerAPI::kFirstReloginWaitMs);
    EXPECT_TRUE(waitFor(LoginEvent::LOGIN_SUCCESS, 4));
}

TEST_F(OlderClientTest, NoNewLoginAfterAnEjection) {
    ASSERT_TRUE(loggedIn());
    standin::legacy::testing::OldClient mod("mod.test");
    ASSERT_TRUE(moderatorJoins(mod));
    // The closure follows from a moderator's call here, not from a bare disconnect as in the tests
    // above, and must leave no login waiting.
    mod.nc.call("ejectUser", {}, {"ann"});
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED));
    EXPECT_FALSE(api->reloginPending());
    clock.advance(60'000);
    testsupport::runFor(50);
    EXPECT_EQ(recorder.log.filter("connect Classic/lobby").size(), 2); // ann's and the moderator's
}

TEST_F(OlderClientTest, RefusedLoginFailsAndNothingRetries) {
    api->LoginWithTicket(kBase, "lobby", "no-such-ticket");
    ASSERT_TRUE(waitFor(LoginEvent::LOGIN_FAIL));
    clock.advance(60'000);
    testsupport::runFor(50);
    EXPECT_EQ(connects(), 1);
    // A refused login is reported as a failure alone, not as a closure as well. The one connect
    // counted above is the refused one, since the recorder notes it before the room decides.
    EXPECT_FALSE(loginEvents.contains(LoginEvent::CONNECTION_CLOSED));
}
