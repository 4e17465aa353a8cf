// The older speaker and business-logic services on the older client's real connection: the
// speakers stream played and published through the stand-in, the redirect to the lobby.
#include "OlderClientFixture.h"

#include "platform/runtime/Runtime.h"
#include "services/BLLServices.h"
#include "services/SpeakerServices.h"
#include "support/Wait.h"

using namespace legacytest;
using services::SpeakerServices;
using services::events::LoginEvent;

TEST_F(OlderClientTest, SpeakingPublishesTheSpeakersStreamAndPlaysItAgainAfter) {
    SpeakerServices speaker;
    // Initialised before the login, so that the service is there to follow it: nothing in the test
    // tells it to play, yet it must be playing once loggedIn() returns.
    speaker.Initialize(session);
    QStringList events;
    speaker.addEventListener(SpeakerServices::VIDEO_BROADCAST_START, platform::ListenerKey{&events, "s"},
                             [&](platform::Event& e) { events.append(e.type); });
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PLAYING);

    // Only the room's current speaker may publish.
    api->AddToSpeakersQueue("ann");
    ASSERT_TRUE(testsupport::waitFor([&] { return room()->currentSpeaker() == "ann"; }));
    // Starting only begins the change, so the state is PUBLISH_STARTING at once and PUBLISHING
    // after the server has answered. The start event must have come exactly once by then.
    speaker.StartSpeaking();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STARTING);
    ASSERT_TRUE(testsupport::waitFor([&] { return speaker.CurrentState() == SpeakerServices::PUBLISHING; }));
    EXPECT_EQ(events, QStringList{SpeakerServices::VIDEO_BROADCAST_START});

    // Stopping also takes two steps, and the service must go back to playing by itself.
    speaker.StopSpeaking();
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::PUBLISH_STOPPING);
    ASSERT_TRUE(testsupport::waitFor([&] { return speaker.CurrentState() == SpeakerServices::PLAYING; }));

    api->CloseConnection();
    clock.advance(1); // the closure's report comes from the event loop
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED));
    EXPECT_EQ(speaker.CurrentState(), SpeakerServices::DOING_NOTHING);
    // The play stream belongs to the connection that has just closed, so it must not be kept.
    EXPECT_EQ(speaker._PlayNetStream(), nullptr);
}

TEST_F(OlderClientTest, RedirectToLobbyClosesTheConnectionAndOpensTheExitAddress) {
    QStringList opened;
    platform::Runtime::instance().setUrlOpener([&](const QUrl& u) { opened.append(u.toString()); });
    session.settings->setExitRoomUrl("https://example.org/lobby");
    services::BLLServices bll;
    // Done before the login, so that the service is in place when the room's redirect arrives.
    bll.Initialize(session);
    ASSERT_TRUE(loggedIn());

    standin::legacy::testing::OldClient mod("mod.test");
    ASSERT_TRUE(moderatorJoins(mod));
    mod.nc.call("closeSession", {}, {}); // "close", then "redirectToLobby" to everyone
    ASSERT_TRUE(testsupport::waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{"https://example.org/lobby"});
    // Checked before the closure is reported, because that report would otherwise plan a new
    // login. The minute that follows shows that none was planned: the two connects are the user's
    // and the moderator's.
    EXPECT_FALSE(api->reconnectOnConnectionLoss());
    clock.advance(1);
    ASSERT_TRUE(waitFor(LoginEvent::CONNECTION_CLOSED));
    clock.advance(60'000);
    testsupport::runFor(50);
    EXPECT_EQ(connects(), 2);
    // The opener writes to a list local to this test, so it is taken off before that list goes.
    platform::Runtime::instance().setUrlOpener({});
}
