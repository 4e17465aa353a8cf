#pragma once

// NetStream.h needs the connection's definition for its inline accessor.
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "roomapi/datamodel/PlayedStream.h"

#include <QPointer>
#include <memory>

namespace roomapi {

// A speakers queue's played stream: an RTMP stream on the room connection, whose receiving the
// queue switches, with the receiver of its data messages. The speaker stage takes the stream
// itself to show it (and may give it a receiver of its own).
class QueueNetStream : public PlayedStream {
    Q_OBJECT
public:
    // Takes ownership of both; `receiver` becomes the stream's client.
    QueueNetStream(platform::rtmp::NetStream* stream, std::unique_ptr<platform::rtmp::ClientObject> receiver);
    ~QueueNetStream() override;

    void receiveAudio(bool on) override;
    void receiveVideo(bool on) override;

    platform::rtmp::NetStream* netStream() const { return m_stream; }
    platform::rtmp::ClientObject* receiver() const { return m_receiver.get(); }
    void close();

private:
    QPointer<platform::rtmp::NetStream> m_stream;
    std::unique_ptr<platform::rtmp::ClientObject> m_receiver;
};

} // namespace roomapi
