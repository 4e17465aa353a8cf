#pragma once

#include "app/IMainController.h"
#include "app/RESTService.h"
#include "app/Site.h"
#include "app/Sites.h"
#include "platform/core/Timer.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/ReconnectServices.h"
#include "services/SpeakersQueueAudio.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace roomapi {
class LoginEvent;
}
namespace services {
class ISession;
class Settings;
} // namespace services

namespace app {

class OrientationChangedEvent;

// The app's one controller: the lobby's data from the site web service, the selection, the room
// entry and its end, the shared 20-second time-out and the orientation relay.
class MainController : public QObject, public IMainController {
    Q_OBJECT
    Q_PROPERTY(bool isInitialized READ isInitialized WRITE setIsInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(QObject* session READ sessionObject NOTIFY sessionChanged)
    Q_PROPERTY(bool broadcasting READ broadcasting WRITE setBroadcasting NOTIFY broadcastingChanged)
    Q_PROPERTY(app::Sites* currentSites READ currentSites NOTIFY currentSitesChanged)
    Q_PROPERTY(app::Site* selectedSite READ selectedSite NOTIFY selectedSiteChanged)
    Q_PROPERTY(quint32 gradientTop READ gradientTop WRITE setGradientTop NOTIFY gradientTopChanged)
    Q_PROPERTY(
        quint32 gradientBottom READ gradientBottom WRITE setGradientBottom NOTIFY gradientBottomChanged)
    Q_PROPERTY(bool isStandalone READ isStandalone NOTIFY isStandaloneChanged)
    Q_PROPERTY(
        bool lostFocusInRoom READ lostFocusInRoom WRITE setLostFocusInRoom NOTIFY lostFocusInRoomChanged)
    Q_PROPERTY(bool isPortrait READ isPortrait NOTIFY orientationChanged)
    Q_PROPERTY(bool isLandscape READ isLandscape NOTIFY orientationChanged)
    struct Token {
        explicit Token() = default;
    };

public:
    static constexpr int ADMIN_ROLE = 3;
    static constexpr int PARTICIPANT_ROLE = 1;
    static constexpr int TIMEOUT_MS = 20000;
    static inline const QString FORCE_SHUTDOWN = QStringLiteral("forceShutdown");
    static inline const QString DEFAULT_LINK_TITLE = QStringLiteral("Your custom link");
    // Sent when the room entry ended on its own (the reconnect policy gave up): the shell goes
    // back to the site list.
    static inline const QString RETURN_TO_SITE_LIST = QStringLiteral("returnToSiteList");
    static inline const QString TIMEOUT_TEXT = QStringLiteral(
        "Could not reach the Brevant server. Please check your Internet connection and try again.");
    static inline const QString INITIALIZE_ERROR_TEXT =
        QStringLiteral("Could not initialize connection to the server: ");

    // What a room entry is made of; tests replace the parts that would reach the outside.
    struct Factories {
        std::function<std::shared_ptr<services::ISession>()> session;
        std::function<std::unique_ptr<services::SpeakersQueueAudio>()> queueAudio;
        std::function<void(std::shared_ptr<services::Settings>)> initializeLogger;
    };

    static MainController& instance();
    // Drops the controller (and the web-service client): the app does so while its application
    // object still exists, tests so that the next instance() starts afresh.
    static void release();

    MainController(Token, QObject* parent = nullptr);
    ~MainController() override;

    void setFactories(Factories factories);

    // IMainController
    void setStandalone(const QString& room, int role) override;
    bool isStandalone() const override { return m_isStandalone; }
    void setIsStandalone(bool value);
    services::ISession* session() const override { return m_session.get(); }
    const std::shared_ptr<services::ISession>& sharedSession() const { return m_session; }
    void setSession(std::shared_ptr<services::ISession> session);
    Site* selectedSite() const override { return m_selectedSite.get(); }
    const std::shared_ptr<Site>& sharedSelectedSite() const { return m_selectedSite; }
    void setSelectedSite(std::shared_ptr<Site> site) override;
    Sites* currentSites() const override { return m_currentSites.get(); }
    void setCurrentSites(std::shared_ptr<Sites> sites) override;
    Sites* allSites() const { return m_allSites.get(); }
    bool broadcasting() const override { return m_broadcasting; }
    void setBroadcasting(bool value) override;
    bool isInitialized() const override { return m_isInitialized; }
    void setIsInitialized(bool value) override;
    quint32 gradientBottom() const override { return m_gradientBottom; }
    void setGradientBottom(quint32 value) override;
    quint32 gradientTop() const override { return m_gradientTop; }
    void setGradientTop(quint32 value) override;
    bool lostFocusInRoom() const override { return m_lostFocusInRoom; }
    void setLostFocusInRoom(bool value) override;
    bool isPortrait() const override;
    bool isLandscape() const override;
    void setOrientation(const QString& orientation) override;
    QString orientation() const { return m_orientation; }
    void initialize(const QString& screenName) override;
    void requestHero() override;
    void closeSession() override;
    void requestActiveSites() override;
    void selectTheLounge() override;

    void createNewSite(bool create, const Hero& hero);
    int loginRole() const { return m_loginRole; }
    services::Settings* settings() const { return m_settings.get(); }
    services::ReconnectServices* reconnectServices() const { return m_reconnect.get(); }
    bool isTimeoutRunning() const { return m_timeout.isActive(); }

    // The room library's resource event "loaded": once every requested bundle is in, the entry logs in.
    void onResourcesLoaded();

signals:
    void isInitializedChanged();
    void sessionChanged();
    void broadcastingChanged();
    void currentSitesChanged();
    void selectedSiteChanged();
    void gradientTopChanged();
    void gradientBottomChanged();
    void isStandaloneChanged();
    void lostFocusInRoomChanged();
    void orientationChanged();

protected:
    FormPairs getVariables(const Hero& hero) const;

private:
    QObject* sessionObject() const;
    void login();
    void onLoginSuccess(roomapi::LoginEvent& event);
    void onLoginFail(roomapi::LoginEvent& event);
    void removeLoginHandlers();
    void onReconnectGiveUp(platform::Event& event);
    void onOrientationChanged(platform::Event& event);
    void onOrientationChanging(platform::Event& event);
    void restartTimeout();
    void onTimeout();
    void dispatchSimple(const QString& type);
    void showAlert(const QString& keyOrText);
    void requestBlog(const std::shared_ptr<Site>& site, const QString& address);
    void onBlogReply(const std::shared_ptr<Site>& site, const RestReply& reply);
    void onBlogFault(const std::shared_ptr<Site>& site);
    bool retryBlogFeed(const std::shared_ptr<Site>& site);

    // The handlers of one request kind: present while registered. A reply whose kind's handlers
    // were removed (an earlier answer of the same kind was handled) is dropped.
    using HandlerToken = std::shared_ptr<int>;
    static std::weak_ptr<int> registerHandlers(HandlerToken& token);

    Factories m_factories;
    RESTService& m_rest;
    platform::Timer m_timeout;

    int m_loginRole = PARTICIPANT_ROLE;
    std::shared_ptr<services::Settings> m_settings;
    std::unique_ptr<services::SpeakersQueueAudio> m_queueAudio;
    std::unique_ptr<services::ReconnectServices> m_reconnect;
    std::shared_ptr<services::ISession> m_session;
    QPointer<roomapi::HalvexAPI> m_loginApi; // the room API the login handlers are on
    bool m_isInitialized = false;
    bool m_isStandalone = false;
    bool m_broadcasting = false;
    bool m_lostFocusInRoom = false;
    std::shared_ptr<Sites> m_allSites;
    std::shared_ptr<Sites> m_currentSites;
    std::shared_ptr<Site> m_selectedSite;
    quint32 m_gradientTop = 0;
    quint32 m_gradientBottom = 0;
    QString m_orientation;
    bool m_blogRetry = false;
    QPointer<platform::Runtime> m_application; // the application object whose orientation is relayed
    int m_bundlesRequested = 0;
    int m_bundlesLoaded = 0;

    HandlerToken m_sitesHandlers;
    HandlerToken m_heroHandlers;
    HandlerToken m_blogHandlers;
    HandlerToken m_createHandlers;
};

} // namespace app
