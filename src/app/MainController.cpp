/*
 * Runs the app's shared state and the way into a room. initialize() builds settings, logger and
 * session and then logs in; a successful login sets up the reconnect policy and announces that the
 * controller is ready. Site lists, heroes, blogs and new sites are fetched through the REST
 * service, with handlers that work only while their token is alive. Outcomes reach the screens as
 * property changes, dispatched events and alerts. One timer is shared by the anonymous logins and
 * the REST requests, except for blogs.
 */
#include "app/MainController.h"

#include "app/ControllerInitializedEvent.h"
#include "app/DataRetreivedEvent.h"
#include "app/FeedReader.h"
#include "app/HeroForm.h"
#include "app/OrientationChangedEvent.h"
#include "app/RoomTexts.h"
#include "app/SitesInitializedEvent.h"
#include "foundation/util/Alert.h"
#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/resources/ResourceManager.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/events/LoginEvent.h"
#include "services/ErrorServices.h"
#include "services/ExitRoomAction.h"
#include "services/ISession.h"
#include "services/Logger.h"
#include "services/ReconnectServices.h"
#include "services/Session.h"
#include "services/Settings.h"
#include "services/SpeakersQueueAudio.h"
#include "services/boundary/IServerAPI.h"
#include "services/events/ReconnectEvent.h"

namespace app {

using foundation::util::Alert;

namespace {

// A function-local static, created on first use. It holds a pointer rather than the controller
// itself so that release() can destroy it and a later instance() can build a new one.
std::unique_ptr<MainController>& slot() {
    static std::unique_ptr<MainController> controller;
    return controller;
}

// Looks the text up at once, for alerts that add details to it: a key with an error message glued
// on would no longer be a key.
QString alertText(const QString& key) {
    return platform::ResourceManager::instance().text(Alert::ALERT_RESOURCE_BUNDLE, key);
}

} // namespace

// A reference kept from here is dead after release(); ask again instead of storing it.
MainController& MainController::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<MainController>(Token{});
    return *s;
}

// The controller goes first because it works with the REST service that is reset next.
void MainController::release() {
    slot().reset();
    RESTService::resetForTests();
}

// Installs the default factories. They are only called in initialize(), so setFactories must run
// before that to have an effect.
MainController::MainController(Token, QObject* parent)
    : QObject(parent), m_rest(RESTService::getRESTService()), m_timeout(TIMEOUT_MS, true) {
    m_factories.session = [] { return std::make_shared<services::Session>(); };
    m_factories.queueAudio = [] { return std::make_unique<services::SpeakersQueueAudio>(); };
    m_factories.initializeLogger = [](std::shared_ptr<services::Settings> s) {
        services::Logger::Initialize(std::move(s));
    };
    // Capturing the bare this relies on m_timeout being a member, which ends together with the
    // controller.
    m_timeout.onTimeout([this] { onTimeout(); });
}

// m_application is set only in initialize(), so a controller that was never initialized has no
// runtime listeners to take back.
MainController::~MainController() {
    removeLoginHandlers();
    if (m_application)
        m_application->removeListenersOf(this);
}

// An empty entry keeps the factory already in place: passing only a session factory leaves the
// queue audio and the logger as they were.
void MainController::setFactories(Factories factories) {
    if (factories.session)
        m_factories.session = std::move(factories.session);
    if (factories.queueAudio)
        m_factories.queueAudio = std::move(factories.queueAudio);
    if (factories.initializeLogger)
        m_factories.initializeLogger = std::move(factories.initializeLogger);
}

// --- observable values ---

QObject* MainController::sessionObject() const {
    // Null when there is no session, and also when the session's class is not a QObject.
    return dynamic_cast<QObject*>(m_session.get());
}

void MainController::setSession(std::shared_ptr<services::ISession> session) {
    if (session == m_session)
        return;
    // Kept alive until the report is out: observers may still look at the old one.
    const std::shared_ptr<services::ISession> old = std::exchange(m_session, std::move(session));
    // The new session is already in place here, so a slot that calls session() gets the new one,
    // while the property change below carries both.
    emit sessionChanged();
    notifyPropertyChange(this, "session", QVariant::fromValue(dynamic_cast<QObject*>(old.get())),
                         QVariant::fromValue(sessionObject()));
}

