#include "SessionFixture.h"

#include "platform/core/UncaughtErrors.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/events/LoginEvent.h"
#include "services/Logger.h"
#include "services/events/ReconnectEvent.h"

namespace integration {

using roomapi::LoginEvent;

SessionTest::SessionTest() {
    platform::setStoreLocation(storeDir.path());
    platform::CameraProvider::setInstance(&cameras);
}

SessionTest::~SessionTest() {
    // The policy was made with a reference to the session, so it goes first; both are gone before
    // the program-wide camera provider and store location are unset.
    policy.reset();
    session.reset();
    platform::CameraProvider::setInstance(nullptr);
    platform::setStoreLocation(QString());
}

void SessionTest::enterRoom(const std::function<void(services::Settings&)>& configure) {
    settings = std::make_shared<services::Settings>();
    // Nothing here is about remote logging: no gateway.
    settings->setLoggerGatewayUrl(QString());
    // Runs after the default above, so a test can still override it.
    if (configure)
        configure(*settings);
    services::Logger::Initialize(settings);
    session = std::make_unique<services::Session>();
    session->set_Settings(settings);
    session->Initialize();
    for (const QString& type :
         {LoginEvent::LOGIN_SUCCESS, LoginEvent::LOGIN_FAIL, LoginEvent::CONNECTION_CLOSED})
        api().addEventListener(type, {this, "login"}, [this](platform::Event& e) { logins.append(e.type); });
}

void SessionTest::login(const QString& screenName) {
    api().setConnString(settings->FMSApplicationUrl());
    api().ConnectAnonymous(QStringLiteral("lobby"), screenName, 1, session->SessionID());
}

void SessionTest::loginWithTicket(const QString& ticket) {
    api().setConnString(settings->FMSApplicationUrl());
    api().ConnectWithTicket(QStringLiteral("lobby"), ticket, session->SessionID());
}

bool SessionTest::waitReady(int limitMs) {
    return waitFor(
        [&] {
            // The state is tested first, so the room is not touched until the API is ready.
            return session->API()->State() == roomapi::HalvexAPI::READY &&
                   session->API()->Room()->KeyFrameLoaded();
        },
        limitMs);
}

void SessionTest::makePolicyAtFirstLogin() {
    api().addEventListener(LoginEvent::LOGIN_SUCCESS, {this, "controller"}, [this](platform::Event&) {
        // A successful reconnect raises the same event; a second policy would replace the first
        // and lose its attempt count.
        if (policy)
            return;
        policy = std::make_unique<services::ReconnectServices>(*session);
        policy->addEventListener(
            services::events::ReconnectEvent::GIVE_UP, {this, "giveUp"}, [this](platform::Event& e) {
                giveUps.append(static_cast<services::events::ReconnectEvent&>(e).ExitRoomUrl);
            });
    });
}

int SessionTest::loginEvents(const QString& type) const {
    return int(logins.count(type));
}

} // namespace integration
