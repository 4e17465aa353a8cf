/*
 * Drives the application's main controller through room entry, login, closing and reconnection
 * without a server. Factories given to the controller supply a recording session, no audio object
 * and a logging stub; a test selects a room, calls initialize, then dispatches login events on the
 * session's API as the server's answers would. Results are read from shared records: calls in log,
 * controller events in events, and dialogs in the fake alert presenter. The controller is a
 * singleton, so the fixture releases it before and after each test. Time-outs and reconnect waits
 * run on the test clock.
 */
#include "app/MainController.h"
#include "FakeAlertPresenter.h"
#include "FakeSession.h"
#include "app/ControllerInitializedEvent.h"
#include "app/OrientationChangedEvent.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/core/TestClock.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/events/LoginEvent.h"
#include "services/ReconnectServices.h"
#include "services/Settings.h"
#include "services/SpeakersQueueAudio.h"
#include "services/boundary/ServerAPI.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace app;
using roomapi::LoginEvent;

namespace {

// The older client with its closing counted.
class CountingServerAPI : public services::boundary::ServerAPI {
public:
    // Keeps a reference to the fixture's log, so the log must outlive this object.
    explicit CountingServerAPI(QStringList& log) : m_log(log) {}
    void CloseConnection() override {
        m_log << QStringLiteral("CloseConnection");
        // The base call still runs after the entry is logged, so closing has its normal effect on
        // the API object.
        ServerAPI::CloseConnection();
    }

private:
    QStringList& m_log;
};

// A session whose room API never reaches a server: its connect address is a closed loopback port
// and the test dispatches the login outcomes itself.
class RecordingSession : public services::testing::FakeSession {
public:
    RecordingSession(QStringList& log, QString loginType) : m_log(log), m_loginType(std::move(loginType)) {}
    // Fills in the settings that connecting reads, then installs the API objects. The login type
    // comes from the constructor, which lets one session class stand for every row of LoginTypes.
    void Initialize() override {
        m_log << QStringLiteral("Initialize");
        _Settings()->setLoginType(m_loginType);
        _Settings()->setFMSApplicationUrl(QStringLiteral("rtmp://127.0.0.1:1/Production/"));
        _Settings()->setRoomName(QStringLiteral("ticketroom"));
        _Settings()->setTicket(QStringLiteral("t-1"));
        setAPI(std::make_shared<roomapi::HalvexAPI>());
        setServerAPI(std::make_shared<CountingServerAPI>(m_log));
    }
    // Logged without calling a base version, so that closing can be checked by order: "ejectMe"
    // must come before "CloseConnection".
    void ejectMe() override { m_log << QStringLiteral("ejectMe"); }

private:
    QStringList& m_log;
    QString m_loginType;
};

// Builds a fresh controller for each test and records what it announces. The constructor body runs
// after all members are initialised, so log, events and loginType are ready although they are
// declared further down.
class MainControllerTest : public ::testing::Test {
protected:
    MainControllerTest() {
        // Drops an instance left from earlier, so that the factories and listeners below go to a
        // new controller.
        MainController::release();
        MainController& c = controller();
        // The lambda reads loginType when a session is made, not when the factory is set, so a
        // test can change the type up to the call of initialize.
        c.setFactories({[this] { return std::make_shared<RecordingSession>(log, loginType); },
                        [] { return std::unique_ptr<services::SpeakersQueueAudio>(); },
                        [this](std::shared_ptr<services::Settings>) { log << QStringLiteral("Logger"); }});
        for (const QString& type :
             {ControllerInitializedEvent::INITIALIZED, OrientationChangedEvent::ORIENTATION_CHANGED,
              OrientationChangedEvent::ORIENTATION_CHANGING})
            c.addEventListener(type, {this, type.toUtf8()}, [this](platform::Event& e) {
                // An event with an orientation is recorded as type and value, such as
                // "changed:landscape"; the others are recorded by type alone, such as "changing".
                auto* o = dynamic_cast<OrientationChangedEvent*>(&e);
                events << e.type +
                              (o && !o->newOrientation().isEmpty() ? ":" + o->newOrientation() : QString());
            });
    }
    // The body runs before the members are destroyed, so the controller, whose factories and
    // listeners point into this fixture, is released while log and events still exist.
    ~MainControllerTest() override {
        MainController::release();
        platform::Runtime::resetInstance();
    }
    static MainController& controller() { return MainController::instance(); }
    // Must come before initialize in tests that expect a connection: without a site there is no
    // room name and connecting ends in an alert.
    void selectRoom(const QString& room) {
        auto site = std::make_shared<Site>();
        site->setRoom(room);
        controller().setSelectedSite(site);
    }
    // Needs a session, so initialize must have been called first.
    void sendLogin(const QString& type) {
        LoginEvent event(type);
        controller().session()->API()->dispatchEvent(event);
    }
    // Gives a null string when no dialog was shown, which compares equal to the empty alert texts
    // in the LoginTypes table.
    QString lastAlert() const { return alerts.last() ? alerts.last()->text() : QString(); }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    FakeAlertPresenter alerts;
    QStringList log;
    QStringList events;
    QString loginType = QStringLiteral("NormalLogin");
};

} // namespace

