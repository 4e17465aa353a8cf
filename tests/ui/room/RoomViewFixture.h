/*
 * Builds all that a room component needs without a network or real waiting: a room API wired to a
 * scripted server, a session around that API, and a test controller that announces its changes. A
 * test calls enter(), which joins the room, hands over the session and then sets isInitialized, so
 * a component that reacts to the flag finds a session whose room already has its rows. After that,
 * row changes go in through entry, and pump() lets the pending work run.
 */
#pragma once

#include "support/Printers.h"

#include "FakeSession.h"
#include "RoomFixture.h"
#include "ScriptedServer.h"

#include "platform/core/Observable.h"
#include "platform/core/TestClock.h"
#include "platform/resources/ResourceManager.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace roomviewtest {

using platform::amf::Value;

// The session as the room components reach it: an object with an API property.
class TestSession : public QObject, public services::testing::FakeSession {
    Q_OBJECT
    Q_PROPERTY(roomapi::HalvexAPI* API READ API CONSTANT)
};

// The controller as the room components reach it: observable session and isInitialized (change
// signals and change reports, as the app's controller) and its events (the device's "changing" and
// "changed").
class TestController : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ session NOTIFY sessionChanged)
    Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY isInitializedChanged)
    Q_PROPERTY(bool broadcasting READ broadcasting WRITE setBroadcasting NOTIFY broadcastingChanged)
    Q_PROPERTY(bool isPortrait READ isPortrait NOTIFY isPortraitChanged)
    Q_PROPERTY(bool isStandalone MEMBER standalone NOTIFY isStandaloneChanged)
public:
    // What the screens asked of the controller, in order.
    Q_INVOKABLE void initialize(const QString& screenName) { log.append("initialize " + screenName); }
    Q_INVOKABLE void closeSession() {
        log.append(QStringLiteral("closeSession"));
        // The flag is cleared before the callback runs, so onClose already sees standalone as
        // false. An unset onClose is skipped, because calling an empty std::function throws.
        standalone = false;
        if (onClose)
            onClose();
    }
    QStringList log;
    std::function<void()> onClose;
    bool standalone = false;

    QObject* session() const { return m_session.get(); }
    void setSession(std::shared_ptr<TestSession> s) {
        QObject* old = m_session.get();
        // The new session is in place before either notice goes out, so a listener that reads
        // session() back gets the new one. Nothing compares old and new here: setting the same
        // session again is announced again.
        m_session = std::move(s);
        emit sessionChanged();
        notifyPropertyChange(this, "session", toVariant(old), toVariant(session()));
    }
    bool isInitialized() const { return m_initialized; }
    void setInitialized(bool on) {
        writeProperty(this, m_initialized, on, "isInitialized", &TestController::isInitializedChanged);
    }

    bool broadcasting() const { return m_broadcasting; }
    void setBroadcasting(bool on) {
        writeProperty(this, m_broadcasting, on, "broadcasting", &TestController::broadcastingChanged);
    }
    bool isPortrait() const { return m_portrait; }
    void setPortrait(bool on) {
        writeProperty(this, m_portrait, on, "isPortrait", &TestController::isPortraitChanged);
    }

signals:
    void sessionChanged();
    void isInitializedChanged();
    void broadcastingChanged();
    void isPortraitChanged();
    void isStandaloneChanged();

private:
    bool m_broadcasting = false;
    bool m_portrait = false;
    std::shared_ptr<TestSession> m_session;
    bool m_initialized = false;
};

// One room entry: a room API connected (in virtual time) to a scripted server, named member 10,
// holding the small room's key frame.
struct RoomEntry {
    RoomEntry() {
        api = std::make_shared<roomapi::HalvexAPI>();
        server.install(*api->NetConn());
        api->setConnString(QStringLiteral("rtmp://media.test:1935/Production"));
        session = std::make_shared<TestSession>();
        session->setAPI(api);
    }
    // Plays both sides of the handshake. The first advance(0) lets the connection come up before
    // the server calls WhoAmI over it, and the second delivers the member ID before the key frame
    // fills the tables. The default of 10 must match the RoomMemberID that tests put into the
    // user's own rows.
    void join(platform::TestClock& clock, int memberID = 10) {
        api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
        clock.advance(0);
        server.call(QStringLiteral("WhoAmI"), {memberID});
        clock.advance(0);
        roomtest::feed(*api->Room(), roomtest::smallRoomKeyFrame());
    }
    void feed(const roomtest::RowEvent& e) { roomtest::feed(*api->Room(), e); }
    template <class T> T* row(const QString& table, int id) {
        return roomtest::row<T>(*api->Room(), table, id);
    }

    // Declared first and so destroyed last, after this struct has dropped its references to the
    // session and to the API connected to this server.
    roomapitest::ScriptedServer server;
    std::shared_ptr<roomapi::HalvexAPI> api;
    std::shared_ptr<TestSession> session;
};

class RoomViewTest : public ::testing::Test {
protected:
    RoomViewTest() {
        // Texts that tell the keys apart.
        QHash<QString, QString> texts;
        // Each key's text is the key itself in angle brackets, such as "<roomStatusAway>", so an
        // assertion on a text also proves which key was looked up.
        for (const char* key :
             {"currentSpeakerViewTitle", "roomStatusSpeaking", "roomStatusAway", "roomStatusVacant",
              "roomStatusNeedsHelp", "askToSpeakAskLabel", "askToSpeakLeaveLabel", "askToSpeakStopLabel",
              "raiseHandLabel", "lowerHandLabel"})
            texts.insert(QString::fromLatin1(key), QStringLiteral("<%1>").arg(QString::fromLatin1(key)));
        platform::ResourceManager::instance().addResourceBundle(QStringLiteral("en_US"),
                                                                QStringLiteral("Room"), texts);
    }
    // The resource manager is one instance for the whole process; without the reset these texts
    // would carry over into later tests.
    ~RoomViewTest() override { platform::ResourceManager::resetInstance(); }

    void pump() { clock.advance(0); }
    // Enters the room and hands the session to the initialised controller.
    void enter() {
        entry.join(clock);
        controller.setSession(entry.session);
        controller.setInitialized(true);
    }

    // The order of these members matters. The clock exists before its scope and the scope before
    // entry, so the room API is built under virtual time. At the end the controller goes first and
    // gives up its share of the session while entry still holds its own.
    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    RoomEntry entry;
    TestController controller;
};

} // namespace roomviewtest
