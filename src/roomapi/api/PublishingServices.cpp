/*
 * Takes one outgoing RTMP stream through its three states and feeds it audio and video packets
 * from the media publisher. The Connected watcher makes or drops the stream and attaches or
 * detaches the devices, while Publish and Unpublish move between the two connected states. Devices
 * can be set in any state, but reach the publisher only while connected. The remaining code
 * reports device names to the server and holds observable settings.
 */
#include "roomapi/api/PublishingServices.h"

#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/media/MediaDevices.h"
#include "platform/rtmp/NetConnection.h"
#include "platform/rtmp/NetStream.h"
#include "platform/rtmp/protocol/Message.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"

namespace roomapi {

using platform::amf::Value;
using platform::media::Camera;
using platform::media::MediaPacket;
using platform::media::Microphone;

PublishingServices::PublishingServices(HalvexAPI& api)
    : m_api(api), m_publisher(std::make_unique<platform::media::MediaPublisher>()) {
    connect(m_publisher.get(), &platform::media::MediaPublisher::packetReady, this,
            [this](MediaPacket::Kind kind, const QByteArray& body, quint32 timestamp) {
                platform::guarded("PublishingServices packet", [&] {
                    // Checked for each packet, so one that arrives after the stream was dropped or
                    // the publication ended is discarded.
                    if (!m_stream || !IsPublishing())
                        return;
                    if (kind == MediaPacket::Video)
                        m_stream->appendVideo(timestamp, body);
                    else
                        m_stream->appendAudio(timestamp, body);
                });
            });
    m_watchers.add(platform::ChainWatcher::bindSetter(
        &api, QStringLiteral("Connected"), [this](const QVariant& v) { onConnectedChanged(v.toBool()); }));
    // Follows whichever row Me is; a row Me has left no longer sets the gain.
    m_watchers.add(platform::ChainWatcher::bindSetter(&api, QStringLiteral("Room.Me.Volume"),
                                                      [this](const QVariant& v) { applyVolume(v); }));
}

PublishingServices::~PublishingServices() {
    // The watchers go first, so that a change of connection or volume cannot call into this object
    // during teardown. The devices are detached because they are shared and may outlive the
    // publisher.
    m_watchers.clear();
    m_publisher->stop();
    m_publisher->attachCamera(nullptr);
    m_publisher->attachMicrophone(nullptr);
}

// ---- devices ----------------------------------------------------------------------------------

void PublishingServices::setMic(std::shared_ptr<Microphone> mic) {
    Microphone* old = m_mic.get();
    m_mic = std::move(mic);
    // Runs even when the same microphone is written again, so a rewrite applies settings changed
    // since the last one, without announcing a change of Mic.
    if (m_mic) {
        m_mic->setRate(m_micRate);
        m_mic->setSilenceLevel(m_micSilenceLevel, m_micSilenceTimeout);
    }
    // While not connected the device is only held; onConnectedChanged attaches it when the
    // connection comes up.
    if (m_state != NOT_CONNECTED)
        m_publisher->attachMicrophone(m_mic);
    if (old != m_mic.get()) {
        emit MicChanged();
        notifyPropertyChange(this, "Mic", toVariant(static_cast<QObject*>(old)),
                             toVariant(static_cast<QObject*>(m_mic.get())));
    }
}

void PublishingServices::setCam(std::shared_ptr<Camera> cam) {
    Camera* old = m_cam.get();
    m_cam = std::move(cam);
    if (m_state != NOT_CONNECTED)
        m_publisher->attachCamera(m_cam);
    if (old != m_cam.get()) {
        emit CamChanged();
        notifyPropertyChange(this, "Cam", toVariant(static_cast<QObject*>(old)),
                             toVariant(static_cast<QObject*>(m_cam.get())));
    }
}

void PublishingServices::setMic(Microphone* mic) {
    // The empty deleter means the shared pointer never destroys the device, so the caller must
    // keep it alive for as long as it is set here. Null becomes an empty pointer, which takes the
    // current microphone off the publisher while connected.
    setMic(mic ? std::shared_ptr<Microphone>(mic, [](Microphone*) {}) : nullptr);
}

void PublishingServices::setCam(Camera* cam) {
    setCam(cam ? std::shared_ptr<Camera>(cam, [](Camera*) {}) : nullptr);
}

void PublishingServices::applyVolume(const QVariant& volume) {
    if (m_mic && volume.isValid())
        m_mic->setGain(volume.toDouble());
}

// ---- the connection and the published stream --------------------------------------------------

void PublishingServices::onConnectedChanged(bool connected) {
    if (connected) {
        // The stream is made before the state changes, so observers of StateChanged can already
        // find it. The devices must be attached after this call, because makeStream begins with
        // dropStream, which detaches both.
        makeStream();
        setState(NOT_PUBLISHING);
        m_publisher->attachMicrophone(m_mic);
        m_publisher->attachCamera(m_cam);
    } else {
        // Dropped before the state changes, so observers told of the lost connection already find
        // stream() null.
        dropStream();
        setState(NOT_CONNECTED);
    }
}

void PublishingServices::makeStream() {
    // Dropping first keeps at most one stream and leaves m_stream null if the check below returns
    // early. The state can still become "Not Publishing" without a stream; Publish then tries
    // again to make one.
    dropStream();
    platform::rtmp::NetConnection* connection = m_api.NetConn();
    if (!connection || !connection->isServerConnection())
        return;
    m_stream = new platform::rtmp::NetStream(connection, this);
}

void PublishingServices::dropStream() {
    // The connection is gone or going: stop the media, let the stream go without a word to the server.
    m_publisher->stop();
    m_publisher->attachMicrophone(nullptr);
    m_publisher->attachCamera(nullptr);
    if (m_stream) {
        m_stream->setParent(nullptr);
        // Deletion waits for the event loop, so a drop that happens inside one of the stream's own
        // callbacks does not destroy it in mid-call.
        m_stream->deleteLater();
    }
    m_stream = nullptr;
}

bool PublishingServices::streamUsable() const {
    // The QPointer turns null by itself if the stream is deleted elsewhere, so the first test
    // covers that case too.
    return m_stream && m_stream->state() != platform::rtmp::NetStream::State::Closed;
}

void PublishingServices::Publish() {
    qCDebug(lcRoomApi) << "PublishingServices.Publish()" << m_state;
    // A repeated "Publish" while already publishing, or one without a connection, is ignored, so
    // the stream is not published twice.
    if (m_state != NOT_PUBLISHING)
        return;
    const SpeakersQueue* queue = m_api.Room()->DefaultSpeakersQueue();
    const FMSStream* source = queue ? queue->FMSStream() : nullptr;
    // Without a default queue or its stream there is no name to publish under; the state stays
    // "Not Publishing", so a later command can succeed.
    if (!source)
        return;
    if (!streamUsable())
        makeStream();
    if (!m_stream)
        return;
    // Attached again because makeStream may just have detached both devices through dropStream.
    m_publisher->attachMicrophone(m_mic);
    m_publisher->attachCamera(m_cam);
    m_stream->publish(source->Name(), PUBLISH_MODE);
    m_publisher->start();
    // Set last: the packet handler drops whatever the publisher emits before this point, and
    // observers see "Publishing" only once the publish request has been made.
    setState(PUBLISHING);
}

void PublishingServices::Unpublish() {
    qCDebug(lcRoomApi) << "PublishingServices.Unpublish()" << m_state;
    if (m_state != PUBLISHING)
        return;
    endPublication();
    setState(NOT_PUBLISHING);
}

void PublishingServices::endPublication() {
    // The media stops before the stream is told to unpublish. The state is still "Publishing"
    // here, so a packet emitted directly by stop can still go out ahead of the unpublish.
    m_publisher->stop();
    if (!m_stream)
        return;
    // The stream stays ours: the server ends the publication and the next publish goes out on the
    // same stream.
    m_stream->unpublish();
}

bool PublishingServices::SendMetaData(const Value& info) {
    // An ECMA array, AMF's associative array, is accepted as well as a plain object.
    if (!m_stream || m_state != PUBLISHING || !(info.isObject() || info.isEcmaArray()))
        return false;
    m_stream->send(QStringLiteral("onVideoInfo"), {info});
    return true;
}

void PublishingServices::setState(const QString& state) {
    // IsPublishing is computed from m_state and shares its signal, so the state must be written
    // only here for bindings on either property to refresh.
    writeProperty(this, m_state, state, "State", &PublishingServices::StateChanged);
}

// ---- device lists -----------------------------------------------------------------------------

platform::media::MediaDevices& PublishingServices::devices() {
    // Made on first use, so with both listers set this class never creates the platform's device
    // list.
    if (!m_devices)
        m_devices = std::make_unique<platform::media::MediaDevices>();
    return *m_devices;
}

QList<Value> PublishingServices::deviceEntries(const DeviceNames& names, const QString& attached) const {
    // The attached device wins over the default. With names A and B and default A, an attached B
    // marks only B, and nothing attached marks A. An attached name missing from the list marks
    // none, and devices sharing the selected name are all marked.
    const QString selected = attached.isEmpty() ? names.defaultName : attached;
    QList<Value> out;
    for (const QString& name : names.names)
        out.append(Value::object({{QStringLiteral("Name"), name},
                                  {QStringLiteral("Selected"), !selected.isEmpty() && name == selected}}));
    return out;
}

void PublishingServices::SendMicAndCamList() {
    qCDebug(lcRoomApi) << "PublishingServices.SendMicAndCamList()";
    const DeviceNames mics =
        m_micLister ? m_micLister()
                    : DeviceNames{devices().microphoneNames(), devices().defaultMicrophoneName()};
    const DeviceNames cams =
        m_camLister ? m_camLister() : DeviceNames{devices().cameraNames(), devices().defaultCameraName()};
    auto entries = [this](const DeviceNames& names, const QString& attached) {
        QList<OutgoingAPI::DeviceEntry> out;
        for (const Value& v : deviceEntries(names, attached))
            out.append({v[QStringLiteral("Name")].toString(), v[QStringLiteral("Selected")].toBool()});
        return out;
    };
    // Read once, so both lists go out under the same member ID.
    const int member = m_api.RoomMemberID();
    // With no microphone set the empty name makes deviceEntries fall back to the default device;
    // the camera list works the same way.
    m_api.OutAPI()->UpdateMicList(member, entries(mics, m_mic ? m_mic->name() : QString()));
    m_api.OutAPI()->UpdateCamList(member, entries(cams, m_cam ? m_cam->name() : QString()));
}

// ---- settings ---------------------------------------------------------------------------------

void PublishingServices::setMicRate(int kHz) {
    writeProperty(this, m_micRate, kHz, "MicRate", &PublishingServices::MicRateChanged);
}
void PublishingServices::setMicSilenceLevel(double level) {
    writeProperty(this, m_micSilenceLevel, level, "MicSilenceLevel",
                  &PublishingServices::MicSilenceLevelChanged);
}
void PublishingServices::setMicSilenceTimeout(int ms) {
    writeProperty(this, m_micSilenceTimeout, ms, "MicSilenceTimeout",
                  &PublishingServices::MicSilenceTimeoutChanged);
}
void PublishingServices::setVideoFPS(int fps) {
    writeProperty(this, m_videoFPS, fps, "VideoFPS", &PublishingServices::VideoFPSChanged);
}
void PublishingServices::setVideoBandwidth(int bandwidth) {
    writeProperty(this, m_videoBandwidth, bandwidth, "VideoBandwidth",
                  &PublishingServices::VideoBandwidthChanged);
}
void PublishingServices::setVideoQuality(int quality) {
    writeProperty(this, m_videoQuality, quality, "VideoQuality", &PublishingServices::VideoQualityChanged);
}
void PublishingServices::setVideoWidth(int width) {
    writeProperty(this, m_videoWidth, width, "VideoWidth", &PublishingServices::VideoWidthChanged);
}
void PublishingServices::setVideoHeight(int height) {
    writeProperty(this, m_videoHeight, height, "VideoHeight", &PublishingServices::VideoHeightChanged);
}
void PublishingServices::setVideoFavorArea(bool favor) {
    writeProperty(this, m_videoFavorArea, favor, "VideoFavorArea",
                  &PublishingServices::VideoFavorAreaChanged);
}
void PublishingServices::setCameraAspectRatio(double ratio) {
    // Unlike its neighbours this name starts in lower case, to match its Q_PROPERTY.
    writeProperty(this, m_cameraAspectRatio, ratio, "cameraAspectRatio",
                  &PublishingServices::cameraAspectRatioChanged);
}

} // namespace roomapi
