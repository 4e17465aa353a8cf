/*
 * Joins an RTMP stream to the player that decodes it: each media message becomes a packet pushed
 * to the player, while the receiver serves as the stream's client. The stream may be null or
 * disappear; the player still follows the receive switches and is reset by close.
 */
#include "roomapi/api/QueueNetStream.h"

namespace roomapi {

QueueNetStream::QueueNetStream(platform::rtmp::NetStream* stream,
                               std::unique_ptr<platform::rtmp::ClientObject> receiver)
    : m_stream(stream), m_receiver(std::move(receiver)),
      m_player(std::make_unique<platform::media::MediaPlayer>()) {
    if (stream) {
        stream->setParent(this);
        stream->setClient(m_receiver.get());
        // The callback holds a bare player pointer, so the destructor must clear it: members are
        // freed before QObject deletes the child stream.
        stream->onMedia = [player = m_player.get()](const platform::rtmp::MediaMessage& m) {
            player->push({m.kind == platform::rtmp::MediaMessage::Video ? platform::media::MediaPacket::Video
                                                                        : platform::media::MediaPacket::Audio,
                          m.timestamp, m.body});
        };
    }
}

QueueNetStream::~QueueNetStream() {
    // The stream goes with this object; its messages must not reach the receiver or the player
    // meanwhile.
    if (m_stream) {
        m_stream->onMedia = {};
        // A client set by someone else since construction is left in place.
        if (m_stream->client() == m_receiver.get())
            m_stream->setClient(nullptr);
    }
}

void QueueNetStream::receiveAudio(bool on) {
    if (m_stream)
        m_stream->receiveAudio(on);
    m_player->setReceiveAudio(on);
}

void QueueNetStream::receiveVideo(bool on) {
    if (m_stream)
        m_stream->receiveVideo(on);
    m_player->setReceiveVideo(on);
}

void QueueNetStream::close() {
    if (m_stream) {
        m_stream->onMedia = {};
        m_stream->close();
    }
    m_player->reset();
}

} // namespace roomapi
