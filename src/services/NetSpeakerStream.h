#pragma once

#include "platform/rtmp/NetStream.h"
#include "services/SpeakerStream.h"

#include <QPointer>
#include <memory>

namespace platform::media {
class MediaPublisher;
}

namespace services {

// A SpeakerStream over the media client: a NetStream on the connection and, for publishing, the
// media publisher that encodes the attached microphone and camera into it.
class NetSpeakerStream : public SpeakerStream {
    Q_OBJECT
public:
    // Throws when the connection is not connected to a server.
    NetSpeakerStream(platform::rtmp::NetConnection* connection, bool publishing, QObject* parent = nullptr);
    ~NetSpeakerStream() override;

    void setClient(platform::rtmp::ClientObject* client) override;
    void play(const QString& name, double start) override;
    void publish(const QString& name, const QString& type) override;
    void receiveAudio(bool on) override;
    void receiveVideo(bool on) override;
    void attachAudio(std::shared_ptr<platform::media::Microphone> microphone) override;
    void attachCamera(std::shared_ptr<platform::media::Camera> camera) override;
    void close() override;
    void release() override;
    double currentFPS() const override;
    platform::rtmp::NetStream* netStream() const override { return m_stream; }

private:
    QPointer<platform::rtmp::NetStream> m_stream;
    std::unique_ptr<platform::media::MediaPublisher> m_publisher;
};

} // namespace services
