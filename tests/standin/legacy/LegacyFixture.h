#pragma once

#include "support/Wait.h"

#include "standin/legacy/LegacyMediaServer.h"
#include "standin/legacy/LegacyProtocol.h"

#include "platform/core/TestClock.h"
#include "platform/rtmp/AddressResolver.h"
#include "platform/rtmp/ClientObject.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/SharedObject.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace standin::legacy::testing {

using platform::amf::Value;
using namespace platform::rtmp;

// The older client's callback object: takes every call the server makes, by name.
class RecordingClient : public ClientObject {
public:
    struct Call {
        QString name;
        QList<Value> args;
    };
    QList<Call> calls;

    bool hasOperation(const QString&) const override { return true; }
    Value invoke(const QString& name, const QList<Value>& args) override {
        calls.append({name, args});
        return Value::null();
    }
    QList<Call> named(const QString& name) const {
        QList<Call> out;
        for (const Call& c : calls)
            if (c.name == name)
                out.append(c);
        return out;
    }
    QStringList names() const {
        QStringList out;
        for (const Call& c : calls)
            out.append(c.name);
        return out;
    }
    bool waitFor(const QString& name, qsizetype count = 1) {
        return testsupport::waitFor([&] { return named(name).size() >= count; });
    }
};

// The login object of the older client for a screen name and role (0 observer, 1 participant,
// 2 moderator, 3 administrator), and its interface flags.
inline Value loginObject(const QString& screenName, int role) {
    return Value::object({{"screenName", screenName},
                          {"visa", ""},
                          {"isModerator", role == 2 || role == 3},
                          {"isObserver", role == 0},
                          {"isAdmin", role == 3},
                          {"thumbnailurl", "Some thumbnail URL"}});
}
inline Value interfaceInfo(bool on = true) {
    return Value::object({{"updateServerInterface_01", on},
                          {"updateAdmins_01", on},
                          {"updateModerators_01", on},
                          {"updateObservers_01", on},
                          {"loadVideo_01", on}});
}

// Moderators and administrators log in with a ticket: the fixture issues one for a name and role.
inline std::function<QString(const QString& screenName, int role)> issueTicket;

// One older client: an AMF0 connection with the callback object, and the six shared objects.
// Each client connects through a host name of its own ("ann.test"), so the shared objects, which
// the platform hands out once per address, are its own.
struct OldClient {
    explicit OldClient(QString host) : host(std::move(host)) {
        nc.setObjectEncoding(0);
        nc.setClient(&client);
        nc.addEventListener(
            NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "status"},
            [this](platform::Event& e) { codes.append(static_cast<NetStatusEvent&>(e).code()); });
    }
    ~OldClient() {
        for (auto& so : objects)
            if (so)
                so->close();
        nc.close();
    }

    QString url(const QString& path) const { return QStringLiteral("rtmp://%1/%2").arg(host, path); }
    // Connects to "Classic/<room>" and waits for the outcome; true on success.
    bool login(const QString& room, const QList<Value>& args) {
        nc.connect(url(QStringLiteral("Classic/") + room), args);
        if (!testsupport::waitFor([&] { return !codes.isEmpty(); }))
            return false;
        return codes.first() == status::ConnectSuccess;
    }
    // Roles above participant through a ticket the fixture issues, the others by a server login.
    bool login(const QString& room, const QString& screenName, int role) {
        if (role >= 2 && issueTicket)
            return login(room, {Value::object({{"ticket", issueTicket(screenName, role)}}), interfaceInfo()});
        return login(room, {loginObject(screenName, role), interfaceInfo()});
    }
    // Joins the six shared objects as the older client does, and waits for their first sync.
    bool joinObjects() {
        const QStringList names = {protocol::TIMER_SO,  protocol::USERS_SO,     protocol::POLL_SO,
                                   protocol::CURSOR_SO, protocol::RECORDING_SO, protocol::DRAWING_SO};
        for (const QString& name : names) {
            auto so = SharedObject::getRemote(name, nc.uri(), false);
            if (name == protocol::USERS_SO)
                so->setClient(&client);
            so->addEventListener(SyncEvent::SYNC, platform::ListenerKey{this, "sync"},
                                 [this, name](platform::Event&) { ++syncs[name]; });
            so->connect(&nc);
            objects.push_back(so);
        }
        return testsupport::waitFor([&] {
            for (auto& so : objects)
                if (!so->isConnected())
                    return false;
            return true;
        });
    }
    SharedObject& so(const QString& name) {
        for (auto& o : objects)
            if (o->name() == name)
                return *o;
        throw std::runtime_error("shared object not joined");
    }
    // Makes a call and waits for its _result or _error; the error's description comes back.
    std::optional<QString> callAndWait(const QString& name, const QList<Value>& args,
                                       Value* result = nullptr) {
        bool done = false;
        std::optional<QString> error;
        nc.call(name,
                Responder{[&](const Value& v) {
                              done = true;
                              if (result)
                                  *result = v;
                          },
                          [&](const Value& info) {
                              done = true;
                              error = info["description"].toString();
                          }},
                args);
        EXPECT_TRUE(testsupport::waitFor([&] { return done; })) << name.toStdString() << " unanswered";
        return error;
    }

    QString host;
    NetConnection nc;
    RecordingClient client;
    QStringList codes;
    std::vector<std::shared_ptr<SharedObject>> objects;
    QHash<QString, int> syncs;
};

// The legacy media server on a free port, every "*.test" host mapped onto it, in virtual time
// (the speaker timer is stepped, never waited for).
class LegacyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(media.listen(), 0);
        issueTicket = [this](const QString& screenName, int role) {
            const QString ticket = screenName + QStringLiteral("-ticket");
            media.app().addTicket(ticket, TicketHolder{screenName, role >= 2, role == 0, role == 3});
            return ticket;
        };
    }
    void TearDown() override { issueTicket = nullptr; }

    LegacyRoom* room(const QString& name = QStringLiteral("lobby")) {
        return media.app().room("Classic/" + name);
    }

    platform::TestClock clock;
    platform::TestClock::Scope scope{clock};
    LegacyMediaServer media;
    AddressResolver::Scope mapping{[this](const QString& host, quint16 port) {
        return host.endsWith(QLatin1String(".test")) ? AddressResolver::Endpoint{"127.0.0.1", media.port()}
                                                     : AddressResolver::Endpoint{host, port};
    }};
};

} // namespace standin::legacy::testing
