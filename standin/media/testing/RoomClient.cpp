/*
 * Plays one room member over a real connection and records what the server sends. The connection
 * reports its status through a listener and delivers server calls to invoke(), which logs each
 * call and feeds row events to the replica. The wait methods run the event loop until those
 * callbacks have set the state they look for, so connecting and waiting are separate steps:
 * connect first, then wait for a status or for the completed join.
 */
#include "RoomClient.h"

#include "MediaStandin.h"

#include "platform/rtmp/NetConnection.h"

namespace standin::media::testing {

using platform::amf::Value;
using platform::rtmp::NetConnection;
using platform::rtmp::NetStatusEvent;
namespace status = platform::rtmp::status;

RoomClient::RoomClient() : m_connection(std::make_unique<NetConnection>()) {
    m_connection->setClient(this);
    m_connection->addEventListener(NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "status"},
                                   [this](platform::Event& e) {
                                       auto& s = static_cast<NetStatusEvent&>(e);
                                       m_status = s.code();
                                       m_statusInfo = s.info;
                                       m_codes.append(m_status);
                                       // Refusals and closes count as well as success:
                                       // NetConnection.Connect.Rejected ends waitForStatus() just
                                       // as NetConnection.Connect.Success does. Callers have to
                                       // look at the status or connected() to tell them apart.
                                       if (m_status.startsWith(QLatin1String("NetConnection.Connect.")))
                                           m_final = true;
                                   });
}

RoomClient::~RoomClient() {
    // The client and the listeners are detached before the close, so nothing the close sets off
    // calls back into an object being destroyed.
    m_connection->setClient(nullptr);
    m_connection->removeListenersOf(this);
    m_connection->close();
}

void RoomClient::connect(const QString& url, const QList<Value>& args) {
    // Cleared before connecting, so that an earlier attempt's status cannot end the next wait and
    // a status raised during connect() is not lost.
    m_final = false;
    m_connection->connect(url, args);
}

void RoomClient::connectAnonymous(const QString& url, const QString& screenName, int role,
                                  const Value& sessionId) {
    connect(
        url,
        {Value::object(
            {{"Type", "Anonymous"}, {"ScreenName", screenName}, {"Role", role}, {"SessionID", sessionId}})});
}

void RoomClient::connectTicket(const QString& url, const QString& ticket) {
    connect(url, {Value::object({{"Type", "Ticket"}, {"Ticket", ticket}, {"SessionID", Value::null()}})});
}

void RoomClient::close() {
    m_connection->close();
}

bool RoomClient::waitForStatus(int limitMs) {
    return waitFor([this] { return m_final; }, limitMs);
}

bool RoomClient::waitJoined(int limitMs) {
    // Both the member id from WhoAmI and a key frame with records are needed, in whichever order
    // they come. A refused connect does not end this wait early; it runs to the limit and gives
    // false.
    return waitFor([this] { return m_memberId > 0 && !m_keyFrame.isEmpty(); }, limitMs);
}

bool RoomClient::connected() const {
    return m_connection->connected();
}

QString RoomClient::transportKind() const {
    return m_connection->transportKind();
}

QList<RoomClient::ServerCall> RoomClient::callsNamed(const QString& name) const {
    QList<ServerCall> out;
    for (const ServerCall& c : m_calls)
        if (c.name == name)
            out.append(c);
    return out;
}

QStringList RoomClient::commands() const {
    QStringList out;
    // Single and grouped commands are flattened in order of arrival: RunCommand A followed by
    // RunCommands with B and C gives A, B, C.
    for (const ServerCall& c : m_calls) {
        if (c.name == QLatin1String("RunCommand"))
            out.append(c.args.value(0)["Type"].toString());
        else if (c.name == QLatin1String("RunCommands"))
            for (const Value& v : c.args.value(0).elements())
                out.append(v["Type"].toString());
    }
    return out;
}

void RoomClient::call(const QString& name, const QList<Value>& args) {
    m_connection->call(name, {}, args);
}

RoomClient::Reply RoomClient::callAndWait(const QString& name, const QList<Value>& args, int limitMs) {
    // Shared with both callbacks because an answer may come after the wait has given up and this
    // function has returned. The caller gets a copy, which a late answer no longer changes.
    auto reply = std::make_shared<Reply>();
    m_connection->call(name,
                       platform::rtmp::Responder{[reply](const Value& v) {
                                                     reply->answered = true;
                                                     reply->ok = true;
                                                     reply->value = v;
                                                 },
                                                 [reply](const Value& info) {
                                                     reply->answered = true;
                                                     reply->value = info;
                                                 }},
                       args);
    waitFor([&] { return reply->answered; }, limitMs);
    return *reply;
}

bool RoomClient::hasOperation(const QString&) const {
    return true; // every call is recorded, known or not
}

Value RoomClient::invoke(const QString& name, const QList<Value>& args) {
    // Logged first and applied to the replica next, so onServerCall sees the call in the log and
    // its effect already in place.
    m_calls.append({name, args});
    if (name == QLatin1String("WhoAmI")) {
        m_memberId = args.value(0).toInt();
    } else if (name == QLatin1String("UpdateEvent")) {
        m_replica.applyCall(args);
    } else if (name == QLatin1String("UpdateEventBulk")) {
        const bool first = !m_replica.keyFrameSeen();
        m_replica.applyBulk(args.value(0));
        // Keeps the records of the first key frame only. Later ones still update the replica.
        if (first && m_replica.keyFrameSeen())
            m_keyFrame = args.value(0).elements();
    }
    if (onServerCall)
        onServerCall(m_calls.last());
    if (name == QLatin1String("onBWCheck"))
        return 0;
    return Value::null();
}

} // namespace standin::media::testing