TEST_F(MainControllerTest, LoginTypes) {
    struct Case {
        QString type;
        bool anonymous; // ConnectAnonymous with the time-out; else a ticket connect without one
        QString alert;
    } cases[] = {
        {"NormalLogin", true, {}},
        {"PlaybackLogin", true, {}},
        {"HXPlaybackLogin", true, {}},
        {"TicketLogin", false, {}},
        {"HXTicketLogin", false, {}},
        {"SocialLogin", false,
         "Could not initialize connection to the server: Login Type 'SocialLogin' not supported."},
    };
    for (const Case& c : cases) {
        // Each row needs a controller that has seen no earlier login type. The release also drops
        // the fixture's factories, so they are set again below, and the dialogs are cleared lest
        // lastAlert report the previous row.
        MainController::release();
        alerts.dialogs.clear();
        foundation::util::Alert::resetForTests();
        loginType = c.type;
        MainController& mc = controller();
        mc.setFactories({[this] { return std::make_shared<RecordingSession>(log, loginType); },
                         [] { return std::unique_ptr<services::SpeakersQueueAudio>(); },
                         [](std::shared_ptr<services::Settings>) {}});
        selectRoom("lounge");
        mc.initialize("Ada");
        EXPECT_EQ(lastAlert(), c.alert) << c.type.toStdString();
        // Also false for SocialLogin: an unsupported type ends at the alert, before a time-out is
        // started.
        EXPECT_EQ(mc.isTimeoutRunning(), c.anonymous) << c.type.toStdString();
        EXPECT_EQ(mc.settings()->ScreenName(), QString("Ada"));
        if (c.alert.isEmpty()) {
            EXPECT_EQ(mc.session()->API()->ConnString(), QString("rtmp://127.0.0.1:1/Production/"));
        }
        // Starting a connection is not enough; the controller counts as initialised after a
        // successful login, and none is sent here.
        EXPECT_FALSE(mc.isInitialized());
    }
}

TEST_F(MainControllerTest, ConnectErrorShowsTheAlertAndLeavesTheTimeOutRunning) {
    controller().initialize("Ada"); // no site selected: no room name
    EXPECT_EQ(lastAlert(),
              QString("Could not initialize connection to the server: Parameter roomName cannot be null"));
    EXPECT_TRUE(controller().isTimeoutRunning());
    // Closing the first dialog does not cancel the time-out, so after TIMEOUT_MS on the test clock
    // a second alert appears.
    alerts.last()->close(foundation::util::Alert::OK);
    clock.advance(MainController::TIMEOUT_MS);
    EXPECT_EQ(lastAlert(), MainController::TIMEOUT_TEXT);
}

TEST_F(MainControllerTest, FirstLoginSuccessInitialisesOnceAndStartsThePolicy) {
    selectRoom("lounge");
    controller().initialize("Ada");
    // The logger factory runs before the session's Initialize.
    EXPECT_EQ(log, QStringList({"Logger", "Initialize"}));
    sendLogin(LoginEvent::LOGIN_SUCCESS);
    EXPECT_TRUE(controller().isInitialized());
    EXPECT_FALSE(controller().isTimeoutRunning());
    ASSERT_TRUE(controller().reconnectServices());
    sendLogin(LoginEvent::LOGIN_SUCCESS); // a reconnection's login
    // Two successful logins give one INITIALIZED event, so listeners that set up the room do not
    // run again after a reconnection.
    EXPECT_EQ(events.count(ControllerInitializedEvent::INITIALIZED), 1);
}

TEST_F(MainControllerTest, LoginFailAlertsAndStaysUninitialised) {
    selectRoom("lounge");
    controller().initialize("Ada");
    sendLogin(LoginEvent::LOGIN_FAIL);
    EXPECT_FALSE(controller().isInitialized());
    EXPECT_FALSE(controller().isTimeoutRunning());
    EXPECT_EQ(lastAlert(), QString("Could not enter the room. Please check your screen name and try again."));
    // The reconnect policy starts with a successful login, so a refused first login leaves none
    // behind.
    EXPECT_FALSE(controller().reconnectServices());
}

