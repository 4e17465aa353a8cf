#pragma once

// The older client of the app against the stand-in's older room application, with every connect,
// shared-object use and client call that reaches the server kept in order.
#include "LegacyFakes.h"
#include "LegacyFixture.h"

#include <QRegularExpression>

#include "platform/rtmp/server/Application.h"
#include "platform/rtmp/server/ServerClient.h"
#include "services/ErrorServices.h"
#include "services/boundary/ServerAPI.h"
#include "services/events/LoginEvent.h"
#include "support/Wait.h"

namespace legacytest {

namespace rtmp = platform::rtmp;

// Hands everything to the older room application and writes down what arrived:
// "connect Classic/lobby", "use timer_so", "call updateRoom".
class RecordingApplication : public rtmp::Application {
public:
    explicit RecordingApplication(rtmp::Application& inner) : m_inner(inner) {}

    // Noted before the inner application decides, so a refused login counts as a connect too. The
    // arguments are appended in step with the connect entries of the log.
    rtmp::ConnectDecision onConnect(rtmp::ServerClient& c, const Value& command,
                                    const QList<Value>& args) override {
        log.append("connect " + c.app());
        connectArgs.append(args);
        return m_inner.onConnect(c, command, args);
    }
    void onConnected(rtmp::ServerClient& c) override { m_inner.onConnected(c); }
    void onDisconnect(rtmp::ServerClient& c) override { m_inner.onDisconnect(c); }
    rtmp::CallResult onCall(rtmp::ServerClient& c, const QString& name, const QList<Value>& args) override {
        log.append("call " + name);
        calls.append({name, args});
        return m_inner.onCall(c, name, args);
    }
    // Publishing and playing pass through without an entry, so comparisons of the log do not
    // depend on streams.
    rtmp::StreamDecision onPublish(rtmp::ServerClient& c, const QString& name, const QString& type) override {
        return m_inner.onPublish(c, name, type);
    }
    void onUnpublish(rtmp::ServerClient& c, const QString& name) override { m_inner.onUnpublish(c, name); }
    rtmp::StreamDecision onPlay(rtmp::ServerClient& c, const QString& name, double start) override {
        return m_inner.onPlay(c, name, start);
    }
    void onStop(rtmp::ServerClient& c, const QString& name) override { m_inner.onStop(c, name); }
    QList<Value> bandwidthDone(rtmp::ServerClient& c, const rtmp::BandwidthFigures& f,
                               const QList<Value>& request) override {
        return m_inner.bandwidthDone(c, f, request);
    }
    void onSharedObjectUse(rtmp::ServerClient& c, const QString& name) override {
        log.append("use " + name);
        m_inner.onSharedObjectUse(c, name);
    }

    // All clients of the server share this list, so a moderator who joins adds entries as well.
    QStringList log;
    QList<QList<Value>> connectArgs;
    QList<std::pair<QString, QList<Value>>> calls;

private:
    // Held by reference, so the inner application must outlive the recorder.
    rtmp::Application& m_inner;
};

class OlderClientTest : public standin::legacy::testing::LegacyTest {
protected:
    void SetUp() override {
        LegacyTest::SetUp();
        // Installed before the first connect, so that nothing reaches the room unrecorded.
        media.server().setApplication(&recorder);
        services::ErrorServices::resetForTests();
        // The session knows the client before Initialize is given the session, so code reached
        // from there can find it.
        session.serverAPI = api;
        api->Initialize(session);
        using services::events::LoginEvent;
        for (const QString& t :
             {LoginEvent::LOGIN_SUCCESS, LoginEvent::LOGIN_FAIL, LoginEvent::CONNECTION_CLOSED})
            api->addEventListener(t, platform::ListenerKey{this, t.toUtf8()},
                                  [this](platform::Event& e) { loginEvents.append(e.type); });
    }
    // The recorder is a member of this class and is destroyed before the base class and its media,
    // so the server must be given the room application back here.
    void TearDown() override {
        api->CloseConnection();
        media.server().setApplication(&media.app());
    }

    // The count covers the whole test, not the time since the last call: after one login, waiting
    // for the next success takes a count of 2, as 1 would be met at once.
    bool waitFor(const QString& loginEvent, qsizetype count = 1) {
        return testsupport::waitFor([&] { return loginEvents.count(loginEvent) >= count; });
    }
    // The room is given as "Lobby" but shows up in lower case, both in the recorder's log and in
    // session.roomName.
    bool loggedIn(const QString& screenName = QStringLiteral("ann"), int role = 1) {
        api->Login(kBase, QStringLiteral("Lobby"), screenName, role);
        return waitFor(services::events::LoginEvent::LOGIN_SUCCESS);
    }
    // The server's view of the member.
    rtmp::ServerClient* serverSide(const QString& screenName = QStringLiteral("ann")) {
        // Null while the room or the member does not exist, for instance between a closure and the
        // next login, so tests that reconnect poll for it before use.
        standin::legacy::LegacyRoom* r = room();
        standin::legacy::LegacyMember* m = r ? r->member(screenName) : nullptr;
        return m ? m->client : nullptr;
    }
    // A moderator of the room beside the user; the room grants the role to a ticket only.
    bool moderatorJoins(standin::legacy::testing::OldClient& mod) {
        // The ticket has to be known to the application before the login that names it. This login
        // passes through the recorder too and raises connects() by one.
        media.app().addTicket(QStringLiteral("T-mod"), {QStringLiteral("mod"), true, false, false});
        return mod.login(QStringLiteral("lobby"),
                         {Value::object({{"ticket", "T-mod"}}), standin::legacy::testing::interfaceInfo()});
    }
    // The anchor keeps out calls and shared objects that merely have the word in their name.
    int connects() const { return int(recorder.log.filter(QRegularExpression("^connect ")).size()); }

    const QString kBase = QStringLiteral("rtmp://legacy.test/Classic/");
    RecordingApplication recorder{media.app()};
    FakeSession session;
    std::shared_ptr<services::boundary::ServerAPI> api = std::make_shared<services::boundary::ServerAPI>();
    QStringList loginEvents;
};

} // namespace legacytest
