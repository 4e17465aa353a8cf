/*
 * Runs a played and a published stream through one state machine. Public calls and stream reports
 * set a wanted state or request a change. RunStateMachine starts the work that leads from the
 * current state towards the wanted one, and ChangeState checks each step against a table, stores
 * it and runs the machine again, so one call can cause several steps. Starting and stopping a
 * publication wait in a passing state for the publish stream's report. Initialize must come before
 * the login, because the login event makes the streams. A separate timer turns the played stream's
 * frame rate into video events.
 */
#include "services/SpeakerServices.h"

#include "foundation/util/Alert.h"
#include "platform/core/Error.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "services/CameraInfo.h"
#include "services/ErrorServices.h"
#include "services/IMicCamServices.h"
#include "services/ISession.h"
#include "services/MicrophoneInfo.h"
#include "services/NetSpeakerStream.h"
#include "services/Settings.h"
#include "services/boundary/IServerAPI.h"
#include "services/boundary/PlayStreamClient.h"
#include "services/events/LoginEvent.h"

namespace services {

using platform::rtmp::NetStatusEvent;
namespace status = platform::rtmp::status;
using events::LoginEvent;

// The factory is called only while a login is handled, so a replacement has to be set before that
// login to have an effect.
SpeakerServices::SpeakerServices(QObject* parent) : QObject(parent) {
    m_factory = [](platform::rtmp::NetConnection* nc, bool publishing) -> std::unique_ptr<SpeakerStream> {
        return std::make_unique<NetSpeakerStream>(nc, publishing);
    };
}

SpeakerServices::~SpeakerServices() {
    _Timer.stop();
    if (_ServerAPI)
        _ServerAPI->removeListenersOf(this);
    // Hands the owned streams to deleteLater and keeps them in QPointers. Those are null once a
    // stream is gone, and deleting null does nothing; Qt also drops the pending deleteLater of an
    // object that is deleted earlier.
    releaseStreams();
    // Nothing of theirs runs now: they can go at once.
    delete m_retiredPlay.data();
    delete m_retiredPublish.data();
}

void SpeakerServices::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        _Session = &session;
        _ServerAPI = session.ServerAPI();
        ErrorServices::EnsureVariableNotNull(_ServerAPI, QStringLiteral("session.ServerAPI"));
        ErrorServices::EnsureVariableNotNull(_ServerAPI, QStringLiteral("session.ServerAPI"));
        _ServerAPI->addEventListener(LoginEvent::LOGIN_SUCCESS, this, &SpeakerServices::OnLoginSuccess);
        _ServerAPI->addEventListener(LoginEvent::CONNECTION_CLOSED, this,
                                     &SpeakerServices::OnConnectionClosed);
    });
}

// Streams -----------------------------------------------------------------------------------------

void SpeakerServices::set_PlayNetStream(SpeakerStream* stream) {
    // A stream from outside is held by plain pointer and stays the caller's. Setting it, or null,
    // deletes the stream made at login; setting that same stream again keeps it.
    ErrorServices::guard([&] {
        if (stream != m_ownedPlayStream.get())
            m_ownedPlayStream.reset();
        writeProperty(this, m_playStream, stream, "_PlayNetStream", &SpeakerServices::_PlayNetStreamChanged);
    });
}

void SpeakerServices::SetPlaybackStream(SpeakerStream* ns) {
    ErrorServices::guard([&] {
        // Replaces the played stream without touching the state machine: neither state changes
        // here, and only the tick watches the new stream. With null the tick keeps running but
        // does nothing until a stream is set.
        set_PlayNetStream(ns);
        if (ns) {
            m_playClient = std::make_unique<boundary::PlayStreamClient>(_Session, ns->netStream());
            ns->setClient(m_playClient.get());
            ns->addEventListener(NetStatusEvent::NET_STATUS, this, &SpeakerServices::OnPlayNetStatus);
        }
        startTick();
    });
}

void SpeakerServices::OnLoginSuccess(LoginEvent& e) {
    ErrorServices::guard([&] {
        // A playback login makes no streams and leaves the wanted state alone; it only starts the
        // tick.
        if (!e.IsPlayback) {
            createPlayStream();
            createPublishStream();
            // On a fresh connection the state is DOING_NOTHING (2), so this run goes through
            // PLAY_STARTING (6) to PLAYING (0) before it returns.
            _DesiredState = PLAYING;
            RunStateMachine();
        }
        startTick();
    });
}