void MainController::setIsStandalone(bool value) {
    writeProperty(this, m_isStandalone, value, "isStandalone", &MainController::isStandaloneChanged);
}

void MainController::setSelectedSite(std::shared_ptr<Site> site) {
    if (site == m_selectedSite)
        return;
    // The local keeps the old site alive until both reports are out, as they pass it on as a bare
    // pointer.
    const std::shared_ptr<Site> old = std::exchange(m_selectedSite, std::move(site));
    emit selectedSiteChanged();
    notifyPropertyChange(this, "selectedSite", toVariant(old.get()), toVariant(m_selectedSite.get()));
}

void MainController::setCurrentSites(std::shared_ptr<Sites> sites) {
    if (!sites)
        sites = m_allSites; // none means the whole list
    // Compared after the substitution above: passing null while the whole list is already current
    // reports nothing. Before any list has arrived, null stays null.
    if (sites == m_currentSites)
        return;
    const std::shared_ptr<Sites> old = std::exchange(m_currentSites, std::move(sites));
    emit currentSitesChanged();
    notifyPropertyChange(this, "currentSites", toVariant(old.get()), toVariant(m_currentSites.get()));
}

void MainController::setBroadcasting(bool value) {
    writeProperty(this, m_broadcasting, value, "broadcasting", &MainController::broadcastingChanged);
}

void MainController::setIsInitialized(bool value) {
    writeProperty(this, m_isInitialized, value, "isInitialized", &MainController::isInitializedChanged);
}

void MainController::setGradientBottom(quint32 value) {
    writeProperty(this, m_gradientBottom, value, "gradientBottom", &MainController::gradientBottomChanged);
}

void MainController::setGradientTop(quint32 value) {
    writeProperty(this, m_gradientTop, value, "gradientTop", &MainController::gradientTopChanged);
}

void MainController::setLostFocusInRoom(bool value) {
    writeProperty(this, m_lostFocusInRoom, value, "lostFocusInRoom", &MainController::lostFocusInRoomChanged);
}

// This and isLandscape() are two separate comparisons, so both are false when the orientation is
// any other string.
bool MainController::isPortrait() const {
    return m_orientation == OrientationChangedEvent::PORTRAIT;
}
bool MainController::isLandscape() const {
    return m_orientation == OrientationChangedEvent::LANDSCAPE;
}

void MainController::setOrientation(const QString& orientation) {
    // Qt treats a null string and "" as equal, so the null check is what lets a change between
    // "none" and "empty" be reported.
    if (orientation == m_orientation && orientation.isNull() == m_orientation.isNull())
        return;
    m_orientation = orientation;
    emit orientationChanged();
}

// --- room entry ---

void MainController::initialize(const QString& screenName) {
    // The order matters: the settings must exist before the logger and session receive them, and
    // the session must be initialized before the queue audio and login() use it.
    try {
        platform::Runtime& runtime = platform::Runtime::instance();
        const platform::DeviceInfo device = runtime.device();
        // A square screen counts as portrait: 1024 by 768 is landscape, 800 by 800 is not.
        setOrientation(device.screenWidth > device.screenHeight ? OrientationChangedEvent::LANDSCAPE
                                                                : OrientationChangedEvent::PORTRAIT);
        runtime.addEventListener(OrientationChangedEvent::ORIENTATION_CHANGED, this,
                                 &MainController::onOrientationChanged);
        runtime.addEventListener(OrientationChangedEvent::ORIENTATION_CHANGING, this,
                                 &MainController::onOrientationChanging);
        m_application = &runtime;
        // Stays false until onLoginSuccess, so a repeated room entry does not look ready while its
        // login is still running.
        setIsInitialized(false);
        m_queueAudio = m_factories.queueAudio();
        if (runtime.microphoneMuted())
            runtime.openPrivacySettings();
        m_settings = std::make_shared<services::Settings>();
        m_settings->setScreenName(screenName);
        m_factories.initializeLogger(m_settings);
        // The session is reported: whatever follows the controller's session (the next-speaker
        // list, the room screens) moves on to the new room entry.
        std::shared_ptr<services::ISession> session = m_factories.session();
        // Observers hear of the session before it has its settings and before Initialize(), so
        // they should not expect it to be usable inside that report.
        setSession(session);
        session->set_Settings(m_settings);
        session->Initialize();
        m_bundlesRequested = 1;
        m_bundlesLoaded = 0;
        // A factory may return nothing, in which case the room runs without queue audio.
        if (m_queueAudio)
            m_queueAudio->Initialize(*session);
        login();
    } catch (const platform::Error& e) {
        // An unsupported login type thrown by login() ends here as an alert. Nothing is rolled
        // back: the session set above stays in place.
        Alert::show(INITIALIZE_ERROR_TEXT + e.message(), QStringLiteral("Error"));
    } catch (const std::exception& e) {
        Alert::show(INITIALIZE_ERROR_TEXT + QString::fromUtf8(e.what()), QStringLiteral("Error"));
    }
}

