#pragma once

#include "platform/core/Timer.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "platform/rtmp/SharedObject.h"
#include "services/boundary/IServerAPI.h"
#include "services/boundary/MyClient.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace services::boundary {

// The client of the older room application (AMF0). A server login connects to the base address
// followed by the lower-cased room, with the login object and a ClientInterfaceInfo; on success it
// joins the six shared objects and asks for the room and the speakers. The session's state
// properties (FMSUrl, User, ScreenName, RoomName, IsLoggedIn, IsPlayback, RecordSession) follow.
//
// Logging in again after a closure is bounded: the n-th attempt in a row waits
// kFirstReloginWaitMs * 2^(n-1) (1, 2, 4, 8, 16 s), at most kMaxRelogins attempts follow one another,
// and a connection that stayed up for kStableConnectionMs starts the count again. After the server
// sent the user away (ejected, the discussion closed, redirected to the lobby) and after
// CloseConnection nothing logs in again.
class ServerAPI : public QObject, public IServerAPI {
    Q_OBJECT
    Q_PROPERTY(platform::rtmp::NetConnection* nc READ nc NOTIFY ncChanged)
    Q_PROPERTY(platform::rtmp::SharedObject* timer_so READ timer_so NOTIFY timer_soChanged)
    Q_PROPERTY(platform::rtmp::SharedObject* drawing_so READ drawing_so NOTIFY drawing_soChanged)
    Q_PROPERTY(QObject* myClient READ myClientObject NOTIFY myClientChanged)
public:
    static constexpr int kFirstReloginWaitMs = 1000;
    static constexpr int kMaxRelogins = 5;
    static constexpr int kStableConnectionMs = 60'000;
    static inline const QString THUMBNAIL_URL = QStringLiteral("Some thumbnail URL");

    explicit ServerAPI(QObject* parent = nullptr);
    ~ServerAPI() override;

    void Initialize(ISession& session) override;

    platform::rtmp::NetConnection* nc() const override { return m_nc; }
    platform::rtmp::SharedObject* timer_so() const override { return m_timerSoRaw; }
    platform::rtmp::SharedObject* drawing_so() const { return m_drawingSoRaw; }
    IMyClient* myClient() const override { return m_myClient.get(); }
    MyClient* myClientObject() const { return m_myClient.get(); }

    void LoginWithTicket(const QString& url, const QString& room, const QString& ticket) override;
    void LoginWithVisa(const QString& url, const QString& room, const QString& screenName, bool isModerator,
                       bool isObserver, bool isAdmin, const QString& visa) override;
    void Login(const QString& url, const QString& room, const QString& screenName, int role) override;
    void LoginPlayback(const QString& url, const QString& room, const QString& screenName) override;
    void LoginStandAlonePlayback() override;
    void SetCursorPosition(int x, int y) override;
    void CloseConnection() override;
    void DrawLine(int x, int y, int color, bool startDrawing) override;

    void SendPublicTextMessage(const QString& message) override;
    void SendPrivateTextMessage(const QString& message, const QString& screenName) override;
    void SetSpeakerTime(int seconds) override;
    void ResetTimer() override;
    void NextSpeaker() override;
    void ChatDisable() override;
    void HandInputVisible() override;
    void ClearViewers() override;
    void AudioWorking(Value user) override;
    void RaiseUsersHand(Value user) override;
    void EnterQueue(const QString& screenName) override;
    void DemoteUser(const QString& screenName) override;
    void ChatUser(const QString& screenName) override;
    void ChatUserClose(const QString& screenName) override;
    void MuteUser(const QString& screenName) override;
    void EjectUser(const QString& screenName) override;
    void ResetUserStream(const QString& screenName) override;
    void ClearAudioNotice(const QString& screenName) override;
    void AddToSpeakersQueue(const QString& screenName) override;
    void RemoveFromSpeakersQueue(const QString& screenName) override;
    void UpdateModeratorTools(const QString& screenName) override;
    void SetVideoVolume(int level) override;
    void SetSpeakerVolumne(int level) override;
    void ShowCursor(bool show) override;
    void UpdateFiles() override;
    void UpdateRoom() override;
    void UpdateSpeakers() override;
    void CheckBandwidth(const QString& streamName) override;
    void LoadFile(const QString& fileName) override;
    void LoadWebPage(const QString& webpageUrl) override;
    void LoadVideo(const QString& streamName) override;
    void ClearSpeakersQueue() override;
    void InterruptSpeaker() override;
    void InterruptAndKickSpeaker() override;
    void CloseDiscussion() override;
    void StartRecording() override;
    void StopRecording() override;
    void ClearHistory() override;
    void DoGarbageCollection() override;
    void GetSpeakerPlaybackList(const Responder& responder) override;
    void GetStreamLength(const QString& streamName, const Responder& responder) override;

    // Whether a closure still leads to a new login; CloseConnection clears it for good.
    bool reconnectOnConnectionLoss() const { return _ReconnectOnConnectionLoss; }
    // New logins in a row since the last stable connection.
    int reloginAttempts() const { return m_relogins; }
    bool reloginPending() const { return m_reloginTimer.isActive(); }

signals:
    void ncChanged();
    void timer_soChanged();
    void drawing_soChanged();
    void myClientChanged();

private:
    enum class Kind { Server, Playback };

    Value loginObject(const QString& screenName, bool isModerator, bool isObserver, bool isAdmin) const;
    void LoginUser(const QString& url, const QString& room, const Value& user);
    void storeUser(const Value& user);
    Value storedUser() const;
    void openConnection(const QString& address, const QList<Value>& args, Kind kind, bool amf0);
    void dropConnection();
    void OnConnectionNetStatus(platform::rtmp::NetStatusEvent& e);
    void OnPlaybackConnectionNetStatus(platform::rtmp::NetStatusEvent& e);
    void scheduleRelogin();
    void relogin();

    void setupSharedObjects();
    void dropSharedObjects();
    void onTimerSync();
    void onPollSync();
    void onCursorSync();
    void onRecordingSync();
    void onDrawingSync();

    void send(const QString& name, const QList<Value>& args = {}, const Responder& responder = {});
    ISession& session() const;

    ISession* _Session = nullptr;
    bool _ReconnectOnConnectionLoss = true;
    std::unique_ptr<MyClient> m_myClient;
    platform::rtmp::NetConnection* m_nc = nullptr; // a child of this object

    std::shared_ptr<platform::rtmp::SharedObject> timer_so_;
    std::shared_ptr<platform::rtmp::SharedObject> users_so;
    std::shared_ptr<platform::rtmp::SharedObject> poll_so;
    std::shared_ptr<platform::rtmp::SharedObject> cursor_so;
    std::shared_ptr<platform::rtmp::SharedObject> recording_so;
    std::shared_ptr<platform::rtmp::SharedObject> drawing_so_;
    platform::rtmp::SharedObject* m_timerSoRaw = nullptr;
    platform::rtmp::SharedObject* m_drawingSoRaw = nullptr;

    platform::Timer m_reloginTimer{0, true};
    int m_relogins = 0;
    qint64 m_connectedAt = -1;
    bool m_dismissed = false;
    Value m_user; // the login object last stored in the session, in its own key order
};

} // namespace services::boundary
