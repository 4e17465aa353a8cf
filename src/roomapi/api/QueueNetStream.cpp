#include "roomapi/api/QueueNetStream.h"

namespace roomapi {

QueueNetStream::QueueNetStream(platform::rtmp::NetStream* stream,
                               std::unique_ptr<platform::rtmp::ClientObject> receiver)
    : m_stream(stream), m_receiver(std::move(receiver)) {
    if (stream) {
        stream->setParent(this);
        stream->setClient(m_receiver.get());
    }
}

QueueNetStream::~QueueNetStream() {
    // The stream goes with this object; its messages must not reach the receiver meanwhile.
    if (m_stream && m_stream->client() == m_receiver.get())
        m_stream->setClient(nullptr);
}

void QueueNetStream::receiveAudio(bool on) {
    if (m_stream)
        m_stream->receiveAudio(on);
}

void QueueNetStream::receiveVideo(bool on) {
    if (m_stream)
        m_stream->receiveVideo(on);
}

void QueueNetStream::close() {
    if (m_stream)
        m_stream->close();
}

} // namespace roomapi