// Needs m_session and m_settings, which initialize() has set. It throws on a missing API or an
// unknown login type, so callers must be ready to catch.
void MainController::login() {
    services::ISession& session = *m_session;
    roomapi::HalvexAPI* api = session.API();
    if (!api)
        throw platform::IllegalOperationError(QStringLiteral("The session has no room API."));
    // An earlier attempt may have left handlers on this or a previous session's API; removing them
    // first keeps one login from being handled twice.
    removeLoginHandlers();
    // Remembered so that the handlers are later taken off the API they were put on, even if the
    // session has been replaced by then.
    m_loginApi = api;
    api->addEventListener(roomapi::LoginEvent::LOGIN_SUCCESS, this, &MainController::onLoginSuccess);
    api->addEventListener(roomapi::LoginEvent::LOGIN_FAIL, this, &MainController::onLoginFail);

    const QString type = m_settings->LoginType();
    // Left as a null string unless the settings enable session ids.
    const QString sessionId = m_settings->SessionIDEnabled() ? session.SessionID() : QString();
    if (type == QLatin1String("NormalLogin") || type == QLatin1String("PlaybackLogin") ||
        type == QLatin1String("HXPlaybackLogin")) {
        api->setConnString(m_settings->FMSApplicationUrl());
        restartTimeout(); // before the call: an error raised by it leaves the time-out running
        // The room comes from the selected site, or is empty with none selected; the role is the
        // one given to setStandalone.
        api->ConnectAnonymous(m_selectedSite ? m_selectedSite->room() : QString(), m_settings->ScreenName(),
                              m_loginRole, sessionId);
    } else if (type == QLatin1String("TicketLogin") || type == QLatin1String("HXTicketLogin")) {
        api->setConnString(m_settings->FMSApplicationUrl());
        // A ticket login takes its room from the settings, not from the selected site.
        api->ConnectWithTicket(m_settings->RoomName(), m_settings->Ticket(), sessionId);
    } else {
        throw platform::Error(QStringLiteral("Login Type '") + type + QStringLiteral("' not supported."));
    }
}

// A second call does nothing, because m_loginApi has been cleared. That lets login(), both login
// handlers and the destructor call it without checking.
void MainController::removeLoginHandlers() {
    if (m_loginApi) {
        m_loginApi->removeEventListener(roomapi::LoginEvent::LOGIN_SUCCESS, this,
                                        &MainController::onLoginSuccess);
        m_loginApi->removeEventListener(roomapi::LoginEvent::LOGIN_FAIL, this, &MainController::onLoginFail);
    }
    m_loginApi.clear();
}

void MainController::onLoginSuccess(roomapi::LoginEvent& event) {
    m_timeout.stop();
    // Set before INITIALIZED goes out at the end, so its listeners already read isInitialized() as
    // true.
    setIsInitialized(true);
    if (event.Event)
        services::ErrorServices::RecordNetStatusEvent(*event.Event);
    // From here on, further login events from this API no longer reach the controller.
    removeLoginHandlers();
    if (m_session) {
        // Created only after a successful login and before INITIALIZED is dispatched, so the
        // policy is in place when listeners react.
        m_reconnect = std::make_unique<services::ReconnectServices>(*m_session);
        m_reconnect->addEventListener(services::events::ReconnectEvent::GIVE_UP, this,
                                      &MainController::onReconnectGiveUp);
    }
    dispatchSimple(ControllerInitializedEvent::INITIALIZED);
}

