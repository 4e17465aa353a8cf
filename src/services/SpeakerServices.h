#pragma once

#include "platform/core/ChainWatcher.h"
#include "platform/core/Timer.h"
#include "services/ISpeakerServices.h"
#include "services/SpeakerStream.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace platform::rtmp {
class NetConnection;
class NetStatusEvent;
} // namespace platform::rtmp

namespace services {

namespace boundary {
class IServerAPI;
class PlayStreamClient;
} // namespace boundary
namespace events {
class LoginEvent;
}
class ISession;
class MicrophoneInfo;
class Settings;
class CameraInfo;

// The older speaker service's state machine. A server login of the older client makes the played
// and the publish stream and brings it to PLAYING; StartSpeaking goes through DOING_NOTHING to
// PUBLISH_STARTING and, on the publish stream's Publish.Start, PUBLISHING; StopSpeaking closes the
// publication and, on Unpublish.Success, returns to PLAYING. A change that the table refuses shows
// "ChangState request from <current> to <refused> Failed". While the tick runs (every 250 ms) and
// the user is not speaking, "videoStart" comes on every tick that sees frames on the played stream
// and "videoEnd" once when they stop.
class SpeakerServices : public QObject, public ISpeakerServices {
    Q_OBJECT
    Q_PROPERTY(services::SpeakerStream* _PlayNetStream READ _PlayNetStream WRITE set_PlayNetStream NOTIFY
                   _PlayNetStreamChanged)
    Q_PROPERTY(int CurrentState READ CurrentState)
public:
    static constexpr int PLAYING = 0;
    static constexpr int PLAY_STOPPING = 1;
    static constexpr int DOING_NOTHING = 2;
    static constexpr int PUBLISH_STARTING = 3;
    static constexpr int PUBLISHING = 4;
    static constexpr int PUBLISH_STOPPING = 5;
    static constexpr int PLAY_STARTING = 6;

    static constexpr int kTickMs = 250;
    static inline const QString STREAM_NAME = QStringLiteral("speakers");

    static inline const QString VIDEO_START = QStringLiteral("videoStart");
    static inline const QString VIDEO_END = QStringLiteral("videoEnd");
    static inline const QString VIDEO_BROADCAST_START = QStringLiteral("videoBroadcastStart");
    static inline const QString VIDEO_BROADCAST_END = QStringLiteral("videoBroadcastEnd");

    // Makes a stream on the connection, to play (publishing false) or to publish.
    using StreamFactory = std::function<std::unique_ptr<SpeakerStream>(
        platform::rtmp::NetConnection* connection, bool publishing)>;

    explicit SpeakerServices(QObject* parent = nullptr);
    ~SpeakerServices() override;

    void Initialize(ISession& session) override;

    SpeakerStream* _PlayNetStream() const override { return m_playStream; }
    void set_PlayNetStream(SpeakerStream* stream) override;
    void SetPlaybackStream(SpeakerStream* ns) override;
    void StartSpeaking() override;
    void StopSpeaking() override;
    void ResetStream() override;
    bool IsSpeaking() const override;

    int CurrentState() const { return _CurrentState; }
    int DesiredState() const { return _DesiredState; }
    SpeakerStream* publishStream() const { return _PublishNetStream.get(); }
    bool tickRunning() const { return _Timer.isActive(); }

    // Streams over the media client unless replaced (tests give streams of their own).
    void setStreamFactory(StreamFactory factory) { m_factory = std::move(factory); }

signals:
    void _PlayNetStreamChanged();

private:
    void OnLoginSuccess(events::LoginEvent& e);
    void OnConnectionClosed(events::LoginEvent& e);
    void OnPublishNetStatus(platform::rtmp::NetStatusEvent& e);
    void OnPlayNetStatus(platform::rtmp::NetStatusEvent& e);
    void createPlayStream();
    void createPublishStream();
    MicrophoneInfo* selectedMicrophone(const QVariant& watched) const;
    CameraInfo* selectedCamera(const QVariant& watched) const;
    void applyMicrophone(const QVariant& info);
    void applyCamera(const QVariant& info);
    void releaseStreams();

    void RunStateMachine();
    void ChangeState(int nextState);
    static bool allowed(int from, int to);
    void startReceiving();
    void stopReceiving();
    SpeakerStream& playStream();
    SpeakerStream& publishStreamOrFail();
    void startTick();
    void tick();
    void raise(const QString& type);
    const Settings& settings() const;

    int _CurrentState = DOING_NOTHING;
    int _DesiredState = DOING_NOTHING;
    ISession* _Session = nullptr;
    boundary::IServerAPI* _ServerAPI = nullptr;
    SpeakerStream* m_playStream = nullptr;
    std::unique_ptr<SpeakerStream> m_ownedPlayStream;
    std::unique_ptr<SpeakerStream> _PublishNetStream;
    QPointer<SpeakerStream> m_retiredPlay;
    QPointer<SpeakerStream> m_retiredPublish;
    std::unique_ptr<boundary::PlayStreamClient> m_playClient;
    std::unique_ptr<boundary::PlayStreamClient> m_publishClient;
    std::unique_ptr<platform::ChainWatcher> _HookupMicChangeWatcher;
    std::unique_ptr<platform::ChainWatcher> _HookupCameraChangeWatcher;
    bool _VideoPlaying = false;
    bool _PublishingCamera = false;
    platform::Timer _Timer{kTickMs};
    StreamFactory m_factory;
};

} // namespace services
