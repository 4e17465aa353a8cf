/*
 * Joins a network stream with an optional media publisher behind the SpeakerStream interface. When
 * publishing, the publisher's packets go into the stream by kind, video or audio; a playing
 * instance has no publisher, and its attach calls do nothing. Status events of the stream are
 * dispatched again from this object. Calls on the stream are skipped once it is gone, which makes
 * them harmless after release().
 */
#include "services/NetSpeakerStream.h"

#include "platform/media/MediaPublisher.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/NetStream.h"

namespace services {

using platform::rtmp::NetStatusEvent;
using platform::rtmp::NetStream;

NetSpeakerStream::NetSpeakerStream(platform::rtmp::NetConnection* connection, bool publishing,
                                   QObject* parent)
    : SpeakerStream(parent), m_stream(new NetStream(connection, this)) {
    // The key carries this object, which is what lets release() remove the listener with
    // removeListenersOf(this).
    m_stream->addEventListener(NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "status"},
                               [this](platform::Event& e) {
                                   // A new event is built from the info alone, so this object's
                                   // listeners get an event of their own and not the one the
                                   // stream is still dispatching.
                                   NetStatusEvent copy(static_cast<NetStatusEvent&>(e).info);
                                   dispatchEvent(copy);
                               });
    if (!publishing)
        return;
    m_publisher = std::make_unique<platform::media::MediaPublisher>();
    connect(m_publisher.get(), &platform::media::MediaPublisher::packetReady, this,
            [this](platform::media::MediaPacket::Kind kind, const QByteArray& body, quint32 timestamp) {
                // m_stream becomes null on release() or when the stream is destroyed; a packet
                // that arrives after that is dropped.
                if (!m_stream)
                    return;
                if (kind == platform::media::MediaPacket::Video)
                    m_stream->appendVideo(timestamp, body);
                else
                    m_stream->appendAudio(timestamp, body);
            });
}

NetSpeakerStream::~NetSpeakerStream() {
    release();
}

void NetSpeakerStream::setClient(platform::rtmp::ClientObject* client) {
    if (m_stream)
        m_stream->setClient(client);
}

void NetSpeakerStream::play(const QString& name, double start) {
    if (m_stream)
        m_stream->play(name, start);
}

void NetSpeakerStream::publish(const QString& name, const QString& type) {
    if (!m_stream)
        return;
    // The stream is told to publish before the publisher starts, so that no packet is produced
    // ahead of the publish request.
    m_stream->publish(name, type);
    if (m_publisher)
        m_publisher->start();
}

void NetSpeakerStream::receiveAudio(bool on) {
    if (m_stream)
        m_stream->receiveAudio(on);
}

void NetSpeakerStream::receiveVideo(bool on) {
    if (m_stream)
        m_stream->receiveVideo(on);
}

void NetSpeakerStream::attachAudio(std::shared_ptr<platform::media::Microphone> microphone) {
    if (m_publisher)
        m_publisher->attachMicrophone(std::move(microphone));
}

void NetSpeakerStream::attachCamera(std::shared_ptr<platform::media::Camera> camera) {
    if (m_publisher)
        m_publisher->attachCamera(std::move(camera));
}

// Stops the media before unpublishing, but keeps the stream and publisher objects; release() is
// what gives up the stream.
void NetSpeakerStream::close() {
    if (m_publisher)
        m_publisher->stop();
    if (m_stream)
        m_stream->unpublish();
}

// Can run twice, once by a caller and again from the destructor: the second run finds m_stream
// null and only repeats the publisher's part.
void NetSpeakerStream::release() {
    if (m_publisher) {
        m_publisher->stop();
        m_publisher->attachCamera(nullptr);
        m_publisher->attachMicrophone(nullptr);
    }
    if (m_stream) {
        // Listeners and client go before close(), so that nothing the closing raises comes back to
        // this object.
        m_stream->removeListenersOf(this);
        m_stream->setClient(nullptr);
        m_stream->close();
        // Deletion is deferred because release() may be called from a handler of the stream's own
        // event. The pointer is cleared by hand, since it would stay set until the event loop
        // deletes the stream.
        m_stream->deleteLater();
        m_stream = nullptr;
    }
}

double NetSpeakerStream::currentFPS() const {
    return m_stream ? m_stream->currentFPS() : 0;
}

} // namespace services