// Only the alert and isInitialized tell of the failure; no event is dispatched from here.
void MainController::onLoginFail(roomapi::LoginEvent& event) {
    m_timeout.stop();
    setIsInitialized(false);
    if (event.Event)
        services::ErrorServices::RecordNetStatusEvent(*event.Event);
    removeLoginHandlers();
    showAlert(QStringLiteral("loginDialogLoginFailedText"));
}

void MainController::onReconnectGiveUp(platform::Event& event) {
    // The exit address decides: a web address opens in the browser; the app itself always goes
    // back to the site list, with the entry closed.
    const QString exitUrl = static_cast<services::events::ReconnectEvent&>(event).ExitRoomUrl;
    // Any kind other than the two tested below does nothing extra; the return to the site list
    // follows in all cases.
    const services::ExitRoomAction action = services::exitRoomActionFor(exitUrl);
    if (action.kind == services::ExitRoomAction::OpenInBrowser)
        platform::Runtime::instance().openUrl(action.url.toString());
    else if (action.kind == services::ExitRoomAction::Refuse)
        qCWarning(lcController) << "refused exit address" << exitUrl;
    // Closed after this dispatch: the policy must not go while it is sending.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued with this as its context object, so Qt drops the call if the controller is
            // destroyed before the event loop reaches it.
            platform::guarded("MainController give-up", [this] {
                // Closed before the event, so listeners that switch to the site list find the room
                // entry already ended.
                closeSession();
                dispatchSimple(RETURN_TO_SITE_LIST);
            });
        },
        Qt::QueuedConnection);
}

// The session object itself is kept, so session() still returns it; only its connection ends.
void MainController::closeSession() {
    setIsInitialized(false);
    m_isStandalone = false;
    // The reconnect policy goes before the connection is closed, so it is not there to react to
    // that close.
    if (m_reconnect) {
        m_reconnect->close();
        m_reconnect.reset();
    }
    if (m_session) {
        m_session->ejectMe();
        if (services::boundary::IServerAPI* server = m_session->ServerAPI())
            server->CloseConnection();
    }
}

void MainController::onResourcesLoaded() {
    services::ErrorServices::guard([&] {
        // initialize() sets 1 requested and 0 loaded, so the first call counts to 1, finds 1 < 1
        // false and goes on to the locale and the login.
        ++m_bundlesLoaded;
        if (m_bundlesLoaded < m_bundlesRequested)
            return;
        platform::ResourceManager::instance().setLocaleChain({QStringLiteral("en_US")});
        if (m_queueAudio && m_session)
            m_queueAudio->Initialize(*m_session);
        login();
    });
}

// --- orientation ---

void MainController::onOrientationChanged(platform::Event& event) {
    // An event of another class gives null here, and the orientation then becomes a null string.
    const auto* e = dynamic_cast<OrientationChangedEvent*>(&event);
    const QString orientation = e ? e->newOrientation() : QString();
    setOrientation(orientation);
    // A fresh event is sent from the controller, after its own state is updated, so listeners need
    // not know the runtime and can already ask isPortrait().
    OrientationChangedEvent relayed(OrientationChangedEvent::ORIENTATION_CHANGED, orientation);
    dispatchEvent(relayed);
}

void MainController::onOrientationChanging(platform::Event&) {
    // Relayed without an orientation: the stored one stays valid until the change itself is
    // reported.
    OrientationChangedEvent relayed(OrientationChangedEvent::ORIENTATION_CHANGING);
    dispatchEvent(relayed);
}

// --- selection ---

void MainController::setStandalone(const QString& room, int role) {
    setIsStandalone(true);
    auto site = std::make_shared<Site>();
    site->setRoom(room);
    // Set before the selection is reported, so an observer that enters the room at once logs in
    // with the new role.
    m_loginRole = role;
    setSelectedSite(std::move(site));
}

void MainController::selectTheLounge() {
    // With no site list loaded yet this clears the selection.
    setSelectedSite(m_allSites ? m_allSites->sharedLoungeSite() : nullptr);
}

// --- the site web service ---

std::weak_ptr<int> MainController::registerHandlers(HandlerToken& token) {
    // The token's lifetime marks a request as awaited; its number is never read. Handlers hold it
    // weakly and do nothing once it is reset or the controller is gone. Two overlapping requests
    // of one kind share a token, so the first answer resets it and the second is ignored.
    if (!token)
        token = std::make_shared<int>(0);
    return token;
}