void SpeakerServices::createPlayStream() {
    ErrorServices::EnsureVariableNotNull(_ServerAPI, QStringLiteral("_ServerAPI"));
    std::unique_ptr<SpeakerStream> stream = m_factory(_ServerAPI->nc(), false);
    m_playClient = std::make_unique<boundary::PlayStreamClient>(_Session, stream->netStream());
    stream->setClient(m_playClient.get());
    // Client and listener are in place before play(), so that the first reports of the stream are
    // not missed.
    stream->addEventListener(NetStatusEvent::NET_STATUS, this, &SpeakerServices::OnPlayNetStatus);
    stream->receiveAudio(true);
    stream->receiveVideo(settings().ReceiveWebcam());
    stream->play(STREAM_NAME, -1);
    // The plain pointer is taken before the move, which leaves the local unique_ptr empty.
    // Ownership is settled before the property announces the new stream.
    SpeakerStream* raw = stream.get();
    m_ownedPlayStream = std::move(stream);
    writeProperty(this, m_playStream, raw, "_PlayNetStream", &SpeakerServices::_PlayNetStreamChanged);
}

void SpeakerServices::createPublishStream() {
    // The stream is only prepared here. Nothing is published until the machine reaches
    // DOING_NOTHING with PUBLISHING wanted.
    _PublishNetStream = m_factory(_ServerAPI->nc(), true);
    m_publishClient = std::make_unique<boundary::PlayStreamClient>(_Session, _PublishNetStream->netStream());
    _PublishNetStream->setClient(m_publishClient.get());
    _PublishNetStream->addEventListener(NetStatusEvent::NET_STATUS, this,
                                        &SpeakerServices::OnPublishNetStatus);
    // The selection of the microphone and camera service, applied now and at every change the
    // session's property chain reports (where the session offers one).
    auto* root = dynamic_cast<QObject*>(_Session);
    _HookupMicChangeWatcher = std::make_unique<platform::ChainWatcher>(
        root, QStringList{QStringLiteral("MicCamServices"), QStringLiteral("SelectedMicrophoneInfo")},
        [this](const QVariant& v) { ErrorServices::guard([&] { applyMicrophone(v); }); });
    _HookupCameraChangeWatcher = std::make_unique<platform::ChainWatcher>(
        root, QStringList{QStringLiteral("MicCamServices"), QStringLiteral("SelectedCameraInfo")},
        [this](const QVariant& v) { ErrorServices::guard([&] { applyCamera(v); }); });
}

MicrophoneInfo* SpeakerServices::selectedMicrophone(const QVariant& watched) const {
    // A watched value that holds no MicrophoneInfo does not yet mean "none selected": the session
    // is asked directly, and only its answer can give null.
    if (auto* info = qobject_cast<MicrophoneInfo*>(watched.value<QObject*>()))
        return info;
    IMicCamServices* micCam = _Session ? _Session->MicCamServices() : nullptr;
    return micCam ? micCam->SelectedMicrophoneInfo() : nullptr;
}

CameraInfo* SpeakerServices::selectedCamera(const QVariant& watched) const {
    if (auto* info = qobject_cast<CameraInfo*>(watched.value<QObject*>()))
        return info;
    IMicCamServices* micCam = _Session ? _Session->MicCamServices() : nullptr;
    return micCam ? micCam->SelectedCameraInfo() : nullptr;
}

void SpeakerServices::applyMicrophone(const QVariant& value) {
    if (!_PublishNetStream)
        return;
    MicrophoneInfo* info = selectedMicrophone(value);
    if (!info || !info->device()) {
        _PublishNetStream->attachAudio(nullptr);
        return;
    }
    const Settings& s = settings();
    const auto mic = info->device();
    // Rate and silence level are set on the device before it is attached, so the stream does not
    // start with the old values. They are read from the settings anew at each run.
    mic->setRate(s.MicrophoneRate());
    mic->setSilenceLevel(s.MicrophoneSilenceLevel(), s.MicrophoneSilenceTimeout());
    _PublishNetStream->attachAudio(mic);
}

void SpeakerServices::applyCamera(const QVariant& value) {
    if (!_PublishNetStream)
        return;
    CameraInfo* info = selectedCamera(value);
    if (info && info->device() && settings().SendWebcam()) {
        _PublishNetStream->attachCamera(info->device());
        // ChangeState reads this flag when a publication ends, to decide whether a video broadcast
        // end is due.
        _PublishingCamera = true;
    } else {
        _PublishNetStream->attachCamera(nullptr);
        _PublishingCamera = false;
    }
}

