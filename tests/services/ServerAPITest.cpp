// The older client's logins and calls without a server: what it stores in the session, what it
// refuses. Against the stand-in's older application, see tests/integration/legacy.
#include "LegacyFakes.h"

#include "platform/core/Error.h"
#include "platform/core/TestClock.h"
#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/NetConnection.h"
#include "services/ErrorServices.h"
#include "services/boundary/MyClient.h"
#include "services/boundary/PlayStreamClient.h"
#include "services/boundary/ServerAPI.h"
#include "services/events/LoginEvent.h"

#include <gtest/gtest.h>

using namespace legacytest;
using services::boundary::ServerAPI;
using services::events::LoginEvent;

namespace {

// Ends in a slash because the room name is appended to it as it stands.
const QString kBase = QStringLiteral("rtmp://legacy.test/Classic/");

class ServerAPITest : public ::testing::Test {
protected:
    void SetUp() override {
        services::ErrorServices::resetForTests();
        api.Initialize(session);
        // The listener notes the type of each login event, with " playback" added when the event
        // is marked so; tests compare the list as a whole.
        for (const QString& t :
             {LoginEvent::LOGIN_SUCCESS, LoginEvent::LOGIN_FAIL, LoginEvent::CONNECTION_CLOSED})
            api.addEventListener(t, platform::ListenerKey{this, t.toUtf8()}, [this](platform::Event& e) {
                events.append(e.type + (static_cast<LoginEvent&>(e).IsPlayback ? " playback" : ""));
            });
    }

    // Declared before the scope that installs it, so the scope is undone while the clock still
    // exists.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    // Nothing leaves the machine: the host goes to a closed loopback port.
    platform::rtmp::AddressResolver::Scope mapping{[](const QString&, quint16) {
        return platform::rtmp::AddressResolver::Endpoint{"127.0.0.1", 1};
    }};
    // Declared before the API that is initialised with it, so it is destroyed after it.
    FakeSession session;
    ServerAPI api;
    QStringList events;
};

} // namespace

TEST_F(ServerAPITest, InitializeMakesTheCallbackObject) {
    ServerAPI fresh;
    EXPECT_EQ(fresh.myClient(), nullptr);
    EXPECT_NE(api.myClient(), nullptr);
    // Initialize opens no connection; there is none until a login makes one.
    EXPECT_EQ(api.nc(), nullptr);
    EXPECT_TRUE(api.reconnectOnConnectionLoss());
}

TEST_F(ServerAPITest, LoginFlagsFollowTheRole) {
    struct Case {
        int role;
        bool isModerator, isObserver, isAdmin;
    };
    // Role 3 sets two flags, moderator and admin. Role 7 is outside the known range and sets none,
    // the same result as role 1.
    for (const Case& c :
         {Case{0, false, true, false}, Case{1, false, false, false}, Case{2, true, false, false},
          Case{3, true, false, true}, Case{7, false, false, false}}) {
        SCOPED_TRACE(c.role);
        api.Login(kBase, "Lobby", "ann", c.role);
        EXPECT_EQ(session.user.value("isModerator"), c.isModerator);
        EXPECT_EQ(session.user.value("isObserver"), c.isObserver);
        EXPECT_EQ(session.user.value("isAdmin"), c.isAdmin);
    }
    // The room in lower case, put straight after the base address.
    EXPECT_EQ(session.roomName, "lobby");
    // The base address is stored without the room, while the connection's own address below has it
    // appended.
    EXPECT_EQ(session.fmsUrl, kBase);
    EXPECT_EQ(session.screenName, "ann");
    ASSERT_NE(api.nc(), nullptr);
    EXPECT_EQ(api.nc()->uri(), kBase + "lobby");
    // Encoding 0 is AMF0, the older of the two formats a NetConnection can speak.
    EXPECT_EQ(api.nc()->objectEncoding(), 0);
    EXPECT_EQ(api.nc()->client(), api.myClient());
    EXPECT_EQ(session.user.value("visa"), "");
    EXPECT_EQ(session.user.value("thumbnailurl"), "Some thumbnail URL");
}

