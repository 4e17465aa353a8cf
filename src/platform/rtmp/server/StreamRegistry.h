#pragma once

#include "ServerCommands.h"

#include "platform/rtmp/flv/FlvWriter.h"
#include "platform/rtmp/protocol/Message.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace platform::rtmp {

class ServerClient;

// The live streams of a server by name: who publishes each, who plays it, and what a player joining
// late needs first (the metadata of "@setDataFrame", the AVC and AAC sequence headers).
class StreamRegistry {
public:
    struct Player {
        ServerClient* client = nullptr;
        quint32 streamId = 0;
        bool operator==(const Player&) const = default;
    };
    struct Live {
        QString name;
        ServerClient* publisher = nullptr;
        quint32 publisherStream = 0;
        QString type; // live, record, append
        std::optional<server::Data> metadata;
        std::optional<Message> videoConfig;
        std::optional<Message> audioConfig;
        QList<Player> players;
        std::unique_ptr<FlvWriter> recorder;
        quint64 messages = 0;
    };

    // False when the name is already being published.
    bool publish(const QString& name, ServerClient* client, quint32 streamId, const QString& type,
                 std::unique_ptr<FlvWriter> recorder);
    void unpublish(const QString& name, ServerClient* client);
    // Adds a player; it gets the kept metadata and sequence headers at once when a publisher is on.
    void subscribe(const QString& name, ServerClient* client, quint32 streamId);
    void unsubscribe(const QString& name, ServerClient* client, quint32 streamId);
    // Drops everything of a departing client (its publishings end, its players go).
    void removeClient(ServerClient* client);

    // A publisher's audio, video or data message: kept if a late joiner needs it, recorded, relayed.
    void relayMedia(const QString& name, const Message& m);
    void relayData(const QString& name, const server::Data& d, quint32 timestamp);

    const Live* find(const QString& name) const;
    bool isPublished(const QString& name) const;
    QStringList names() const;

private:
    Live& entry(const QString& name);
    void sendPrelude(const Live& live, const Player& p);
    void dropIfUnused(const QString& name);

    QHash<QString, std::shared_ptr<Live>> m_streams;
};

} // namespace platform::rtmp
