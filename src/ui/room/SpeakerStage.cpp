/*
 * Runs the speaker area: it shows a placeholder, the user's own camera preview or the current
 * speaker's stream, with name, time left and camera switch. componentStart() watches the queue,
 * the publishing state and the device's orientation; setSpeakersQueue() then binds the stream,
 * camera, speaker and times of that queue. The controller's "broadcasting" property, set in
 * onSpeaker(), decides between preview and stream and, together with the publishing state, whether
 * stream descriptions are sent. layoutPreview() must have run once before there is a description
 * to send.
 */
#include "ui/room/SpeakerStage.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/core/Logging.h"
#include "platform/media/Camera.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/api/OutgoingAPI.h"
#include "roomapi/api/PublishingServices.h"
#include "roomapi/api/QueueNetStream.h"
#include "roomapi/datamodel/Entities.h"
#include "services/IMicCamServices.h"
#include "services/ISession.h"
#include "ui/room/RoomText.h"

#include <QVideoSink>
#include <algorithm>

namespace ui::room {

using foundation::util::PlatformUtils;
using platform::ChainWatcher;

SpeakerStage::SpeakerStage(QObject* parent)
    : QObject(parent), m_streamSizing(std::make_unique<NetStreamSizeInfo>(0, 0, false, -1, false)) {
    m_metaDataTimer.onTimeout([this] { sendMetaData(); });
    // The sizing object reports a new picture size through this signal, which lays the stream out
    // again without a change of the area.
    connect(m_streamSizing.get(), &NetStreamSizeInfo::changed, this, &SpeakerStage::layoutStream);
}

SpeakerStage::~SpeakerStage() {
    // The stream may still have m_streamSizing as its client, and that object dies with this
    // stage.
    detachStream();
    if (m_previewing && m_previewSink)
        m_previewing->removePreview(m_previewSink);
}

QObject* SpeakerStage::previewSink() const {
    return m_previewSink;
}

void SpeakerStage::setPreviewSink(QObject* sink) {
    auto* videoSink = qobject_cast<QVideoSink*>(sink);
    if (videoSink == m_previewSink)
        return;
    // The camera must drop the old sink while m_previewSink still names it.
    if (m_previewing && m_previewSink)
        m_previewing->removePreview(m_previewSink);
    // With no camera noted as previewing, updatePreviewAttachment() sees a difference and attaches
    // the new sink, even to the same camera.
    m_previewing = nullptr;
    m_previewSink = videoSink;
    updatePreviewAttachment();
    emit previewSinkChanged();
}

void SpeakerStage::updatePreviewAttachment() {
    auto* camera = qobject_cast<platform::media::Camera*>(m_camera.data());
    // The camera feeds the sink only in the Preview view; in any other view the wanted camera is
    // null and the attached one is released.
    platform::media::Camera* wanted = m_view == View::Preview && m_previewSink ? camera : nullptr;
    if (wanted == m_previewing)
        return;
    if (m_previewing && m_previewSink)
        m_previewing->removePreview(m_previewSink);
    m_previewing = wanted;
    if (wanted)
        wanted->addPreview(m_previewSink);
}

void SpeakerStage::setStreamArea(QSizeF area) {
    if (area == m_streamArea)
        return;
    m_streamArea = area;
    emit streamAreaChanged();
    layoutStream();
}

// Fits the picture to the width first and then, if needed, to the height. In an area of 800 by
// 300, a first result 600 high leads to a second pass with 800 * 300 / 600 = 400.
void SpeakerStage::layoutStream() {
    const double width = m_streamArea.width();
    const double height = m_streamArea.height();
    if (!m_streamSizing->isInitialized() || width < 1)
        return;
    m_streamSizing->calculate(int(width));
    // A picture taller than the area: the width that makes it as tall as the area.
    if (height > 0 && m_streamSizing->targetParentHeight() > height)
        m_streamSizing->calculate(int(width * height / m_streamSizing->targetParentHeight()));
}

QObject* SpeakerStage::videoSink() const {
    return m_sink;
}

void SpeakerStage::setVideoSink(QObject* sink) {
    auto* videoSink = qobject_cast<QVideoSink*>(sink);
    if (videoSink == m_sink)
        return;
    m_sink = videoSink;
    // A stream that is already attached moves to the new sink at once; otherwise attachStream()
    // passes the sink on later.
    if (m_attached)
        m_attached->player()->setVideoSink(videoSink);
    emit videoSinkChanged();
}

void SpeakerStage::attachStream(QObject* stream) {
    // The previous stream gets its own client back before m_attached is overwritten.
    detachStream();
    m_attached = qobject_cast<roomapi::QueueNetStream*>(stream);
    if (!m_attached)
        return;
    if (m_attached->netStream())
        m_attached->netStream()->setClient(m_streamSizing.get());
    if (m_sink)
        m_attached->player()->setVideoSink(m_sink);
}

void SpeakerStage::detachStream() {
    if (!m_attached)
        return;
    // The client goes back to the receiver only if it is still this stage's sizing object, so a
    // client set by someone else stays.
    if (platform::rtmp::NetStream* ns = m_attached->netStream(); ns && ns->client() == m_streamSizing.get())
        ns->setClient(m_attached->receiver());
    // The same holds for the sink: a player that has since been given another one keeps it.
    if (m_sink && m_attached->player()->videoSink() == m_sink)
        m_attached->player()->setVideoSink(nullptr);
    m_attached = nullptr;
}

// Stores the value before notifying, so a handler that reads the property sees the new one; equal
// values give no signal.
template <class T> void SpeakerStage::write(T& field, const T& value, void (SpeakerStage::*notify)()) {
    if (field == value)
        return;
    field = value;
    emit(this->*notify)();
}

void SpeakerStage::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    m_start.arm(controller, [this] { componentStart(); });
}

