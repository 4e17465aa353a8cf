// The business-logic service: the redirect to the lobby and its requirements.
#include "LegacyFakes.h"

#include "platform/core/TestClock.h"
#include "platform/runtime/Runtime.h"
#include "services/BLLServices.h"
#include "services/ErrorServices.h"
#include "services/boundary/MyClient.h"
#include "services/boundary/ServerAPI.h"
#include "services/errors/VariableNullError.h"

#include <gtest/gtest.h>

using namespace legacytest;
using services::BLLServices;

namespace {

class BLLServicesTest : public ::testing::Test {
protected:
    // Replaces the URL opener with one that records addresses, so no browser starts. The server
    // API has to be initialised here because redirect() goes through its callback object.
    void SetUp() override {
        services::ErrorServices::resetForTests();
        platform::Runtime::instance().setUrlOpener([this](const QUrl& u) { opened.append(u.toString()); });
        session.serverAPI = api;
        api->Initialize(session);
    }
    // The runtime is a process-wide instance and would otherwise keep an opener that points to a
    // destroyed fixture.
    void TearDown() override { platform::Runtime::instance().setUrlOpener({}); }

    // Enters where a call from the server would arrive. It has an effect on the service under test
    // only once bll is initialised.
    void redirect() { api->myClientObject()->invoke("redirectToLobby", {}); }

    platform::TestClock clock;
    // Declared after the clock it refers to: members are built in this order and destroyed in
    // reverse.
    platform::TestClock::Scope scope{clock};
    FakeSession session;
    std::shared_ptr<services::boundary::ServerAPI> api = std::make_shared<services::boundary::ServerAPI>();
    BLLServices bll;
    QStringList opened;
};

} // namespace

TEST_F(BLLServicesTest, RedirectClosesTheOlderConnectionAndOpensTheExitAddress) {
    session.settings->setExitRoomUrl("https://example.org/lobby");
    bll.Initialize(session);
    redirect();
    // Reconnecting is switched off because this close is intended and must not be undone.
    EXPECT_FALSE(api->reconnectOnConnectionLoss());
    EXPECT_EQ(opened, QStringList{"https://example.org/lobby"});
}

// Only web addresses open: the default "/" and anything the server could slip in do not.
TEST_F(BLLServicesTest, RedirectOpensOnlyWebAddresses) {
    // One Initialize serves all three addresses, so the exit address has to be read at the
    // redirect and not beforehand.
    bll.Initialize(session);
    for (const char* exit : {"/", "file:///etc/passwd", "javascript:alert(1)"}) {
        session.settings->setExitRoomUrl(exit);
        redirect();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BLLServicesTest, RedirectWithoutAnExitAddressFailsAfterClosing) {
    session.settings->setExitRoomUrl(QString());
    bll.Initialize(session);
    // The error is caught by hand because its message is checked too: it must name the full path
    // of the missing setting.
    try {
        redirect();
        FAIL() << "no error";
    } catch (const services::errors::VariableNullError& e) {
        EXPECT_TRUE(e.message().contains("_Session._Settings.ExitRoomUrl")) << e.message().toStdString();
    }
    // The address is checked after the connection has been given up, so even a failed redirect
    // leaves reconnecting off.
    EXPECT_FALSE(api->reconnectOnConnectionLoss());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(BLLServicesTest, InitializeNeedsTheOlderClientAndItsCallbackObject) {
    // Initialize fails in two stages: first for a session with no server API, then for one whose
    // API exists but has not been initialised and so lacks the callback object.
    FakeSession bare;
    try {
        bll.Initialize(bare);
        FAIL() << "no error";
    } catch (const services::errors::VariableNullError& e) {
        EXPECT_TRUE(e.message().contains("'session.ServerAPI'")) << e.message().toStdString();
    }
    bare.serverAPI = std::make_shared<services::boundary::ServerAPI>(); // not initialised
    EXPECT_THROW(bll.Initialize(bare), services::errors::VariableNullError);
}

TEST_F(BLLServicesTest, CloseDiscussionNeedsAnInitialisedServiceAndALogin) {
    EXPECT_THROW(bll.CloseDiscussion(), services::errors::VariableNullError);
    bll.Initialize(session);
    EXPECT_THROW(bll.CloseDiscussion(), platform::Error); // no connection to send on
    QStringList raised;
    // The key joins a shared address with the type's text, which keeps the two listeners apart.
    // Both write to one list, so the comparison below checks the order as well.
    for (const QString& t : {BLLServices::PAUSE_PLAYBACK, BLLServices::PLAY_PLAYBACK})
        bll.addEventListener(t, platform::ListenerKey{&raised, t.toUtf8()},
                             [&](platform::Event& e) { raised.append(e.type); });
    // Unlike CloseDiscussion, these two work without a connection, since they only have to raise
    // events here.
    bll.PausePlayback();
    bll.PlayPlayback();
    EXPECT_EQ(raised, (QStringList{"Pause", "Play"}));
}
