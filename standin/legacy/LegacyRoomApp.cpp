/*
 * Admits clients to rooms, creates a room when its first member arrives and removes it after the
 * last one has left. A connect takes two steps: onConnect() checks the address and the login and
 * parks the finished member in m_arriving, then onConnected() moves it into its room. Later calls
 * and publishes find the room by the client's application path, the key of m_rooms, and are handed
 * on to it. The recorded turns are held here and lent to each room by reference, so they survive
 * the room's removal.
 */
#include "LegacyRoomApp.h"

#include "platform/core/Deferred.h"
#include "platform/core/Error.h"
#include "platform/rtmp/server/Server.h"

namespace standin::legacy {

using amf::Value;
using platform::rtmp::CallResult;
using platform::rtmp::ConnectDecision;
using platform::rtmp::ServerClient;
using platform::rtmp::StreamDecision;

namespace {
ConnectDecision refuse(const QString& reason) {
    return ConnectDecision::reject(Value::object({{QStringLiteral("reason"), reason}}), reason);
}
} // namespace

LegacyRoomApp::LegacyRoomApp(platform::rtmp::Server& server, QObject* parent)
    : QObject(parent), m_server(server) {}

LegacyRoomApp::~LegacyRoomApp() = default;

// With the application name "Classic", "Classic/lobby" gives room "lobby" and
// "Classic/lobby/playback" gives the same room name with `playback` set. "Classic/" and
// "Classic/lobby/" are refused, because split() keeps the empty last part.
std::optional<LegacyRoomApp::Address> LegacyRoomApp::parse(const QString& appPath) const {
    const QStringList parts = appPath.split(u'/');
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != m_appName || parts[1].isEmpty())
        return std::nullopt;
    if (parts.size() == 3 && parts[2] != QLatin1String("playback"))
        return std::nullopt;
    return Address{parts[1], parts.size() == 3};
}

bool LegacyRoomApp::servesApp(const QString& appPath) const {
    return parse(appPath).has_value();
}

LegacyRoom* LegacyRoomApp::room(const QString& appPath) const {
    const auto it = m_rooms.find(appPath);
    return it == m_rooms.end() ? nullptr : it->second.get();
}

QStringList LegacyRoomApp::roomPaths() const {
    QStringList out;
    for (const auto& [path, r] : m_rooms)
        out.append(path);
    return out;
}

ConnectDecision LegacyRoomApp::onConnect(ServerClient& client, const Value&, const QList<Value>& args) {
    const std::optional<Address> address = parse(client.app());
    if (!address)
        return ConnectDecision::invalidApp(QStringLiteral("No room application at '%1'.").arg(client.app()));
    LegacyLogin login;
    try {
        login = LegacyLogin::parse(args, address->playback);
    } catch (const platform::Error& e) {
        return refuse(e.message());
    }
    LegacyMember m;
    m.screenName = login.screenName;
    m.visa = login.visa;
    // The role flags of a login are the client's own claim: above participant needs a ticket.
    m.isModerator = false;
    m.isObserver = login.isObserver;
    m.isAdmin = false;
    m.thumbnailUrl = login.thumbnailUrl;
    m.sessionID = login.sessionID;
    m.playback = login.kind == LegacyLogin::Kind::Playback;
    m.interfaceInfo = login.interfaceInfo;
    if (login.kind == LegacyLogin::Kind::Ticket) {
        const auto it = m_tickets.constFind(login.ticket);
        if (it == m_tickets.constEnd())
            return refuse(QStringLiteral("Unknown ticket."));
        m.ticket = login.ticket;
        // The holder's name and flags replace whatever the login carried, the observer flag
        // included.
        m.screenName = it->screenName;
        m.isModerator = it->isModerator;
        m.isObserver = it->isObserver;
        m.isAdmin = it->isAdmin;
    }
    // The limit stops only a connect that would open another room; a path that already has its
    // room is still let in.
    if (!room(client.app()) && int(m_rooms.size()) >= kMaxRooms)
        return refuse(QStringLiteral("Too many rooms."));
    m_arriving.insert(&client, std::move(m));
    return ConnectDecision::accept();
}

void LegacyRoomApp::onConnected(ServerClient& client) {
    auto it = m_arriving.find(&client);
    if (it == m_arriving.end())
        return;
    LegacyMember m = std::move(it.value());
    m_arriving.erase(it);
    // Dereferenced unchecked because onConnect() parsed this path before parking the member; the
    // application name must not change in between.
    const Address address = *parse(client.app());
    // The key is the whole path but the room is given only its name, so "Classic/lobby" and
    // "Classic/lobby/playback" are two rooms that share one entry of m_recorded.
    auto& slot = m_rooms[client.app()];
    if (!slot)
        slot = std::make_unique<LegacyRoom>(m_server, client.app(), address.room, m_recorded);
    slot->join(client, std::move(m));
}

void LegacyRoomApp::onDisconnect(ServerClient& client) {
    m_arriving.remove(&client);
    LegacyRoom* r = room(client.app());
    if (!r)
        return;
    r->leave(client);
    // The room may be running one of its calls right now (an eject, a close): it goes later.
    if (r->isEmpty())
        platform::callLater(this, [this, path = client.app()] { dropIfEmpty(path); });
}

// Runs later than it was scheduled, so it looks the room up again: someone may have joined
// meanwhile, or an earlier run may have removed it.
void LegacyRoomApp::dropIfEmpty(const QString& appPath) {
    const auto it = m_rooms.find(appPath);
    if (it != m_rooms.end() && it->second->isEmpty())
        m_rooms.erase(it);
}

CallResult LegacyRoomApp::onCall(ServerClient& client, const QString& name, const QList<Value>& args) {
    LegacyRoom* r = room(client.app());
    if (!r)
        return CallResult::error(QStringLiteral("Not in a room."));
    return r->call(client, name, args);
}

StreamDecision LegacyRoomApp::onPublish(ServerClient& client, const QString& name, const QString&) {
    LegacyRoom* r = room(client.app());
    return r ? r->mayPublish(client, name) : StreamDecision::refuse(QStringLiteral("Not in a room."));
}

QList<Value> LegacyRoomApp::bandwidthDone(ServerClient&, const platform::rtmp::BandwidthFigures& f,
                                          const QList<Value>& request) {
    // The name keeps its place in the answer even when the request gave none, so the figures after
    // it do not shift.
    const Value stream = request.value(0);
    return {f.kbps, stream.isString() ? stream.toString() : QString(), f.kbytes, f.ms, f.latency};
}

} // namespace standin::legacy
