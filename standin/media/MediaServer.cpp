/*
 * Decides what each connection may do and passes room traffic on to its Room. onConnect() checks
 * the application path and stores a Session, which the later callbacks look up by client pointer;
 * a client without one is refused or ignored. Sessions hold plain Room pointers while m_rooms owns
 * the rooms, so a room may be erased only when no session points at it. Rooms made by a connect
 * are also entered in m_made, from which a timer drops them once they have stood empty long
 * enough.
 */
#include "MediaServer.h"

#include "ConnectRequest.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rtmp/server/ServerClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace standin::media {

using platform::amf::Value;
using platform::rtmp::CallResult;
using platform::rtmp::ConnectDecision;
using platform::rtmp::ServerClient;
using platform::rtmp::StreamDecision;

namespace {
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
ConnectDecision refuse(const QString& why) {
    return ConnectDecision::reject(Value::object({{"Reason", why}}), why);
}
} // namespace

// The sweep runs at half the expiry time but at most once a second: an expiry of 60000 ms gives
// 30000, one of 500 gives 1000. m_sweep reads m_options and must stay declared after it.
MediaServer::MediaServer(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)),
      m_sweep(qMax(1000, m_options.rooms.emptyRoomExpiryMs / 2)) {
    m_sweep.onTimeout([this] { sweepRooms(); });
    m_server.setApplication(this);
    if (!m_options.dataFolder.isEmpty()) {
        QDir().mkpath(m_options.dataFolder);
        m_server.setRecordingFolder(m_options.dataFolder);
    }
    // Listed rooms get no entry in m_made, so neither the sweep nor dropEmptyRoom() removes them.
    for (const QString& name : std::as_const(m_options.rooms.rooms))
        openRoom(name);
}

// m_server is declared before the rooms and sessions and so is destroyed after them. Clearing the
// application keeps it from calling back into tables that are already gone.
MediaServer::~MediaServer() {
    m_server.close();
    m_server.setApplication(nullptr);
}

quint16 MediaServer::listen(const QHostAddress& address, quint16 port) {
    if (!m_server.listen(address, port))
        throw platform::IllegalOperationError(QStringLiteral("The media server cannot listen on port %1: %2")
                                                  .arg(port)
                                                  .arg(m_server.errorString()));
    return m_server.port();
}

// Ends in a slash so that a room name can be appended. The loopback address is used whatever
// address listen() was given.
QString MediaServer::roomAppUrl(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3/").arg(scheme).arg(port()).arg(m_options.roomApp);
}

QString MediaServer::assetsUrl(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(port()).arg(m_options.assetsApp);
}

Room* MediaServer::room(const QString& name) const {
    auto it = m_rooms.find(name.toLower());
    return it == m_rooms.end() ? nullptr : it->second.get();
}

// An existing room is returned before any limit is looked at. A new name must have 1 to 64
// characters and, with fixedRooms set, be on the list.
Room* MediaServer::openRoom(const QString& name, const QString& creator) {
    if (Room* r = room(name))
        return r;
    const bool listed = std::any_of(m_options.rooms.rooms.cbegin(), m_options.rooms.rooms.cend(),
                                    [&](const QString& n) { return same(n, name); });
    if (name.isEmpty() || name.size() > 64 || (m_options.rooms.fixedRooms && !listed))
        return nullptr;
    if (!listed) {
        // At the bound, an empty room made by a connect makes way.
        if (int(m_rooms.size()) >= m_options.rooms.maxRooms)
            dropEmptyRoom();
        // Counted after the drop, so a room of the same creator that has just made way is not held
        // against it.
        const auto byCreator = std::count_if(m_made.cbegin(), m_made.cend(), [&](const auto& entry) {
            return entry.second.creator == creator;
        });
        if (int(byCreator) >= m_options.rooms.maxRoomsPerClient)
            return nullptr;
    }
    // Binds listed rooms too, and stops a connect for which no empty room could be dropped.
    if (int(m_rooms.size()) >= m_options.rooms.maxRooms)
        return nullptr;
    // Room numbers are not reused, so a room dropped and made again under the same name gets
    // stream names of its own.
    auto r = std::make_unique<Room>(m_server, m_options.rooms, name, m_nextRoomIndex++, this);
    Room* made = r.get();
    m_rooms.emplace(name.toLower(), std::move(r));
    if (!listed) {
        m_made.emplace(name.toLower(), MadeRoom{creator, -1});
        if (!m_sweep.isActive())
            m_sweep.start();
    }
    return made;
}

