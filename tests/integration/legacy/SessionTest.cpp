// The older client and the older services as the session builds them, logged in against the
// stand-in's older room application.
#include "OlderClientFixture.h"

#include "platform/media/FakeCameraProvider.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "services/Logger.h"
#include "services/Session.h"
#include "services/SpeakerServices.h"
#include "support/Wait.h"

#include <QTemporaryDir>

using namespace legacytest;
using services::SpeakerServices;
using services::events::LoginEvent;

namespace {

// Uses a real Session, which builds the client and the services itself, so there is no recorder
// and no fake session here. The constructor sets the process-wide store, camera provider and URL
// opener, and the destructor puts them back.
class SessionOlderClientTest : public standin::legacy::testing::LegacyTest {
protected:
    SessionOlderClientTest() {
        platform::setStoreLocation(storeDir.path());
        platform::CameraProvider::setInstance(&cameras);
        platform::Runtime::instance().setUrlOpener([this](const QUrl& u) { opened.append(u.toString()); });
    }
    ~SessionOlderClientTest() override {
        // The session is empty if a test ended before enterRoom(). The connection is closed while
        // its session still exists, and the session goes before the opener and the cameras, so its
        // services do not lose them while still running.
        if (session && session->ServerAPI())
            session->ServerAPI()->CloseConnection();
        session.reset();
        platform::Runtime::instance().setUrlOpener({});
        platform::CameraProvider::setInstance(nullptr);
        platform::setStoreLocation(QString());
    }

    // Must run first in a test, since the session does not exist before it. The settings are
    // filled in before the logger and the session are given them, so both start with the local
    // addresses.
    void enterRoom() {
        settings = std::make_shared<services::Settings>();
        settings->setLoggerGatewayUrl(QString());
        // The gateways the session opens stay on this machine.
        const QString gateway = QStringLiteral("http://127.0.0.1:%1/Gateway.aspx").arg(media.port());
        settings->setManageAssetsGatewayUrl(gateway);
        settings->setResourcesGatewayUrl(gateway);
        settings->setExitRoomUrl("https://example.org/lobby");
        services::Logger::Initialize(settings);
        session = std::make_unique<services::Session>();
        session->set_Settings(settings);
        session->Initialize();
    }

    QTemporaryDir storeDir;
    platform::FakeCameraProvider cameras{1};
    std::shared_ptr<services::Settings> settings;
    std::unique_ptr<services::Session> session;
    QStringList opened;
};

} // namespace

TEST_F(SessionOlderClientTest, LoggedInThroughTheSessionItPlaysAndFollowsTheRedirect) {
    enterRoom();
    services::boundary::IServerAPI* api = session->ServerAPI();
    ASSERT_NE(api, nullptr);
    // The session hands out an interface, while the state and the play stream checked below belong
    // to the concrete class.
    auto* speaker = dynamic_cast<SpeakerServices*>(session->SpeakerServices());
    ASSERT_NE(speaker, nullptr);
    QStringList events;
    // Added before Login, so that no event is missed. The two listeners have different keys but
    // write to one list.
    api->addEventListener(LoginEvent::LOGIN_SUCCESS, platform::ListenerKey{&events, "s"},
                          [&](platform::Event& e) { events.append(e.type); });
    api->addEventListener(LoginEvent::CONNECTION_CLOSED, platform::ListenerKey{&events, "c"},
                          [&](platform::Event& e) { events.append(e.type); });

    api->Login("rtmp://legacy.test/Classic/", "Lobby", "ann", 1);
    ASSERT_TRUE(testsupport::waitFor([&] { return events.contains(LoginEvent::LOGIN_SUCCESS); }));
    EXPECT_TRUE(session->IsLoggedIn());
    EXPECT_EQ(session->RoomName(), "lobby");
    EXPECT_EQ(session->User().value("screenName"), "ann");
    // There is no wait here: the service must be playing by the time the login's success has been
    // seen.
    EXPECT_EQ(speaker->CurrentState(), SpeakerServices::PLAYING);
    ASSERT_NE(speaker->_PlayNetStream(), nullptr);

    standin::legacy::testing::OldClient mod("mod.test");
    media.app().addTicket("T-mod", {"mod", true, false, false});
    ASSERT_TRUE(mod.login("lobby",
                          {Value::object({{"ticket", "T-mod"}}), standin::legacy::testing::interfaceInfo()}));
    mod.nc.call("closeSession", {}, {});
    ASSERT_TRUE(testsupport::waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{"https://example.org/lobby"});
    // The clock moves on by one millisecond at each poll, because the closure's report needs both
    // a clock step and a turn of the event loop. A single step could come before the client has
    // begun to close.
    ASSERT_TRUE(testsupport::waitFor([&] {
        clock.advance(1);
        return events.contains(LoginEvent::CONNECTION_CLOSED);
    }));
    // The closure must reach the speaker service through the session, with no call from the test.
    EXPECT_EQ(speaker->CurrentState(), SpeakerServices::DOING_NOTHING);
}