void SpeakerStage::componentStart() {
    m_queueWatch = ChainWatcher::bindSetter(
        m_controller, QStringLiteral("session.API.Room.DefaultSpeakersQueue"), [this](const QVariant& v) {
            setSpeakersQueue(qobject_cast<roomapi::SpeakersQueue*>(v.value<QObject*>()));
        });
    m_publishingWatch =
        ChainWatcher::bindSetter(m_controller, QStringLiteral("session.API.PublishingSvcs.State"),
                                 [this](const QVariant& v) { onPublishingState(v.toString()); });
    // A turn of the device lays the preview out again; the first call is the start's own layout.
    m_orientationWatch = ChainWatcher::bindSetter(m_controller, QStringLiteral("isPortrait"),
                                                  [this](const QVariant&) { emit previewLayoutRequested(); });
}

void SpeakerStage::setSpeakersQueue(roomapi::SpeakersQueue* queue) {
    // A repeated queue keeps its bindings. Null always passes, so the view is updated even if
    // there was no queue before.
    if (queue == m_queue && queue)
        return;
    m_bindings.clear();
    m_queue = queue;
    if (!queue) {
        updateView();
        return;
    }
    // The stream is attached before playStreamChanged goes out, so its handlers find the sink and
    // the sizing client already in place.
    m_bindings.add(ChainWatcher::bindSetter(queue, QStringLiteral("PlayStream"), [this](const QVariant& v) {
        attachStream(v.value<QObject*>());
        write(m_playStream, QPointer<QObject>(v.value<QObject*>()), &SpeakerStage::playStreamChanged);
    }));
    m_bindings.add(ChainWatcher::bindSetter(queue, QStringLiteral("HXAPI.PublishingSvcs.Cam"),
                                            [this](const QVariant& v) { onCamera(v.value<QObject*>()); }));
    m_bindings.add(ChainWatcher::bindSetter(
        queue, QStringLiteral("CurrentSpeaker.RoomMember"),
        [this](const QVariant& v) { onSpeaker(qobject_cast<roomapi::RoomMember*>(v.value<QObject*>())); }));
    // Only a trigger: the label reads TimeRemaining from the speaker itself, while the local
    // countdown below is kept in m_secondsLeft.
    m_bindings.add(ChainWatcher::bindSetter(queue, QStringLiteral("CurrentSpeaker.TimeRemaining"),
                                            [this](const QVariant&) { refreshTimeLabel(); }));
    m_bindings.add(ChainWatcher::bindSetter(queue, QStringLiteral("CurrentSpeaker.LocalTimeRemaining"),
                                            [this](const QVariant& v) {
                                                m_secondsLeft = v.toInt();
                                                refreshTimeLabel();
                                            }));
}

// The flag lives on the controller and has no copy here; without a controller it reads as false.
bool SpeakerStage::broadcasting() const {
    return m_controller && m_controller->property("broadcasting").toBool();
}

