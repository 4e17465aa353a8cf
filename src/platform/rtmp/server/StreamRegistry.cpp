/*
 * Passes media and data from the one publisher of a name to its players. publish() and subscribe()
 * may come in either order, since both make the entry on demand, and dropIfUnused() removes it
 * once it has neither publisher nor players. relayMedia() and relayData() record and forward
 * messages, and keep the latest configuration and metadata, which sendPrelude() gives to players
 * joining later. The sending loops run over copied player lists, as a delivery can disconnect a
 * client and change the original.
 */
#include "StreamRegistry.h"

#include "ServerClient.h"

#include "platform/rtmp/flv/FlvTag.h"

namespace platform::rtmp {

namespace {
quint32 mediaCsid(quint8 type) {
    return type == quint8(MessageType::Audio)   ? csid::Audio
           : type == quint8(MessageType::Video) ? csid::Video
                                                : csid::Stream;
}
bool isSequenceHeader(const Message& m) {
    FlvTag t{m.type, m.timestamp, m.payload};
    return t.isSequenceHeader();
}
} // namespace

StreamRegistry::Live& StreamRegistry::entry(const QString& name) {
    auto& slot = m_streams[name];
    if (!slot) {
        slot = std::make_shared<Live>();
        slot->name = name;
    }
    return *slot;
}

const StreamRegistry::Live* StreamRegistry::find(const QString& name) const {
    auto it = m_streams.find(name);
    return it == m_streams.end() ? nullptr : it.value().get();
}

bool StreamRegistry::isPublished(const QString& name) const {
    const Live* live = find(name);
    return live && live->publisher;
}

QStringList StreamRegistry::names() const {
    return m_streams.keys();
}

void StreamRegistry::dropIfUnused(const QString& name) {
    auto it = m_streams.find(name);
    if (it != m_streams.end() && !it.value()->publisher && it.value()->players.isEmpty())
        m_streams.erase(it);
}

bool StreamRegistry::publish(const QString& name, ServerClient* client, quint32 streamId, const QString& type,
                             std::unique_ptr<FlvWriter> recorder) {
    Live& live = entry(name);
    // Checked before anything is written, so a refused attempt leaves the running publishing and
    // its recorder untouched.
    if (live.publisher)
        return false;
    live.publisher = client;
    live.publisherStream = streamId;
    live.type = type;
    live.recorder = std::move(recorder);
    // A new publishing brings its own metadata and codec configuration.
    live.metadata.reset();
    live.videoConfig.reset();
    live.audioConfig.reset();
    const auto players = live.players;
    for (const Player& p : players) {
        // Players who stayed from an earlier publishing must start at a key frame of the new one,
        // as its other frames can't be decoded without it.
        if (ServerClient::Stream* s = p.client->stream(p.streamId))
            s->waitingKeyFrame = true;
        p.client->sendStreamStatus(p.streamId, "status", "NetStream.Play.PublishNotify",
                                   name + QStringLiteral(" is now published."), name);
    }
    return true;
}

void StreamRegistry::unpublish(const QString& name, ServerClient* client) {
    auto it = m_streams.find(name);
    // Only the current publisher can end the publishing, so a late call from an earlier one
    // doesn't cut off its successor.
    if (it == m_streams.end() || it.value()->publisher != client)
        return;
    auto live = it.value();
    // Cleared before the players are told, so the name is already free while the notices go out.
    live->publisher = nullptr;
    live->publisherStream = 0;
    live->recorder.reset();
    live->metadata.reset();
    live->videoConfig.reset();
    live->audioConfig.reset();
    const auto players = live->players;
    for (const Player& p : players) {
        p.client->sendUserControl(UserControlEvent::streamEof(p.streamId));
        p.client->sendStreamStatus(p.streamId, "status", "NetStream.Play.UnpublishNotify",
                                   name + QStringLiteral(" is now unpublished."), name);
    }
    dropIfUnused(name);
}

void StreamRegistry::sendPrelude(const Live& live, const Player& p) {
    if (live.metadata)
        p.client->sendData(p.streamId, *live.metadata);
    for (const auto* config : {&live.videoConfig, &live.audioConfig}) {
        if (!*config)
            continue;
        Message m = **config;
        m.streamId = p.streamId;
        m.csid = mediaCsid(m.type);
        // Not droppable: without the sequence headers a decoder can't use the frames that follow.
        p.client->deliver(m, false);
    }
}

void StreamRegistry::subscribe(const QString& name, ServerClient* client, quint32 streamId) {
    Live& live = entry(name);
    const Player p{client, streamId};
    // A repeated subscribe adds no second entry, which would send every frame twice, but it does
    // get the prelude again.
    if (!live.players.contains(p))
        live.players.append(p);
    if (live.publisher)
        sendPrelude(live, p);
}

void StreamRegistry::unsubscribe(const QString& name, ServerClient* client, quint32 streamId) {
    auto it = m_streams.find(name);
    if (it == m_streams.end())
        return;
    it.value()->players.removeAll(Player{client, streamId});
    dropIfUnused(name);
}

void StreamRegistry::removeClient(ServerClient* client) {
    // Walks a copy of the names, since unpublish() and dropIfUnused() erase entries on the way.
    const auto names = m_streams.keys();
    for (const QString& name : names) {
        auto it = m_streams.find(name);
        if (it == m_streams.end())
            continue;
        auto live = it.value();
        // The client's players go first, so it isn't sent the unpublish notice of its own stream.
        live->players.removeIf([client](const Player& p) { return p.client == client; });
        if (live->publisher == client)
            unpublish(name, client);
        else
            dropIfUnused(name);
    }
}

void StreamRegistry::relayMedia(const QString& name, const Message& m) {
    auto it = m_streams.find(name);
    if (it == m_streams.end())
        return;
    auto live = it.value(); // a player's disconnect during delivery must not free it
    ++live->messages;
    if (isSequenceHeader(m)) {
        (m.is(MessageType::Video) ? live->videoConfig : live->audioConfig) = m;
    }
    if (live->recorder)
        live->recorder->write(FlvTag{m.type, m.timestamp, m.payload});
    const bool video = m.is(MessageType::Video);
    const bool config = isSequenceHeader(m);
    // The top four bits of the first byte hold the FLV frame type, 1 being a key frame: 0x17 gives
    // 1, 0x27 gives 2.
    const bool key = video && !m.payload.isEmpty() && (quint8(m.payload[0]) >> 4) == 1;
    const auto players = live->players;
    for (const Player& p : players) {
        ServerClient::Stream* s = p.client->stream(p.streamId);
        if (!s)
            continue;
        if (video ? !s->receiveVideo : !s->receiveAudio)
            continue;
        // A sequence header passes even while the player waits, and doesn't end the wait; only a
        // key frame does.
        if (video && !config && s->waitingKeyFrame) {
            if (!key)
                continue;
            s->waitingKeyFrame = false;
        }
        Message out = m;
        out.streamId = p.streamId;
        out.csid = mediaCsid(m.type);
        // Later frames build on a dropped video frame, so this player gets no more of them until
        // the next key frame. A dropped audio message has no such effect.
        if (!p.client->deliver(out, !config) && video)
            s->waitingKeyFrame = true;
    }
}

void StreamRegistry::relayData(const QString& name, const server::Data& d, quint32 timestamp) {
    auto it = m_streams.find(name);
    if (it == m_streams.end())
        return;
    auto live = it.value();
    server::Data out = d;
    if (d.handler == QLatin1String("@setDataFrame")) {
        // Kept without the marker, as players expect "onMetaData".
        if (d.args.isEmpty())
            return;
        // The first argument is the real handler: "@setDataFrame" with "onMetaData" and an object
        // becomes "onMetaData" with that object.
        out.handler = d.args[0].toString();
        out.args = d.args.mid(1);
        live->metadata = out;
    } else if (d.handler == QLatin1String("@clearDataFrame")) {
        live->metadata.reset();
        return;
    }
    if (live->recorder) {
        // Encoded as AMF0 whatever the players use, since FLV script tags hold AMF0.
        const Message m = server::encodeData(out, false, 0, csid::Stream, timestamp);
        live->recorder->write(FlvTag{FlvTag::Script, timestamp, m.payload});
    }
    const auto players = live->players;
    for (const Player& p : players)
        p.client->sendData(p.streamId, out, timestamp);
}

} // namespace platform::rtmp
