#pragma once

#include "RoomApiFixture.h"
#include "support/CollectUncaught.h"

#include "platform/media/FakeCameraProvider.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/ReconnectServices.h"
#include "services/Session.h"
#include "services/Settings.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace integration {

// A room entry made the way the controller makes one, against the stand-in: new settings, the
// logger started with them, a new session initialised, then the anonymous login. The device has
// two cameras and a store of its own.
class SessionTest : public standin::media::testing::MediaStandinTest {
protected:
    SessionTest();
    ~SessionTest() override;

    // Settings (changed by `configure` before anything reads them), logger, session and
    // Initialize; nothing connects yet.
    void enterRoom(const std::function<void(services::Settings&)>& configure = {});
    // ConnectAnonymous to "lobby" with the session identifier, as the controller does.
    void login(const QString& screenName = QStringLiteral("Ann"));
    void loginWithTicket(const QString& ticket);
    // "Ready" with the key frame loaded.
    bool waitReady(int limitMs = 5000);
    // The reconnect policy, made in the handler of the first "loginSuccess" as the controller does.
    void makePolicyAtFirstLogin();

    roomapi::HalvexAPI& api() { return *session->API(); }
    int loginEvents(const QString& type) const;

    QTemporaryDir storeDir;
    platform::FakeCameraProvider cameras{2};
    std::shared_ptr<services::Settings> settings;
    std::unique_ptr<services::Session> session;
    std::unique_ptr<services::ReconnectServices> policy;
    QStringList logins; // the login events' types as they came
    QStringList giveUps;
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};
};

} // namespace integration