void SpeakerStage::setBroadcasting(bool on) {
    if (m_controller && broadcasting() != on)
        m_controller->setProperty("broadcasting", on);
}

// Broadcasting is first cleared and then set again only if the new speaker is the user. The view
// and the timer read that flag, so they are updated last.
void SpeakerStage::onSpeaker(roomapi::RoomMember* member) {
    m_streamSizing->reset();
    setBroadcasting(false);
    bool switchVisible = false;
    const roomapi::RoomState* room = currentRoom(m_controller);
    if (member && !member->Name().isEmpty()) {
        write(m_speakerName, member->Name(), &SpeakerStage::speakerNameChanged);
        if (room && member == room->Me()) {
            setBroadcasting(true);
            emit previewLayoutRequested();
            services::ISession* session = currentSession(m_controller);
            // Without a session or its camera services the count is 0, which hides the switch.
            const int cameras =
                session && session->MicCamServices() ? session->MicCamServices()->getCameraCount() : 0;
            // One camera leaves nothing to switch to, so the button needs at least two and a
            // device that is neither desktop nor web.
            switchVisible = cameras > 1 && !PlatformUtils::isDesktopOrWeb();
        }
    } else {
        write(m_speakerName, roomText("currentSpeakerViewTitle"), &SpeakerStage::speakerNameChanged);
    }
    write(m_switchCameraVisible, switchVisible, &SpeakerStage::switchCameraVisibleChanged);
    refreshTimeLabel();
    updateView();
    updateMetaDataTimer();
}

void SpeakerStage::onCamera(QObject* camera) {
    // The camera is stored before the layout request, because layoutPreview() reads its name and
    // sets its capture mode.
    write(m_camera, QPointer<QObject>(camera), &SpeakerStage::cameraChanged);
    emit previewLayoutRequested();
    updateView();
    updatePreviewAttachment();
}

void SpeakerStage::onPublishingState(const QString& state) {
    const bool publishing = state == roomapi::PublishingServices::PUBLISHING;
    m_publishing = publishing;
    updateMetaDataTimer();
}

void SpeakerStage::updateMetaDataTimer() {
    const bool run = m_publishing && broadcasting();
    // An already running timer is left alone, so a repeated update neither restarts the second nor
    // sends an extra description.
    if (run && !m_metaDataTimer.isActive()) {
        // Entering "Publishing" as the speaker: the description goes out at once, then every second.
        m_metaDataTimer.start();
        sendMetaData();
    } else if (!run)
        m_metaDataTimer.stop();
}

void SpeakerStage::sendMetaData() {
    roomapi::HalvexAPI* api = currentAPI(m_controller);
    // m_previewSizing is null until the first layout, and a tick before that sends nothing.
    if (!api || !m_previewSizing || !broadcasting())
        return;
    api->PublishingSvcs()->SendMetaData(m_previewSizing->createMetaDataObject());
}

