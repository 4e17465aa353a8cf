#pragma once

#include "platform/core/Observable.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "platform/rtmp/ClientObject.h"

#include <QObject>
#include <memory>

namespace platform::rtmp {
class NetStream;
}

namespace services {

// One stream of the older speaker service on the older client's connection, played or published.
// Status reports come as "netStatus" events (platform::rtmp::NetStatusEvent).
class SpeakerStream : public QObject, public platform::Observable {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setClient(platform::rtmp::ClientObject* client) = 0;
    // start: -1 live only.
    virtual void play(const QString& name, double start) = 0;
    virtual void publish(const QString& name, const QString& type) = 0;
    virtual void receiveAudio(bool on) = 0;
    virtual void receiveVideo(bool on) = 0;
    // nullptr attaches none.
    virtual void attachAudio(std::shared_ptr<platform::media::Microphone> microphone) = 0;
    virtual void attachCamera(std::shared_ptr<platform::media::Camera> camera) = 0;
    // Ends what the stream does; a published stream reports Unpublish.Success and can publish again.
    virtual void close() = 0;
    // Ends the stream for good.
    virtual void release() = 0;
    // Video frames per second received over the last second.
    virtual double currentFPS() const = 0;
    // The media client's stream underneath, where there is one.
    virtual platform::rtmp::NetStream* netStream() const { return nullptr; }
};

} // namespace services