// Takes the first match in name order, not the one empty longest, and does not wait for the expiry
// time.
void MediaServer::dropEmptyRoom() {
    for (auto it = m_made.begin(); it != m_made.end(); ++it) {
        auto room = m_rooms.find(it->first);
        if (room != m_rooms.end() && room->second->members().isEmpty() && !isInUse(room->second.get())) {
            m_rooms.erase(room);
            m_made.erase(it);
            return;
        }
    }
}

// An empty member list does not prove a room unused: a client between onConnect() and
// onConnected() has only a session, and a playback client never becomes a member. Erasing the room
// would leave their Session::room dangling.
bool MediaServer::isInUse(const Room* room) const {
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        if (it.value().room == room)
            return true;
    return false;
}

// A room made by a connect goes once it has been empty for RoomConfig::emptyRoomExpiryMs.
void MediaServer::sweepRooms() {
    const qint64 now = platform::Clock::instance().elapsed();
    // emptySince is -1 until a sweep finds the room empty and notes the time; a later sweep
    // removes it. With an expiry of 60000 ms and a sweep every 30000, a room left just after one
    // sweep is noted 30 seconds later and goes after about 90.
    for (auto it = m_made.begin(); it != m_made.end();) {
        auto room = m_rooms.find(it->first);
        if (room == m_rooms.end()) {
            it = m_made.erase(it);
            continue;
        }
        if (!room->second->members().isEmpty() || isInUse(room->second.get())) {
            it->second.emptySince = -1;
        } else if (it->second.emptySince < 0) {
            it->second.emptySince = now;
        } else if (now - it->second.emptySince >= m_options.rooms.emptyRoomExpiryMs) {
            m_rooms.erase(room);
            it = m_made.erase(it);
            continue;
        }
        ++it;
    }
    if (m_made.empty())
        m_sweep.stop();
}

QList<Room*> MediaServer::rooms() const {
    QList<Room*> out;
    for (const auto& [key, r] : m_rooms)
        out.append(r.get());
    return out;
}

bool MediaServer::addAssetFile(const QString& streamName, const QString& path) {
    const QString target = m_server.recordingPath(streamName);
    if (target.isEmpty() || !QFileInfo::exists(path))
        return false;
    // A target that already leads to the same file is kept; removing it could delete the source
    // itself when path lies in the data folder. A missing target or broken link has an empty
    // canonical path and goes on to be replaced.
    if (QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath()) {
        QFile::remove(target);
        if (!QFile::link(QFileInfo(path).absoluteFilePath(), target) && !QFile::copy(path, target))
            return false;
    }
    m_assets.insert(streamName);
    return true;
}

// The pointer leads into the hash and holds only until m_sessions next changes.
MediaServer::Session* MediaServer::session(const ServerClient& client) {
    auto it = m_sessions.find(&client);
    return it == m_sessions.end() ? nullptr : &it.value();
}

ConnectDecision MediaServer::onConnect(ServerClient& client, const Value& command, const QList<Value>& args) {
    if (m_script.connectSeen)
        m_script.connectSeen(client, command, args);
    // The script can only turn a connect down: after an Accept the ordinary checks still run,
    // since they store the session.
    if (m_script.decideConnect) {
        if (auto d = m_script.decideConnect(client, args); d && d->kind != ConnectDecision::Kind::Accept)
            return *d;
    }
    // Skipping empty parts makes "Production/demo/" equal to "Production/demo". roomApp is
    // compared with a single part and so cannot contain a slash, while assetsApp is matched by its
    // first part alone.
    const QStringList parts = client.app().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString assetsFirst = m_options.assetsApp.section(QLatin1Char('/'), 0, 0);
    if (!parts.isEmpty() && same(parts[0], m_options.roomApp)) {
        const bool playback = parts.size() == 3 && same(parts[2], QStringLiteral("Recordings"));
        if (parts.size() != 2 && !playback)
            return ConnectDecision::invalidApp(QStringLiteral("No application %1.").arg(client.app()));
        const QString roomName = parts[1].left(64);
        if (playback) {
            // Recordings are those of a room that exists: playback makes none.
            Room* r = room(parts[1]);
            if (!r)
                return refuse(QStringLiteral("No room named %1.").arg(roomName));
            m_sessions.insert(&client, Session{Kind::Playback, r, {}});
            return ConnectDecision::accept();
        }
        // A malformed connect makes no room.
        const ConnectRequest request = ConnectRequest::read(args, m_options.rooms, parts[1]);
        if (!request.ok)
            return refuse(request.refusal);
        // The port after the last colon is cut off, so that connections from one address count as
        // the same creator.
        const QString peer = client.peerAddress();
        Room* r = openRoom(parts[1], peer.left(peer.lastIndexOf(u':')));
        if (!r)
            return refuse(QStringLiteral("No room named %1.").arg(roomName));
        if (r->isFull())
            return refuse(QStringLiteral("The room is full."));
        m_sessions.insert(&client, Session{Kind::Room, r, request.identity});
        return ConnectDecision::accept();
    }
    if (!parts.isEmpty() && same(parts[0], assetsFirst)) {
        m_sessions.insert(&client, Session{Kind::Assets, nullptr, {}});
        return ConnectDecision::accept();
    }
    return ConnectDecision::invalidApp(QStringLiteral("No application %1.").arg(client.app()));
}