void SpeakerServices::releaseStreams() {
    // The watchers go first, since their callbacks attach devices to the publish stream that is
    // about to be released.
    _HookupMicChangeWatcher.reset();
    _HookupCameraChangeWatcher.reset();
    if (m_playStream) {
        // Listeners are removed before release(), so a report caused by the release cannot move
        // the state machine. The client is detached because the stream can outlive the client
        // object, which is destroyed at the end of this method.
        m_playStream->removeListenersOf(this);
        m_playStream->setClient(nullptr);
        m_playStream->release();
    }
    if (_PublishNetStream) {
        _PublishNetStream->removeListenersOf(this);
        _PublishNetStream->setClient(nullptr);
        _PublishNetStream->release();
    }
    writeProperty(this, m_playStream, static_cast<SpeakerStream*>(nullptr), "_PlayNetStream",
                  &SpeakerServices::_PlayNetStreamChanged);
    // Streams may be inside their own reports: they go from the event loop.
    if (m_ownedPlayStream) {
        // Only a stream made at login is deleted. One set from outside has been released above,
        // but its deletion is left to its owner.
        m_retiredPlay = m_ownedPlayStream.release();
        m_retiredPlay->deleteLater();
    }
    if (_PublishNetStream) {
        m_retiredPublish = _PublishNetStream.release();
        m_retiredPublish->deleteLater();
    }
    m_playClient.reset();
    m_publishClient.reset();
}

void SpeakerServices::OnConnectionClosed(LoginEvent&) {
    ErrorServices::guard([&] {
        _Timer.stop();
        releaseStreams();
        // Both states are written directly: the table has no step from, say, PUBLISHING to
        // DOING_NOTHING, and ChangeState would run the machine on streams that are gone.
        _CurrentState = DOING_NOTHING;
        _DesiredState = DOING_NOTHING;
    });
}

void SpeakerServices::OnPlayNetStatus(NetStatusEvent& e) {
    ErrorServices::guard([&] { ErrorServices::RecordNetStatusEvent(e); });
}

void SpeakerServices::OnPublishNetStatus(NetStatusEvent& e) {
    ErrorServices::guard([&] {
        ErrorServices::RecordNetStatusEvent(e);
        const QString code = e.code();
        if (code == status::PublishStart) {
            // Accepted only from PUBLISH_STARTING. If StopSpeaking came in the meantime, the
            // wanted state is already PLAYING, and the run inside ChangeState closes the
            // publication at once.
            ChangeState(PUBLISHING);
        } else if (code == status::UnpublishSuccess) {
            // An unpublish this service did not ask for ends the speaking turn too.
            if (_CurrentState == PUBLISHING) {
                // The state moves on before StopSpeaking, because in PUBLISHING the machine would
                // call close() on a publication that has already ended. In PUBLISH_STOPPING,
                // StopSpeaking only records PLAYING as wanted, and the change below then leads
                // there.
                ChangeState(PUBLISH_STOPPING);
                StopSpeaking();
            }
            ChangeState(DOING_NOTHING);
        }
    });
}

const Settings& SpeakerServices::settings() const {
    ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("_Session"));
    ErrorServices::EnsureVariableNotNull(_Session->_Settings(), QStringLiteral("_Session._Settings"));
    return *_Session->_Settings();
}

// Operations --------------------------------------------------------------------------------------

void SpeakerServices::StartSpeaking() {
    ErrorServices::guard([&] {
        // From PLAYING the call runs 0, 1, 2, 3 and returns in PUBLISH_STARTING; the stream's
        // report brings 4. In a passing state the wish is only stored and is picked up when that
        // state ends.
        _DesiredState = PUBLISHING;
        RunStateMachine();
    });
}

void SpeakerServices::StopSpeaking() {
    ErrorServices::guard([&] {
        _DesiredState = PLAYING;
        RunStateMachine();
    });
}

void SpeakerServices::ResetStream() {
    ErrorServices::guard([&] {
        // The wanted state is left as it is, so the machine comes back by itself: a publication is
        // started again after its Unpublish.Success, and playing resumes within this call by
        // switching audio and video reception off and on.
        if (_CurrentState == PUBLISHING) {
            publishStreamOrFail().close();
            ChangeState(PUBLISH_STOPPING);
        } else if (_CurrentState == PLAYING) {
            stopReceiving();
            ChangeState(PLAY_STOPPING);
            ChangeState(DOING_NOTHING);
        }
    });
}

bool SpeakerServices::IsSpeaking() const {
    // Speaking lasts until the unpublish is reported, but does not yet include PUBLISH_STARTING.
    return _CurrentState == PUBLISHING || _CurrentState == PUBLISH_STOPPING;
}

// The machine -------------------------------------------------------------------------------------

