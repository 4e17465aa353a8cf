#pragma once

#include "support/CollectUncaught.h"

#include "platform/core/UncaughtErrors.h"
#include "platform/media/FakeCameraProvider.h"
#include "platform/store/StoreLocation.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/Logger.h"
#include "services/Session.h"
#include "services/Settings.h"
#include "services/boundary/IServerAPI.h"
#include "standin/media/testing/MediaStandin.h"
#include "support/Wait.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace roomclients {

using testsupport::waitFor;

// What the room components follow: a controller with the session and whether it is initialised.
class ClientController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ session NOTIFY sessionChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool broadcasting READ broadcasting WRITE setBroadcasting NOTIFY broadcastingChanged)
    Q_PROPERTY(bool isPortrait READ isPortrait WRITE setPortrait NOTIFY isPortraitChanged)
    Q_PROPERTY(bool isStandalone READ isStandalone CONSTANT)
public:
    QObject* session() const { return m_session; }
    void setSession(QObject* s) {
        m_session = s;
        emit sessionChanged();
    }
    // As the app's controller closes a session: every queue, the eject, the disconnect.
    Q_INVOKABLE void closeSession() {
        setInitialized(false);
        auto* s = dynamic_cast<services::Session*>(m_session);
        if (!s)
            return;
        s->ejectMe();
        if (services::boundary::IServerAPI* server = s->ServerAPI())
            server->CloseConnection();
    }
    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool on) {
        m_initialized = on;
        emit isInitializedChanged();
    }
    bool broadcasting() const { return m_broadcasting; }
    void setBroadcasting(bool on) {
        if (on == m_broadcasting)
            return;
        m_broadcasting = on;
        emit broadcastingChanged();
    }
    // The app's controller reports the device's orientation; tests turn it themselves.
    bool isPortrait() const { return m_portrait; }
    void setPortrait(bool on) {
        if (on == m_portrait)
            return;
        m_portrait = on;
        emit isPortraitChanged();
    }
    bool isStandalone() const { return false; }
    // The screens' first activation asks for the room entry; the tests have entered already.
    Q_INVOKABLE void initialize(const QString&) {}
signals:
    void sessionChanged();
    void isInitializedChanged();
    void broadcastingChanged();
    void isPortraitChanged();

private:
    QObject* m_session = nullptr;
    bool m_initialized = false;
    bool m_broadcasting = false;
    bool m_portrait = false;
};

// One app client: its own settings and session (the way the controller makes them), joined to the
// stand-in's "lobby", and a controller the room components follow.
struct Client {
    explicit Client(const QString& sessionId) {
        settings = std::make_shared<services::Settings>();
        settings->setLoggerGatewayUrl(QString());
        session = std::make_unique<services::Session>();
        session->set_Settings(settings);
        session->Initialize();
        // Both clients share this process's store; distinct sessions keep the server from taking
        // one for a reconnect of the other.
        session->setSessionID(sessionId);
    }
    ~Client() {
        if (session->API())
            session->API()->Disconnect();
    }
    void joinAnonymous(const QString& name) {
        api().setConnString(settings->FMSApplicationUrl());
        api().ConnectAnonymous(QStringLiteral("lobby"), name, 1, session->SessionID());
    }
    void joinWithTicket(const QString& ticket) {
        api().setConnString(settings->FMSApplicationUrl());
        api().ConnectWithTicket(QStringLiteral("lobby"), ticket, session->SessionID());
    }
    bool ready() {
        const bool on = waitFor(
            [&] { return api().State() == roomapi::HalvexAPI::READY && api().Room()->KeyFrameLoaded(); },
            5000);
        if (on) {
            controller.setSession(session.get());
            controller.setInitialized(true);
        }
        return on;
    }
    roomapi::HalvexAPI& api() { return *session->API(); }
    roomapi::RoomState& room() { return *api().Room(); }

    std::shared_ptr<services::Settings> settings;
    std::unique_ptr<services::Session> session;
    ClientController controller;
};

// What every test with app clients in the stand-in's room needs: a store of its own, two synthetic
// cameras, the uncaught errors collected, a logger without gateway.
class RoomClientsTest : public standin::media::testing::MediaStandinTest {
protected:
    RoomClientsTest() {
        platform::setStoreLocation(storeDir.path());
        platform::CameraProvider::setInstance(&cameras);
        auto settings = std::make_shared<services::Settings>();
        settings->setLoggerGatewayUrl(QString());
        services::Logger::Initialize(settings);
    }
    ~RoomClientsTest() override {
        platform::CameraProvider::setInstance(nullptr);
        platform::setStoreLocation(QString());
    }

    QTemporaryDir storeDir;
    platform::FakeCameraProvider cameras{2};
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};
};

} // namespace roomclients
