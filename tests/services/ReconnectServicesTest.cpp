#include "services/ReconnectServices.h"
#include "platform/core/TestClock.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/events/LoginEvent.h"
#include "services/Session.h"
#include "services/Settings.h"
#include "services/events/ReconnectEvent.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using roomapi::LoginEvent;
using services::ReconnectServices;
using services::events::ReconnectEvent;

// A policy on a session whose room API never connects: its attempts are counted, and the login
// events are dispatched by the test. Virtual time throughout.
class ReconnectTest : public ::testing::Test {
protected:
    ReconnectTest() {
        session.set_Settings(settings);
        session.setAPI(std::make_shared<roomapi::HalvexAPI>());
    }
    ~ReconnectTest() override { policy.reset(); }

    void makePolicy() {
        policy = std::make_unique<ReconnectServices>(session, [this] { return random; });
        policy->addEventListener(ReconnectEvent::GIVE_UP, {this, "giveUp"}, [this](platform::Event& e) {
            exits.append(static_cast<ReconnectEvent&>(e).ExitRoomUrl);
        });
    }
    void send(const QString& type) {
        LoginEvent event(type);
        session.API()->dispatchEvent(event);
    }
    // A failure event, then the whole wait: the attempt is made.
    void failAndWait(const QString& type = LoginEvent::LOGIN_FAIL) {
        send(type);
        clock.advance(settings->MaxReconnectWaitTime());
    }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    std::shared_ptr<services::Settings> settings = std::make_shared<services::Settings>();
    services::Session session;
    double random = 0.5;
    std::unique_ptr<ReconnectServices> policy;
    QStringList exits;
};