SpeakerStream& SpeakerServices::playStream() {
    // Throwing here keeps the state right: the machine calls the stream before it changes state,
    // so a missing stream leaves the state unchanged.
    if (!m_playStream)
        throw platform::IllegalOperationError(
            QStringLiteral("SpeakerServices: no played stream before a login"));
    return *m_playStream;
}

SpeakerStream& SpeakerServices::publishStreamOrFail() {
    if (!_PublishNetStream)
        throw platform::IllegalOperationError(
            QStringLiteral("SpeakerServices: no publish stream before a login"));
    return *_PublishNetStream;
}

void SpeakerServices::startReceiving() {
    SpeakerStream& s = playStream();
    s.receiveAudio(true);
    s.receiveVideo(settings().ReceiveWebcam());
}

void SpeakerServices::stopReceiving() {
    SpeakerStream& s = playStream();
    s.receiveAudio(false);
    s.receiveVideo(false);
}

void SpeakerServices::RunStateMachine() {
    if (_DesiredState == _CurrentState)
        return;
    switch (_CurrentState) {
    case PLAYING:
        if (_DesiredState == DOING_NOTHING || _DesiredState == PUBLISHING) {
            stopReceiving();
            ChangeState(PLAY_STOPPING);
            // The run nested in this change already does the next step. With PUBLISHING wanted,
            // publish() has been called and the state is PUBLISH_STARTING when it returns.
            ChangeState(DOING_NOTHING);
        }
        break;
    case DOING_NOTHING:
        if (_DesiredState == PLAYING) {
            startReceiving();
            ChangeState(PLAY_STARTING);
            ChangeState(PLAYING);
        } else if (_DesiredState == PUBLISHING) {
            publishStreamOrFail().publish(STREAM_NAME, QStringLiteral("append"));
            ChangeState(PUBLISH_STARTING);
        }
        break;
    case PUBLISHING:
        if (_DesiredState == DOING_NOTHING || _DesiredState == PLAYING) {
            publishStreamOrFail().close();
            ChangeState(PUBLISH_STOPPING);
        }
        break;
    default:
        break; // passing states: a status report of the publish stream moves on
    }
}

bool SpeakerServices::allowed(int from, int to) {
    // PLAYING and PUBLISHING are joined only through DOING_NOTHING, the one state with two ways
    // out. A change to the same state is refused, as is any state not listed.
    switch (from) {
    case PLAYING:
        return to == PLAY_STOPPING;
    case PLAY_STOPPING:
        return to == DOING_NOTHING;
    case PLAY_STARTING:
        return to == PLAYING;
    case DOING_NOTHING:
        return to == PLAY_STARTING || to == PUBLISH_STARTING;
    case PUBLISHING:
        return to == PUBLISH_STOPPING;
    case PUBLISH_STOPPING:
        return to == DOING_NOTHING;
    case PUBLISH_STARTING:
        return to == PUBLISHING;
    default:
        return false;
    }
}

void SpeakerServices::ChangeState(int nextState) {
    if (allowed(_CurrentState, nextState)) {
        const bool sendWebcam = _Session && _Session->_Settings() && _Session->_Settings()->SendWebcam();
        // The broadcast events see the old state.
        if (nextState == PUBLISHING && sendWebcam)
            raise(VIDEO_BROADCAST_START);
        else if (_CurrentState == PUBLISH_STOPPING && nextState == DOING_NOTHING && _PublishingCamera &&
                 sendWebcam)
            raise(VIDEO_BROADCAST_END);
        _CurrentState = nextState;
    } else {
        foundation::util::Alert::show(
            QStringLiteral("ChangState request from %1 to %2 Failed").arg(_CurrentState).arg(nextState));
    }
    // Runs after a refusal too, with the state unchanged. This cannot loop, since the machine
    // itself requests only steps that the table allows.
    RunStateMachine();
}

// The video-activity tick -------------------------------------------------------------------------

void SpeakerServices::startTick() {
    if (!_Timer.isActive()) {
        _Timer.onTimeout([this] { ErrorServices::guard([&] { tick(); }); });
        _Timer.start();
    }
}

void SpeakerServices::tick() {
    // While the user speaks, _VideoPlaying keeps its value. If the frames stopped in that time,
    // the end event comes at the first tick after speaking.
    if (IsSpeaking() || !m_playStream)
        return;
    if (m_playStream->currentFPS() > 0) {
        raise(VIDEO_START);
        _VideoPlaying = true;
    } else if (_VideoPlaying) {
        raise(VIDEO_END);
        _VideoPlaying = false;
    }
}

void SpeakerServices::raise(const QString& type) {
    platform::Event e(type);
    dispatchEvent(e);
}

} // namespace services