// A timeRemaining of -1 means no limit, whatever secondsLeft says. Otherwise 75 gives "1:15 left",
// 5 gives "0:05 left", and a negative count shows as "0:00 left". Minutes don't roll over into
// hours: 3600 gives "60:00 left".
QString SpeakerStage::timeLeftText(int secondsLeft, int timeRemaining) {
    if (timeRemaining == -1)
        return QStringLiteral("No limit");
    const int s = std::max(secondsLeft, 0);
    return QStringLiteral("%1:%2 left").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void SpeakerStage::refreshTimeLabel() {
    if (!m_queue)
        return;
    const roomapi::Speaker* speaker = m_queue->CurrentSpeaker();
    write(m_timeText, speaker ? timeLeftText(m_secondsLeft, speaker->TimeRemaining()) : QString(),
          &SpeakerStage::timeTextChanged);
}

// Broadcasting is tested first because the user is then also the queue's current speaker and would
// otherwise get the Stream view.
void SpeakerStage::updateView() {
    View view = View::NoSpeaker;
    if (broadcasting())
        view = View::Preview;
    else if (m_queue && m_queue->CurrentSpeaker())
        view = View::Stream;
    write(m_view, view, &SpeakerStage::viewChanged);
    updatePreviewAttachment();
}

void SpeakerStage::setNextSpeaker(const QString& name) {
    write(m_nextSpeaker, name, &SpeakerStage::nextSpeakerChanged);
}

QString SpeakerStage::nextSpeakerText() const {
    return m_nextSpeaker.isEmpty() ? QString() : QStringLiteral("Next: ") + m_nextSpeaker;
}

// Sizes the preview from the longer parent side, then applies that size to the camera and the
// stream description. On a phone held upright with a parent of 400 by 800 and a stage of 450 by
// 800, the aspect is 0.5625, the long side 800 and the short side 450, so the picture is 450 wide
// and 800 high before it is turned.
QVariantMap SpeakerStage::layoutPreview(double parentWidth, double parentHeight, double stageWidth,
                                        double stageHeight) {
    // One positive side is enough, since only the larger one is used.
    if (parentWidth <= 0 && parentHeight <= 0)
        return {};
    const bool mobile = PlatformUtils::isIOS() || PlatformUtils::isAndroid();
    double aspect = 3.0 / 4.0;
    const auto* camera = qobject_cast<const platform::media::Camera*>(m_camera.data());
    // Shorter over longer side, so turning the device doesn't change the aspect.
    if (mobile && stageWidth > 0 && stageHeight > 0)
        aspect = std::min(stageWidth, stageHeight) / std::max(stageWidth, stageHeight);
    else if (!mobile && camera && camera->name().contains(QLatin1String("HD")))
        aspect = PlatformUtils::isMac() ? 10.0 / 16.0 : 9.0 / 16.0;
    const double longSide = std::max(parentWidth, parentHeight);
    const double shortSide = longSide * aspect;
    services::ISession* session = currentSession(m_controller);
    const bool defaultCamera = session ? session->isDefaultCamera() : true;
    // Desktops have no rotated capture: a window taller than wide still gets the landscape layout.
    const bool portrait = mobile && m_controller && m_controller->property("isPortrait").toBool();
    double w = longSide, h = shortSide, x = 0, y = 0;
    int rotation = 0;
    if (portrait) {
        w = shortSide;
        h = longSide;
        // A turn about the top-left corner moves the picture out of its box, and the offset brings
        // it back: at 90 degrees it lies to the left by the long side, at 270 degrees above by the
        // short side.
        if (PlatformUtils::isIOS() || defaultCamera) {
            rotation = 90;
            x = longSide;
        } else {
            rotation = 270;
            y = shortSide;
        }
    }
    if (auto* cam = qobject_cast<platform::media::Camera*>(m_camera.data())) {
        // The picture is captured (and published) at the size the preview shows it.
        cam->setMode(int(w), int(h), PREVIEW_FPS);
        cam->setQuality(0, PREVIEW_QUALITY);
    }
    // Replaced before sendMetaData() below, which describes whatever m_previewSizing holds.
    m_previewSizing = std::make_unique<NetStreamSizeInfo>(int(w), int(h), portrait,
                                                          PlatformUtils::getPlatformId(), defaultCamera);
    // A new description goes out at once while publishing, not only at the next tick.
    if (m_publishing)
        sendMetaData();
    QVariantMap out{{"width", w}, {"height", h}, {"rotation", rotation}, {"x", x}, {"y", y}};
    out.insert(portrait ? QStringLiteral("parentHeight") : QStringLiteral("parentWidth"), w);
    // Turned or not, the preview covers a box long wide and short high.
    out.insert(QStringLiteral("areaWidth"), longSide);
    out.insert(QStringLiteral("areaHeight"), shortSide);
    // An unchanged layout gives no signal, though the camera mode and the description above have
    // been set again.
    if (out != m_previewLayout) {
        m_previewLayout = out;
        emit previewLayoutChanged();
    }
    return out;
}

void SpeakerStage::exit() {
    // RoomScreenFlow::leave() closes the session right after this call, so a std::exception is
    // logged here and doesn't stop the leaving.
    try {
        roomapi::HalvexAPI* api = currentAPI(m_controller);
        const roomapi::SpeakersQueue* queue = api ? api->Room()->DefaultSpeakersQueue() : nullptr;
        // The exit is sent only for a user who is in the queue and still connected.
        if (queue && queue->InSpeakersQueue() && api->Connected())
            api->OutAPI()->ExitSpeakersQueue(api->RoomMemberID(), queue->ID());
    } catch (const std::exception& e) {
        qCDebug(lcRoom).noquote() << "An error occured closing the session: " + QString::fromUtf8(e.what());
    }
}

void SpeakerStage::switchCamera() {
    if (services::ISession* session = currentSession(m_controller))
        session->switchCamera();
}

} // namespace ui::room