void MainController::requestActiveSites() {
    std::weak_ptr<int> live = registerHandlers(m_sitesHandlers);
    RestHandlers handlers;
    handlers.onResult = [this, live](const RestReply& reply) {
        // Must come before anything else in the handler: with the token gone, this may no longer
        // exist.
        if (live.expired())
            return;
        m_timeout.stop();
        // Reset before any event goes out. A listener may start the next request at once, and
        // resetting afterwards would kill that request's new token.
        m_sitesHandlers.reset();
        if (!reply.isEmpty()) {
            QString error;
            if (std::shared_ptr<Sites> sites = Sites::fromJson(reply.body, &error)) {
                // Both lists are in place before the event, so listeners can read them straight
                // away.
                m_allSites = sites;
                m_currentSites = sites;
                dispatchSimple(SitesInitializedEvent::INITIALIZED);
            } else {
                qCWarning(lcController) << "unreadable site list:" << error;
                showAlert(alertText(QStringLiteral("activeSitesListError")) + QStringLiteral(" (") + error +
                          QStringLiteral(")"));
            }
        } else {
            showAlert(QStringLiteral("activeSitesEmptyResult"));
        }
        // Sent after success, empty and unreadable replies alike, and on a fault below, so a
        // screen that is waiting can stop.
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    handlers.onFault = [this, live](const RestFault&) {
        if (live.expired())
            return;
        m_timeout.stop();
        m_sitesHandlers.reset();
        showAlert(QStringLiteral("activeSitesListError"));
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    m_rest.requestActiveSites(std::move(handlers));
    restartTimeout();
}

void MainController::requestHero() {
    // Without a selection nothing is requested and no event follows.
    if (!m_selectedSite)
        return;
    std::weak_ptr<int> live = registerHandlers(m_heroHandlers);
    // Captured by the handler so that the hero lands on the site it was asked for, even if the
    // user has selected another one meanwhile.
    const std::shared_ptr<Site> site = m_selectedSite;
    RestHandlers handlers;
    handlers.onResult = [this, live, site](const RestReply& reply) {
        if (live.expired())
            return;
        m_timeout.stop();
        m_heroHandlers.reset();
        if (!reply.isEmpty()) {
            QString error;
            if (std::shared_ptr<Hero> hero = Hero::fromReply(reply.body, &error)) {
                // The hero must be on the site before the blog is requested, because retryBlogFeed
                // reads the feed address from there.
                site->setHero(hero);
                requestBlog(site, hero->rssFeedUrl());
            } else {
                qCWarning(lcController) << "unreadable hero reply:" << error;
                showAlert(alertText(QStringLiteral("heroRetreivalError")) + QStringLiteral(" (") + error +
                          QStringLiteral(")"));
            }
        } else {
            showAlert(QStringLiteral("heroRetreivalEmptyResult"));
        }
        // Reports the hero only; it does not wait for the blog's answer.
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    handlers.onFault = [this, live](const RestFault&) {
        if (live.expired())
            return;
        m_timeout.stop();
        m_heroHandlers.reset();
        showAlert(QStringLiteral("heroRetreivalError"));
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    m_rest.requestHero(site->userId(), std::move(handlers));
    restartTimeout();
}

void MainController::requestBlog(const std::shared_ptr<Site>& site, const QString& address) {
    // A retry started from onBlogFault still has the live token and reuses it; one started from
    // onBlogReply gets a new one.
    std::weak_ptr<int> live = registerHandlers(m_blogHandlers);
    RestHandlers handlers;
    handlers.onResult = [this, live, site](const RestReply& reply) {
        if (!live.expired())
            onBlogReply(site, reply);
    };
    handlers.onFault = [this, live, site](const RestFault&) {
        if (!live.expired())
            onBlogFault(site);
    };
    m_rest.requestBlog(address, std::move(handlers)); // no time-out for blogs
}

void MainController::onBlogReply(const std::shared_ptr<Site>& site, const RestReply& reply) {
    m_blogHandlers.reset();
    const std::optional<QString> serverError = RESTService::getServerError(reply);
    // Catches text that looks like markup but did not parse, such as "<rss><chan". Text that does
    // not start with '<' passes on and empties the feed list.
    if (!serverError && !reply.isEmpty() && !reply.xml && reply.text.trimmed().startsWith(u'<')) {
        // A feed that breaks off or is not XML: the entries shown so far stay.
        m_blogRetry = false;
        qCWarning(lcController) << "unreadable blog feed:" << reply.xmlError;
        showAlert(RoomTexts::get(QStringLiteral("blogRetreivalError")) + QStringLiteral(" ") +
                  QStringLiteral("The feed could not be read (%1).").arg(reply.xmlError));
        return;
    }
    site->setRssFeeds(std::nullopt);
    // A reply without XML gives an empty list, which is not the same as the nullopt set just
    // before.
    site->setRssFeeds(reply.xml ? FeedReader::entries(*reply.xml) : QList<std::shared_ptr<RSSEntry>>());
    if (serverError) {
        // The alert appears only when no second attempt was started.
        if (!retryBlogFeed(site))
            showAlert(RoomTexts::get(QStringLiteral("blogRetreivalError")) + QStringLiteral(" ") +
                      *serverError);
    } else {
        m_blogRetry = false;
    }
}

void MainController::onBlogFault(const std::shared_ptr<Site>& site) {
    if (!retryBlogFeed(site))
        m_blogHandlers.reset();
}

// Allows one fallback per failure. If feed A fails, the flag is set, the default feed B is
// requested and true is returned; if B fails too, the flag is cleared and false is returned, which
// ends the chain.
bool MainController::retryBlogFeed(const std::shared_ptr<Site>& site) {
    if (m_blogRetry) {
        m_blogRetry = false; // the retried request failed as well
        return false;
    }
    const QString fallback = RoomTexts::blogDefaultUrl();
    // Without a hero there is no address to compare, and when the site already uses the default
    // feed, asking for it again would repeat the same request.
    if (!site->hero() || fallback == site->hero()->rssFeedUrl())
        return false;
    // Set before the request, so that its failure is recognised as that of the retry.
    m_blogRetry = true;
    requestBlog(site, fallback);
    return true;
}

// The hero is turned into form pairs during this call and not kept by the handlers, so it need not
// outlive it.
void MainController::createNewSite(bool create, const Hero& hero) {
    std::weak_ptr<int> live = registerHandlers(m_createHandlers);
    RestHandlers handlers;
    handlers.onResult = [this, live](const RestReply& reply) {
        if (live.expired())
            return;
        m_timeout.stop();
        m_createHandlers.reset();
        // An empty reply adds an alert, but the event below is sent either way.
        if (reply.isEmpty())
            showAlert(QStringLiteral("createNewSiteEmptyResult"));
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    handlers.onFault = [this, live](const RestFault&) {
        if (live.expired())
            return;
        m_timeout.stop();
        m_createHandlers.reset();
        showAlert(QStringLiteral("createNewSiteError"));
        dispatchSimple(DataRetreivedEvent::RETREIVED);
    };
    m_rest.createNewSite(create, getVariables(hero), std::move(handlers));
    restartTimeout();
}

FormPairs MainController::getVariables(const Hero& hero) const {
    // The form for this service marks the new page completed and active, whatever the hero says.
    return heroForm(hero, HeroFormKind::SiteService);
}

// --- time-out and events ---

void MainController::restartTimeout() {
    // Stopping first makes the full span count from the latest request. As the timer is shared, an
    // answer to one request also ends the wait for another.
    m_timeout.stop();
    m_timeout.start();
}

void MainController::onTimeout() {
    m_timeout.stop();
    // The request stays open: a late answer is still handled.
    Alert::show(TIMEOUT_TEXT, QStringLiteral("Error"), Alert::OK,
                [self = QPointer<MainController>(this)](foundation::util::CloseEvent&) {
                    // Runs when the user closes the alert, which may be after the controller has
                    // been destroyed; the guarded pointer is null then.
                    if (self)
                        self->dispatchSimple(FORCE_SHUTDOWN);
                });
}

void MainController::dispatchSimple(const QString& type) {
    // The event lives on the stack, so a listener must not keep a reference to it after returning.
    platform::Event event(type);
    dispatchEvent(event);
}

// Passes its argument on unchanged, be it a bare key or finished text with details added.
void MainController::showAlert(const QString& keyOrText) {
    Alert::show(keyOrText);
}

} // namespace app
