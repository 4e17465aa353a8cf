#pragma once

// NetStream.h needs the connection's definition for its inline accessor.
#include "platform/media/MediaPlayer.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "roomapi/datamodel/PlayedStream.h"

#include <QPointer>
#include <memory>

namespace roomapi {

// A speakers queue's played stream: an RTMP stream on the room connection, whose receiving the
// queue switches, with the receiver of its data messages and the player that decodes its audio
// and video. The speaker stage shows the player's video surface (and may give the stream a
// receiver of its own).
class QueueNetStream : public PlayedStream {
    Q_OBJECT
    Q_PROPERTY(platform::media::MediaPlayer* player READ player CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
public:
    // Takes ownership of both; `receiver` becomes the stream's client.
    QueueNetStream(platform::rtmp::NetStream* stream, std::unique_ptr<platform::rtmp::ClientObject> receiver);
    ~QueueNetStream() override;

    void receiveAudio(bool on) override;
    void receiveVideo(bool on) override;

    platform::rtmp::NetStream* netStream() const { return m_stream; }
    platform::rtmp::ClientObject* receiver() const { return m_receiver.get(); }
    platform::media::MediaPlayer* player() const { return m_player.get(); }
    QString name() const { return m_stream ? m_stream->name() : QString(); }
    void close();

private:
    QPointer<platform::rtmp::NetStream> m_stream;
    std::unique_ptr<platform::rtmp::ClientObject> m_receiver;
    std::unique_ptr<platform::media::MediaPlayer> m_player;
};

} // namespace roomapi
