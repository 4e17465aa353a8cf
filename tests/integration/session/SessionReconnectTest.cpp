#include "SessionFixture.h"

#include "roomapi/events/LoginEvent.h"

#include <QTimer>

namespace integration {

using roomapi::LoginEvent;
using standin::media::testing::runFor;

// Short waits, so the real sockets keep the tests quick; the limits are the defaults unless said.
class SessionReconnectTest : public SessionTest {
protected:
    void enterWithShortWaits() {
        enterRoom();
        settings->setMinReconnectWaitTime(10);
        settings->setMaxReconnectWaitTime(40);
        makePolicyAtFirstLogin();
    }
    // Ready again, as a member the server named anew.
    bool waitReadyAs(int notMember, int limitMs = 5000) {
        return waitFor([&] { return api().RoomMemberID() > 0 && api().RoomMemberID() != notMember; },
                       limitMs) &&
               waitReady(limitMs);
    }
};

TEST_F(SessionReconnectTest, ADroppedConnectionComesBackWithTheServersRoom) {
    enterWithShortWaits();
    login();
    ASSERT_TRUE(waitReady());
    ASSERT_TRUE(policy);
    const int first = api().RoomMemberID();
    standin.dropMember(QStringLiteral("lobby"), first);
    ASSERT_TRUE(waitReadyAs(first));
    EXPECT_EQ(policy->attemptCount(), 1);
    EXPECT_TRUE(giveUps.isEmpty());
    EXPECT_EQ(databaseDifferences(standin, api()), QStringList());
    EXPECT_EQ(api().PublishingSvcs()->Cam()->name(), "0");
}

TEST_F(SessionReconnectTest, ThreeRefusedReconnectsGiveUpWithoutAFourth) {
    enterWithShortWaits();
    settings->setExitRoomUrl(QStringLiteral("https://example.org/closed"));
    login();
    ASSERT_TRUE(waitReady());
    standin.refuseConnects();
    const auto before = standin.connects().size();
    standin.dropMember(QStringLiteral("lobby"), api().RoomMemberID());
    ASSERT_TRUE(waitFor([&] { return !giveUps.isEmpty(); }));
    EXPECT_EQ(giveUps, QStringList{"https://example.org/closed"});
    runFor(500);
    EXPECT_EQ(standin.connects().size() - before, 3);
    EXPECT_EQ(policy->attemptCount(), 3);
    EXPECT_EQ(loginEvents(LoginEvent::LOGIN_FAIL), 3);
    EXPECT_EQ(giveUps.size(), 1);
}

TEST_F(SessionReconnectTest, AServerThatAcceptsAndDropsAtOnceIsGivenUpAtTheSeventhLoss) {
    enterWithShortWaits();
    login();
    ASSERT_TRUE(waitReady());
    // From now on every connection the server accepts is ended as soon as the client has it.
    api().addEventListener(LoginEvent::LOGIN_SUCCESS, {this, "drop"}, [this](platform::Event&) {
        QTimer::singleShot(0, [this] { standin.dropAll(); });
    });
    standin.dropAll();
    ASSERT_TRUE(waitFor([&] { return !giveUps.isEmpty(); }, 10'000));
    EXPECT_EQ(loginEvents(LoginEvent::CONNECTION_CLOSED), 7);
    EXPECT_EQ(policy->attemptCount(), 6);
    runFor(300);
    EXPECT_EQ(policy->attemptCount(), 6);
}

TEST_F(SessionReconnectTest, FiftyRestartsOfTheRoomApplicationEachEndInTheServersRoom) {
    enterWithShortWaits();
    // Fifty losses within the window: the count per time must not end the run.
    settings->setMaxReconnectAttemptsPerTime(1000);
    login();
    ASSERT_TRUE(waitReady());
    const quint16 port = standin.port();
    for (int round = 1; round <= 50; ++round) {
        SCOPED_TRACE(round);
        const int member = api().RoomMemberID();
        const int closed = loginEvents(LoginEvent::CONNECTION_CLOSED);
        standin.server().close(); // the application goes, and every connection with it
        ASSERT_TRUE(waitFor([&] { return loginEvents(LoginEvent::CONNECTION_CLOSED) > closed; }));
        ASSERT_EQ(standin.server().listen(QHostAddress::LocalHost, port), port);
        ASSERT_TRUE(waitReadyAs(member));
        ASSERT_EQ(databaseDifferences(standin, api()), QStringList());
    }
    EXPECT_TRUE(giveUps.isEmpty());
    EXPECT_GE(policy->attemptCount(), 50);
}

} // namespace integration
