#pragma once

#include "support/CollectUncaught.h"
#include "support/Printers.h"

#include "RoomFixture.h"
#include "ScriptedServer.h"

#include "platform/core/PropertyChangeEvent.h"
#include "platform/core/TestClock.h"
#include "platform/core/UncaughtErrors.h"
#include "roomapi/api/HalvexAPI.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include <ostream>

namespace roomapitest {

// One login event as a listener saw it, with what the room API looked like at that moment.
struct SeenLogin {
    QString type;
    bool isPlayback = false;
    QString code;
    QString state;
    int roomMemberID = 0;
    int members = 0;
    bool keyFrameLoaded = false;
};

// A room API in virtual time whose connection goes to a ScriptedServer; the address is
// rtmp://media.test:1935/Production. pump() delivers what is in flight.
class ApiTest : public ::testing::Test {
protected:
    ApiTest() {
        api = std::make_unique<roomapi::HalvexAPI>();
        server.install(*api->NetConn());
        api->setConnString(QStringLiteral("rtmp://media.test:1935/Production"));
        api->addEventListener(roomapi::LoginEvent::LOGIN_SUCCESS, {this, "login"},
                              [this](platform::Event& e) { seen(e); });
        api->addEventListener(roomapi::LoginEvent::LOGIN_FAIL, {this, "login"},
                              [this](platform::Event& e) { seen(e); });
        api->addEventListener(roomapi::LoginEvent::CONNECTION_CLOSED, {this, "login"},
                              [this](platform::Event& e) { seen(e); });
    }
    ~ApiTest() override { api.reset(); }

    void pump() { clock.advance(0); }

    // Anonymous connect to "lobby", accepted; the server names member 10.
    void join(int memberID = 10) {
        api->ConnectAnonymous(QStringLiteral("lobby"), QStringLiteral("Ann"));
        pump();
        server.call(QStringLiteral("WhoAmI"), {memberID});
        pump();
    }

    // The records of a bulk made from row events.
    static Value bulk(const std::vector<roomtest::RowEvent>& events) {
        QList<Value> records;
        int n = 1;
        for (const roomtest::RowEvent& e : events)
            records.append(Value::object({{"EventID", n++},
                                          {"TableName", e.table},
                                          {"ID", e.id},
                                          {"Key", e.key},
                                          {"Value", e.value}}));
        return Value::array(records);
    }

    int members() const { return api->Room()->RoomMemberList()->count(); }
    QStringList types() const {
        QStringList out;
        for (const SeenLogin& s : logins)
            out.append(s.type);
        return out;
    }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    ScriptedServer server;
    std::unique_ptr<roomapi::HalvexAPI> api;
    std::vector<SeenLogin> logins;
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};

private:
    void seen(platform::Event& e) {
        auto& login = static_cast<roomapi::LoginEvent&>(e);
        logins.push_back({login.type, login.IsPlayback, login.code(), api->State(), api->RoomMemberID(),
                          members(), api->Room()->KeyFrameLoaded()});
    }
};

} // namespace roomapitest
