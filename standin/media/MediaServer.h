#pragma once

#include "Room.h"
#include "RoomConfig.h"
#include "ServerScript.h"

#include "platform/core/Timer.h"
#include "platform/rtmp/server/Application.h"
#include "platform/rtmp/server/Server.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <map>
#include <memory>

namespace standin::media {

// The stand-in media server: on one port, over RTMP and RTMPT, the room application (at
// "<roomApp>/<room>", its recordings at "<roomApp>/<room>/Recordings") and the video-asset
// application (at "<assetsApp>", playing the asset files registered with addAssetFile).
class MediaServer : public QObject, public platform::rtmp::Application {
    Q_OBJECT
public:
    struct Options {
        RoomConfig rooms = RoomConfig::standard();
        // Where recorded streams are written and the asset files are linked in.
        QString dataFolder;
        QString roomApp = QStringLiteral("Production");
        QString assetsApp = QStringLiteral("assets/pellham");
    };

    explicit MediaServer(Options options, QObject* parent = nullptr);
    ~MediaServer() override;

    // Port 0 takes a free one. Raises IllegalOperationError when the port cannot be had.
    quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const { return m_server.port(); }
    void close() { m_server.close(); }

    // rtmp://host:port/Production/ and rtmp://host:port/assets/pellham for this server.
    QString roomAppUrl(const QString& scheme = QStringLiteral("rtmp")) const;
    QString assetsUrl(const QString& scheme = QStringLiteral("rtmp")) const;

    platform::rtmp::Server& rtmp() { return m_server; }
    const Options& options() const { return m_options; }
    ServerScript& script() { return m_script; }

    // The room of that name (case does not matter), or null.
    Room* room(const QString& name) const;
    // The room, made when the room list allows it; null when it does not. `creator` (a peer's
    // address) is counted against RoomConfig::maxRoomsPerClient.
    Room* openRoom(const QString& name, const QString& creator = {});
    QList<Room*> rooms() const;

    // Makes a recorded file playable by the video-asset application under `streamName`.
    bool addAssetFile(const QString& streamName, const QString& path);
    bool hasAsset(const QString& streamName) const { return m_assets.contains(streamName); }

    // ---- the application
    platform::rtmp::ConnectDecision onConnect(platform::rtmp::ServerClient& client,
                                              const platform::amf::Value& command,
                                              const QList<platform::amf::Value>& args) override;
    void onConnected(platform::rtmp::ServerClient& client) override;
    void onDisconnect(platform::rtmp::ServerClient& client) override;
    platform::rtmp::CallResult onCall(platform::rtmp::ServerClient& client, const QString& name,
                                      const QList<platform::amf::Value>& args) override;
    platform::rtmp::StreamDecision onPublish(platform::rtmp::ServerClient& client, const QString& name,
                                             const QString& type) override;
    void onUnpublish(platform::rtmp::ServerClient& client, const QString& name) override;
    platform::rtmp::StreamDecision onPlay(platform::rtmp::ServerClient& client, const QString& name,
                                          double start) override;
    QList<platform::amf::Value> bandwidthDone(platform::rtmp::ServerClient& client,
                                              const platform::rtmp::BandwidthFigures& figures,
                                              const QList<platform::amf::Value>& request) override;

private:
    enum class Kind { Room, Playback, Assets };
    struct Session {
        Kind kind = Kind::Room;
        Room* room = nullptr;
        Identity who;
    };
    Session* session(const platform::rtmp::ServerClient& client);
    bool isInUse(const Room* room) const;
    void sweepRooms();
    void dropEmptyRoom();

    struct MadeRoom {
        QString creator; // the address that made it
        qint64 emptySince = -1;
    };

    Options m_options;
    platform::rtmp::Server m_server;
    ServerScript m_script;
    std::map<QString, std::unique_ptr<Room>> m_rooms; // by lower-case name
    int m_nextRoomIndex = 1;
    std::map<QString, MadeRoom> m_made; // rooms made by connects, by lower-case name
    platform::Timer m_sweep;
    QHash<const platform::rtmp::ServerClient*, Session> m_sessions;
    QSet<QString> m_assets;
};

} // namespace standin::media