// The setting starts out off, so the first login shows the default and the second the effect of
// enabling it.
TEST_F(ServerAPITest, SessionIdGoesWithTheLoginObjectOnlyWhenEnabled) {
    api.Login(kBase, "lobby", "ann", 1);
    EXPECT_FALSE(session.user.contains("sessionID")); // absent, not empty
    session.settings->setSessionIDEnabled(true);
    api.LoginWithVisa(kBase, "lobby", "ann", true, false, false, "V-9");
    EXPECT_EQ(session.user.value("sessionID"), session.sessionID);
    EXPECT_EQ(session.user.value("visa"), "V-9");
    EXPECT_EQ(session.user.value("isModerator"), true);

    // The ticket login carries the session id whatever the setting says, and names nobody.
    for (bool enabled : {true, false}) {
        session.settings->setSessionIDEnabled(enabled);
        // A known value beforehand, so the null found after the login shows that it was cleared
        // and not just never set.
        session.screenName = "before";
        api.LoginWithTicket(kBase, "Lobby", "T-1");
        // The whole map is compared: the visa and role flags of the previous login are gone, so
        // each ticket login starts from a new object.
        EXPECT_EQ(session.user, (QVariantMap{{"ticket", "T-1"}, {"sessionID", session.sessionID}}));
        EXPECT_TRUE(session.screenName.isNull());
    }
}

TEST_F(ServerAPITest, PlaybackLoginKeepsTheRoomsCase) {
    api.LoginPlayback(kBase, "Lobby", "ann");
    // An ordinary login would turn "Lobby" into "lobby"; here the case survives and "/playback"
    // follows the room.
    EXPECT_EQ(api.nc()->uri(), kBase + "Lobby/playback");
    EXPECT_EQ(session.user, (QVariantMap{{"screenName", "ann"}}));
    EXPECT_EQ(session.roomName, "Lobby");
    // Unlike an ordinary login, this one leaves the base address out of the session.
    EXPECT_TRUE(session.fmsUrl.isNull());
}

TEST_F(ServerAPITest, StandAlonePlaybackSucceedsWithoutAServerOrSharedObjects) {
    api.LoginStandAlonePlayback();
    // The event has already come when the call returns, with no step of the clock.
    EXPECT_EQ(events, QStringList{"loginSuccess playback"});
    EXPECT_TRUE(session.isPlayback);
    EXPECT_TRUE(session.isLoggedIn);
    EXPECT_TRUE(session.user.isEmpty());
    // The text "null" is what uri() gives for a connection made without a server address.
    EXPECT_EQ(api.nc()->uri(), "null");
    EXPECT_EQ(api.timer_so(), nullptr);
}

// With no connection the guard throws before anything is sent, and the message names the remote
// method, not the local one that was called.
TEST_F(ServerAPITest, CallsBeforeALoginFailThroughTheGuardAndSendNothing) {
    try {
        api.SendPublicTextMessage("hello");
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.message().contains("msgFromClient")) << e.message().toStdString();
        // Has to be asked inside the handler: std::current_exception() gives a null pointer once
        // the catch block is left.
        EXPECT_TRUE(services::ErrorServices::isRecorded(std::current_exception()));
    }
    EXPECT_THROW(api.SetCursorPosition(5, 7), platform::Error);
    EXPECT_THROW(api.DrawLine(1, 2, 3, true), platform::Error);
    EXPECT_THROW(api.GetStreamLength("s", {}), platform::Error);
}

// The flag starts out true, as the first test shows. Closing clears it even with nothing to close,
// and reports no event.
TEST_F(ServerAPITest, CloseConnectionBeforeALoginOnlyClearsTheFlag) {
    api.CloseConnection();
    EXPECT_FALSE(api.reconnectOnConnectionLoss());
    EXPECT_EQ(api.nc(), nullptr);
    EXPECT_TRUE(events.isEmpty());
}

// The clock offset is the app's millisecond clock minus the stream time (and the stream's live delay).
TEST_F(ServerAPITest, StreamTimeSetsTheClockOffset) {
    services::boundary::PlayStreamClient client(&session, nullptr);
    EXPECT_TRUE(client.hasOperation("OnGetStreamTime"));
    EXPECT_TRUE(client.hasOperation("onMetaData"));
    clock.advance(8000);
    // The clock stands at 8000 ms and the stream at 5000, so the offset is 8000 - 5000 = 3000;
    // there is no live delay to take off.
    client.invoke("OnGetStreamTime", {5000});
    EXPECT_EQ(session.offset, 3000);
    // A status without any fields must leave the offset as it was.
    client.invoke("onPlayStatus", {Value::object()});
    EXPECT_EQ(session.offset, 3000);
}