TEST_F(MainControllerTest, CloseSessionEjectsClosesTheConnectionAndThePolicy) {
    // Also selects a site whose room is "deep", which is why no selectRoom call is needed.
    controller().setStandalone("deep", MainController::ADMIN_ROLE);
    controller().initialize("Ada");
    sendLogin(LoginEvent::LOGIN_SUCCESS);
    // A QPointer turns null when its object is destroyed, so the later check proves that the
    // policy is gone and not merely detached.
    QPointer<services::ReconnectServices> policy = controller().reconnectServices();
    // Removes the "Logger" and "Initialize" entries, leaving the calls made by closeSession to be
    // compared.
    log.clear();
    controller().closeSession();
    EXPECT_EQ(log, QStringList({"ejectMe", "CloseConnection"}));
    EXPECT_TRUE(policy.isNull());
    EXPECT_FALSE(controller().isInitialized());
    EXPECT_FALSE(controller().isStandalone());
    EXPECT_TRUE(controller().session());                             // kept until the next entry
    controller().closeSession();                                     // harmless
    EXPECT_EQ(controller().loginRole(), MainController::ADMIN_ROLE); // stays for lobby entries
}

TEST_F(MainControllerTest, EachNewSessionIsReported) {
    QList<QObject*> reported;
    controller().addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "session"},
                                  [&](platform::Event& e) {
                                      auto& p = static_cast<platform::PropertyChangeEvent&>(e);
                                      // Other properties may be reported through the same event
                                      // type, so the name is checked before counting.
                                      if (p.property == QLatin1String("session"))
                                          reported << p.newValue.value<QObject*>();
                                  });
    int notified = 0;
    // The same change is followed by a second route, the Qt signal. Both listeners are in place
    // before the first initialize, so two sessions must give two reports on each.
    QObject::connect(&controller(), &MainController::sessionChanged, [&] { ++notified; });
    selectRoom("lounge");
    controller().initialize("Ada");
    services::ISession* first = controller().session();
    controller().initialize("Ada");
    EXPECT_NE(controller().session(), first);
    EXPECT_EQ(reported.size(), 2);
    EXPECT_EQ(notified, 2);
}

TEST_F(MainControllerTest, OrientationRelay) {
    selectRoom("lounge");
    controller().initialize("Ada");
    controller().initialize("Ada"); // listens once
    OrientationChangedEvent changing(OrientationChangedEvent::ORIENTATION_CHANGING);
    platform::Runtime::instance().dispatchEvent(changing);
    OrientationChangedEvent changed(OrientationChangedEvent::ORIENTATION_CHANGED,
                                    OrientationChangedEvent::LANDSCAPE);
    platform::Runtime::instance().dispatchEvent(changed);
    // One entry per event although initialize ran twice, so the relay was registered once. No
    // login was sent, so no INITIALIZED entry precedes them.
    EXPECT_EQ(events, QStringList({"changing", "changed:landscape"}));
    EXPECT_TRUE(controller().isLandscape());
    controller().setOrientation(QString());
    EXPECT_FALSE(controller().isLandscape());
    EXPECT_FALSE(controller().isPortrait());
}

TEST_F(MainControllerTest, SelectionWithoutAList) {
    controller().setStandalone("deep", 3);
    EXPECT_TRUE(controller().isStandalone());
    EXPECT_EQ(controller().selectedSite()->room(), QString("deep"));
    // With no site list there is no lounge to find, and the earlier selection is cleared instead
    // of kept.
    controller().selectTheLounge();
    EXPECT_EQ(controller().selectedSite(), nullptr);
    controller().setCurrentSites(nullptr);
    EXPECT_EQ(controller().currentSites(), nullptr);
}

TEST_F(MainControllerTest, ReconnectGiveUpClosesTheEntryAndReturnsToTheSiteList) {
    int returned = 0;
    controller().addEventListener(MainController::RETURN_TO_SITE_LIST, {this, "return"},
                                  [&](platform::Event&) { ++returned; });
    selectRoom("lounge");
    controller().initialize("Ada");
    sendLogin(LoginEvent::LOGIN_SUCCESS);
    ASSERT_TRUE(controller().reconnectServices());
    log.clear();
    // With a limit of one, a single failed attempt exhausts the policy.
    controller().settings()->setMaxConsecutiveReconnectAttempts(1);
    sendLogin(LoginEvent::CONNECTION_CLOSED);
    // Waiting the longest allowed time lets the scheduled attempt start, whatever shorter wait the
    // policy chose.
    clock.advance(controller().settings()->MaxReconnectWaitTime());
    sendLogin(LoginEvent::LOGIN_FAIL); // the reconnect failed as well: the policy gives up
    EXPECT_EQ(returned, 0);            // not from inside the policy's own dispatch
    // The return is queued, and this runs it. Handling it at once would destroy the policy while
    // its own dispatch was still on the stack.
    QCoreApplication::processEvents();
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(log, QStringList({"ejectMe", "CloseConnection"}));
    EXPECT_FALSE(controller().reconnectServices());
}