TEST_F(ReconnectTest, ALossWaitsWithinTheBoundsThenAttemptsOnce) {
    struct Case {
        double random;
        int min, max, wait;
    };
    // The defaults give 100 to 999 ms; a maximum not above the minimum gives the minimum exactly.
    for (const Case& c :
         {Case{0.0, 100, 1000, 100}, Case{0.5, 100, 1000, 550}, Case{0.999999, 100, 1000, 999},
          Case{0.7, 500, 100, 500}, Case{0.7, 300, 300, 300}}) {
        SCOPED_TRACE(testing::Message() << c.random << " " << c.min << ".." << c.max);
        settings->setMinReconnectWaitTime(c.min);
        settings->setMaxReconnectWaitTime(c.max);
        random = c.random;
        makePolicy();
        send(LoginEvent::CONNECTION_CLOSED);
        EXPECT_TRUE(policy->isWaiting());
        EXPECT_EQ(policy->waitDelay(), c.wait);
        clock.advance(c.wait - 1);
        EXPECT_EQ(policy->attemptCount(), 0);
        clock.advance(1);
        EXPECT_EQ(policy->attemptCount(), 1);
        EXPECT_FALSE(policy->isWaiting());
        ASSERT_EQ(policy->history().size(), 1u);
        EXPECT_FALSE(policy->history()[0].Connected);
        EXPECT_EQ(policy->history()[0].Time, clock.now());
        clock.advance(10'000);
        EXPECT_EQ(policy->attemptCount(), 1);
        EXPECT_TRUE(exits.isEmpty());
    }
}

TEST_F(ReconnectTest, ThirdFailureInARowGivesUpWithoutAFourthAttempt) {
    settings->setExitRoomUrl(QStringLiteral("https://example.org/bye"));
    makePolicy();
    failAndWait(LoginEvent::CONNECTION_CLOSED);
    failAndWait();
    failAndWait();
    EXPECT_EQ(policy->attemptCount(), 3);
    EXPECT_TRUE(exits.isEmpty());
    send(LoginEvent::LOGIN_FAIL);
    EXPECT_EQ(exits, QStringList{"https://example.org/bye"});
    EXPECT_FALSE(policy->isWaiting());
    clock.advance(60'000);
    EXPECT_EQ(policy->attemptCount(), 3);
    // Still attached: every later failure comes to the same decision.
    send(LoginEvent::CONNECTION_CLOSED);
    EXPECT_EQ(exits.size(), 2);
    EXPECT_EQ(policy->attemptCount(), 3);
}

TEST_F(ReconnectTest, ASuccessEndsTheRunOfFailures) {
    makePolicy();
    failAndWait(LoginEvent::CONNECTION_CLOSED);
    failAndWait();
    send(LoginEvent::LOGIN_SUCCESS);
    ASSERT_EQ(policy->history().size(), 3u);
    EXPECT_TRUE(policy->history().back().Connected);
    // Two more failures in a row are fine again; the third after the success gives up.
    failAndWait(LoginEvent::CONNECTION_CLOSED);
    failAndWait();
    failAndWait();
    EXPECT_TRUE(exits.isEmpty());
    send(LoginEvent::LOGIN_FAIL);
    EXPECT_EQ(exits.size(), 1);
    EXPECT_EQ(policy->attemptCount(), 5);
}

TEST_F(ReconnectTest, AConnectionThatKeepsDroppingGivesUpAtTheSeventhLossWithinTheWindow) {
    makePolicy();
    for (int loss = 1; loss <= 6; ++loss) {
        failAndWait(LoginEvent::CONNECTION_CLOSED);
        send(LoginEvent::LOGIN_SUCCESS);
        clock.advance(5'000);
    }
    EXPECT_EQ(policy->attemptCount(), 6);
    EXPECT_TRUE(exits.isEmpty());
    send(LoginEvent::CONNECTION_CLOSED);
    EXPECT_EQ(exits.size(), 1);
    EXPECT_FALSE(policy->isWaiting());
}

TEST_F(ReconnectTest, LossesSpreadBeyondTheWindowNeverGiveUp) {
    makePolicy();
    // Eleven seconds apart: the seventh loss finds only five attempts within the last minute, and
    // what the window dropped is pruned.
    for (int loss = 1; loss <= 12; ++loss) {
        failAndWait(LoginEvent::CONNECTION_CLOSED);
        send(LoginEvent::LOGIN_SUCCESS);
        clock.advance(11'000);
    }
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_EQ(policy->attemptCount(), 12);
    EXPECT_LE(policy->history().size(), 14u);
}

TEST_F(ReconnectTest, OnlyEntriesUpToTheNewestSuccessArePruned) {
    makePolicy();
    send(LoginEvent::LOGIN_SUCCESS);            // S at 0
    failAndWait(LoginEvent::CONNECTION_CLOSED); // F1 about 1 s later
    clock.advance(120'000);                     // both far outside the window
    send(LoginEvent::LOGIN_FAIL);
    // S went; F1 came after the newest success and stays, so it still counts as one in a row.
    ASSERT_EQ(policy->history().size(), 1u);
    EXPECT_FALSE(policy->history()[0].Connected);
    clock.advance(1000);
    failAndWait();
    EXPECT_TRUE(exits.isEmpty());
    send(LoginEvent::LOGIN_FAIL); // F1, F2, F3 in a row
    EXPECT_EQ(exits.size(), 1);
}

TEST_F(ReconnectTest, TwoFailuresInQuickSuccessionGiveOneAttempt) {
    random = 0.0;
    makePolicy();
    send(LoginEvent::LOGIN_FAIL);
    clock.advance(60);
    random = 0.9;
    send(LoginEvent::CONNECTION_CLOSED);
    EXPECT_EQ(policy->waitDelay(), 910);
    clock.advance(909);
    EXPECT_EQ(policy->attemptCount(), 0); // the first wait was started again, not kept
    clock.advance(5'000);
    EXPECT_EQ(policy->attemptCount(), 1);
}

TEST_F(ReconnectTest, GivingUpCancelsAPendingWait) {
    makePolicy();
    failAndWait(LoginEvent::CONNECTION_CLOSED);
    send(LoginEvent::LOGIN_FAIL); // one in a row: a wait is pending
    ASSERT_TRUE(policy->isWaiting());
    // The limits are read at each decision: lowered now, the next report gives up.
    settings->setMaxConsecutiveReconnectAttempts(1);
    send(LoginEvent::CONNECTION_CLOSED);
    EXPECT_EQ(exits.size(), 1);
    EXPECT_FALSE(policy->isWaiting());
    clock.advance(10'000);
    EXPECT_EQ(policy->attemptCount(), 1);
}

TEST_F(ReconnectTest, AfterCloseNothingHappens) {
    makePolicy();
    send(LoginEvent::CONNECTION_CLOSED);
    ASSERT_TRUE(policy->isWaiting());
    policy->close();
    EXPECT_TRUE(policy->isClosed());
    clock.advance(10'000);
    send(LoginEvent::LOGIN_FAIL);
    send(LoginEvent::LOGIN_FAIL);
    send(LoginEvent::LOGIN_FAIL);
    send(LoginEvent::LOGIN_FAIL);
    clock.advance(10'000);
    EXPECT_EQ(policy->attemptCount(), 0);
    EXPECT_TRUE(exits.isEmpty());
    EXPECT_FALSE(session.API()->hasEventListener(LoginEvent::LOGIN_FAIL));
}

TEST(Reconnect, ASessionReleasedBeforeCloseEndsThePolicysWork) {
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    auto session = std::make_unique<services::Session>();
    session->set_Settings(std::make_shared<services::Settings>());
    session->setAPI(std::make_shared<roomapi::HalvexAPI>());
    ReconnectServices policy(*session, [] { return 0.5; });
    LoginEvent lost(LoginEvent::CONNECTION_CLOSED);
    session->API()->dispatchEvent(lost);
    ASSERT_TRUE(policy.isWaiting());
    session.reset(); // the controller let go of the room entry without closing the policy
    clock.advance(5'000);
    EXPECT_EQ(policy.attemptCount(), 0);
}

TEST_F(ReconnectTest, TheLoginDuringWhichThePolicyIsMadeIsNotSeen) {
    // As the controller does: the policy is made in the handler of the first "loginSuccess".
    session.API()->addEventListener(LoginEvent::LOGIN_SUCCESS, {this, "controller"},
                                    [this](platform::Event&) {
                                        if (!policy)
                                            makePolicy();
                                    });
    send(LoginEvent::LOGIN_SUCCESS);
    ASSERT_TRUE(policy);
    EXPECT_TRUE(policy->history().empty());
    send(LoginEvent::LOGIN_SUCCESS);
    EXPECT_EQ(policy->history().size(), 1u);
}

} // namespace