void MediaServer::onConnected(ServerClient& client) {
    Session* s = session(client);
    if (!s || s->kind != Kind::Room)
        return;
    // Copies: ending the old connections below changes the session table.
    Room* room = s->room;
    const Identity who = s->who;
    // The same person again (a reconnect the server has not yet seen the end of): the old
    // connection makes way.
    // A session id is no credential: it replaces only a member whose own connection is gone.
    // A ticket is one, and its holder's new connection replaces the old.
    QList<QPointer<ServerClient>> replaced;
    for (Member* old : room->sameIdentity(who)) {
        const bool sameTicket = !who.ticket.isEmpty() && old->who.ticket == who.ticket;
        const bool gone = !old->client || !old->client->isConnected();
        if (sameTicket || gone)
            replaced.append(old->client);
    }
    for (const QPointer<ServerClient>& oldClient : std::as_const(replaced)) {
        if (oldClient) {
            // Leaving first removes the old member's rows before join() adds the new ones; the
            // leave() that a later onDisconnect() would make then finds no member.
            room->leave(*oldClient);
            oldClient->disconnect();
        }
    }
    room->join(client, who, m_script.join);
}

void MediaServer::onDisconnect(ServerClient& client) {
    Session* s = session(client);
    if (!s)
        return;
    // Read before the remove, which leaves s dangling.
    Room* r = s->kind == Kind::Room ? s->room : nullptr;
    m_sessions.remove(&client);
    if (r)
        r->leave(client);
}

// The script sees each call, even one from a client without a session. Playback clients have just
// the two methods named below, asset clients none.
CallResult MediaServer::onCall(ServerClient& client, const QString& name, const QList<Value>& args) {
    if (m_script.callSeen)
        m_script.callSeen(client, name, args);
    Session* s = session(client);
    if (!s)
        return CallResult::error(QStringLiteral("Not connected."));
    switch (s->kind) {
    case Kind::Room:
        return s->room->call(client, name, args);
    case Kind::Playback:
        if (name == QLatin1String("GetRecordingData"))
            return s->room->recordingData(args);
        if (name == QLatin1String("GetStreamLength"))
            return s->room->streamLength(args);
        break;
    case Kind::Assets:
        break;
    }
    return CallResult::error(QStringLiteral("No such method: %1.").arg(name));
}

StreamDecision MediaServer::onPublish(ServerClient& client, const QString& name, const QString&) {
    Session* s = session(client);
    if (!s || s->kind != Kind::Room)
        return StreamDecision::refuse(QStringLiteral("Nothing is published here."));
    return s->room->mayPublish(client, name);
}

void MediaServer::onUnpublish(ServerClient& client, const QString& name) {
    Session* s = session(client);
    if (s && s->kind == Kind::Room)
        s->room->unpublished(client, name);
}

StreamDecision MediaServer::onPlay(ServerClient& client, const QString& name, double) {
    Session* s = session(client);
    if (!s)
        return StreamDecision::refuse(QStringLiteral("Not connected."));
    if (s->kind == Kind::Assets)
        return hasAsset(name) ? StreamDecision::allow()
                              : StreamDecision::refuse(QStringLiteral("No video asset %1.").arg(name));
    if (s->kind == Kind::Playback) // outside the member list: the room's recordings, never its live media
        return s->room->streamNames().contains(name)
                   ? StreamDecision::allowRecorded()
                   : StreamDecision::refuse(QStringLiteral("No recording %1 in this room.").arg(name));
    return s->room->streamNames().contains(name)
               ? StreamDecision::allow()
               : StreamDecision::refuse(QStringLiteral("No stream %1 in this room.").arg(name));
}

// Only the first value can be replaced by the script; a script function that returns no number
// leaves the one from the base class.
QList<Value> MediaServer::bandwidthDone(ServerClient& client, const platform::rtmp::BandwidthFigures& figures,
                                        const QList<Value>& request) {
    QList<Value> done = platform::rtmp::Application::bandwidthDone(client, figures, request);
    if (m_script.bandwidthKbps)
        if (const std::optional<int> kbps = m_script.bandwidthKbps())
            done[0] = *kbps;
    return done;
}

} // namespace standin::media
