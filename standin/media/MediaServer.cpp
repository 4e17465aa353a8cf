#include "MediaServer.h"

#include "ConnectRequest.h"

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

MediaServer::MediaServer(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    m_server.setApplication(this);
    if (!m_options.dataFolder.isEmpty()) {
        QDir().mkpath(m_options.dataFolder);
        m_server.setRecordingFolder(m_options.dataFolder);
    }
    for (const QString& name : std::as_const(m_options.rooms.rooms))
        openRoom(name);
}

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

Room* MediaServer::openRoom(const QString& name) {
    if (Room* r = room(name))
        return r;
    const bool listed = std::any_of(m_options.rooms.rooms.cbegin(), m_options.rooms.rooms.cend(),
                                    [&](const QString& n) { return same(n, name); });
    if (name.isEmpty() || name.size() > 64 || (m_options.rooms.fixedRooms && !listed) ||
        int(m_rooms.size()) >= m_options.rooms.maxRooms)
        return nullptr;
    auto r = std::make_unique<Room>(m_server, m_options.rooms, name, m_nextRoomIndex++, this);
    Room* made = r.get();
    m_rooms.emplace(name.toLower(), std::move(r));
    return made;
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
    if (QFileInfo(target).canonicalFilePath() != QFileInfo(path).canonicalFilePath()) {
        QFile::remove(target);
        if (!QFile::link(QFileInfo(path).absoluteFilePath(), target) && !QFile::copy(path, target))
            return false;
    }
    m_assets.insert(streamName);
    return true;
}

MediaServer::Session* MediaServer::session(const ServerClient& client) {
    auto it = m_sessions.find(&client);
    return it == m_sessions.end() ? nullptr : &it.value();
}

ConnectDecision MediaServer::onConnect(ServerClient& client, const Value& command, const QList<Value>& args) {
    if (m_script.connectSeen)
        m_script.connectSeen(client, command, args);
    if (m_script.decideConnect) {
        if (auto d = m_script.decideConnect(client, args); d && d->kind != ConnectDecision::Kind::Accept)
            return *d;
    }
    const QStringList parts = client.app().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QString assetsFirst = m_options.assetsApp.section(QLatin1Char('/'), 0, 0);
    if (!parts.isEmpty() && same(parts[0], m_options.roomApp)) {
        const bool playback = parts.size() == 3 && same(parts[2], QStringLiteral("Recordings"));
        if (parts.size() != 2 && !playback)
            return ConnectDecision::invalidApp(QStringLiteral("No application %1.").arg(client.app()));
        Room* r = openRoom(parts[1]);
        if (!r)
            return refuse(QStringLiteral("No room named %1.").arg(parts[1]));
        if (playback) {
            m_sessions.insert(&client, Session{Kind::Playback, r, {}});
            return ConnectDecision::accept();
        }
        const ConnectRequest request = ConnectRequest::read(args, m_options.rooms, r->name());
        if (!request.ok)
            return refuse(request.refusal);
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
    for (Member* old : room->sameIdentity(who)) {
        QPointer<ServerClient> oldClient = old->client;
        if (oldClient) {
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
    Room* r = s->kind == Kind::Room ? s->room : nullptr;
    m_sessions.remove(&client);
    if (r)
        r->leave(client);
}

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
    return s->room->streamNames().contains(name)
               ? StreamDecision::allow()
               : StreamDecision::refuse(QStringLiteral("No stream %1 in this room.").arg(name));
}

} // namespace standin::media
