#pragma once

#include "platform/core/Timer.h"
#include "platform/rtmp/NetConnection.h"
#include "roomapi/api/ChatChannelServices.h"
#include "roomapi/api/CommandServices.h"
#include "roomapi/api/ExternalInterfaceServices.h"
#include "roomapi/api/IncomingAPI.h"
#include "roomapi/api/NetStreamServices.h"
#include "roomapi/api/OutgoingAPI.h"
#include "roomapi/api/PlaybackEventServices.h"
#include "roomapi/api/PlaybackServices.h"
#include "roomapi/api/PublishingServices.h"
#include "roomapi/api/SpeakersQueueServices.h"
#include "roomapi/api/WhiteboardServices.h"
#include "roomapi/datamodel/RoomOwner.h"
#include "roomapi/datamodel/RoomState.h"
#include "roomapi/events/LoginEvent.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace roomapi {

// The room API object: the one way into a room on the media server. It owns the connection, the
// room database, the two call sets of the room protocol, the command runner and the media
// services, and keeps the connection's state:
//
//   "Disconnected" --connect--> "Connected" --WhoAmI--> "Ready"
//         ^------------- failure reset (refused, failed, closed) / Disconnect
//
// A connect that cannot be made is tried once more over RTMPT 10 ms later; the outcome of each
// attempt and the loss of the connection are dispatched as LoginEvents, after the state has been
// reset, so listeners see "Disconnected" and an empty database. After Disconnect the object holds
// no connection: connects, Reconnect and outgoing calls do nothing from then on.
class HalvexAPI : public RoomOwner {
    Q_OBJECT
    Q_PROPERTY(QString ConnString READ ConnString WRITE setConnString NOTIFY ConnStringChanged)
    Q_PROPERTY(QString RTMPTConnString READ RTMPTConnString NOTIFY RTMPTConnStringChanged)
    Q_PROPERTY(int RoomMemberID READ RoomMemberID NOTIFY RoomMemberIDChanged)
    Q_PROPERTY(bool Connected READ Connected NOTIFY ConnectedChanged)
    Q_PROPERTY(bool ConnectedWithRTMPT READ ConnectedWithRTMPT NOTIFY ConnectedWithRTMPTChanged)
    Q_PROPERTY(roomapi::IncomingAPI* InAPI READ InAPI CONSTANT)
    Q_PROPERTY(roomapi::OutgoingAPI* OutAPI READ OutAPI CONSTANT)
    Q_PROPERTY(roomapi::PublishingServices* PublishingSvcs READ PublishingSvcs CONSTANT)
    Q_PROPERTY(roomapi::SpeakersQueueServices* SpeakersQueueSvcs READ SpeakersQueueSvcs CONSTANT)
    Q_PROPERTY(roomapi::WhiteboardServices* WhiteboardSvcs READ WhiteboardSvcs CONSTANT)
    Q_PROPERTY(roomapi::ChatChannelServices* ChatChannelSvcs READ ChatChannelSvcs CONSTANT)
    Q_PROPERTY(QString State READ State NOTIFY StateChanged)
    Q_PROPERTY(roomapi::RoomState* Room READ Room CONSTANT)
    Q_PROPERTY(roomapi::CommandServices* CommandSvcs READ CommandSvcs CONSTANT)
    Q_PROPERTY(roomapi::PlaybackServices* PlaybackSvcs READ PlaybackSvcs CONSTANT)
    Q_PROPERTY(roomapi::PlaybackEventServices* PlaybackEventSvcs READ PlaybackEventSvcs CONSTANT)
    Q_PROPERTY(bool ConnectedPlayback READ ConnectedPlayback NOTIFY ConnectedPlaybackChanged)
    Q_PROPERTY(roomapi::NetStreamServices* NetStreamSvcs READ NetStreamSvcs CONSTANT)
    Q_PROPERTY(roomapi::ExternalInterfaceServices* ExternalInterfaceSvcs READ ExternalInterfaceSvcs CONSTANT)
    Q_PROPERTY(QString RoomName READ RoomName NOTIFY RoomNameChanged)
    Q_PROPERTY(QString Version READ Version CONSTANT)
    // Released by Disconnect without a change report.
    Q_PROPERTY(platform::rtmp::NetConnection* NetConn READ NetConn)
public:
    static inline const QString DISCONNECTED = QStringLiteral("Disconnected");
    static inline const QString CONNECTED = QStringLiteral("Connected");
    static inline const QString READY = QStringLiteral("Ready");
    // How long after a connection that could not be made the RTMPT attempt starts.
    static constexpr int kRtmptRetryMs = 10;

    // `broker` makes the database's tables and rows (a plain factory when none is given).
    explicit HalvexAPI(std::shared_ptr<DataModelObjectBroker> broker = nullptr, QObject* parent = nullptr);
    ~HalvexAPI() override;

    // Connects to the room `roomName` under the application address ConnString. Null names raise
    // ArgumentError, whatever the state; a connect while not "Disconnected" does nothing.
    void ConnectAnonymous(const QString& roomName, const QString& screenName, int role = 1,
                          const QString& sessionID = QString());
    void ConnectWithTicket(const QString& roomName, const QString& roomMemberTicket,
                           const QString& sessionID = QString());
    // The recordings of a room ("<room>/Recordings"), with an empty argument object.
    void ConnectPlayback(const QString& roomName);
    // Runs the last connect again; nothing before the first connect, while connected, or after
    // Disconnect.
    void Reconnect();
    // Closes the connection for good (while "Connected" or "Ready", or while the RTMPT attempt after
    // a failed connect is pending, which is then dropped). A closed report still resets the state
    // and dispatches "connectionClosed".
    void Disconnect();
    // The server named the member (its "WhoAmI"): RoomMemberID, then State "Ready".
    void SetRoomMemberID(int id);

    const QString& ConnString() const { return m_connString; }
    // Also derives RTMPTConnString: the first ":<digits>" (the port) removed, then the first
    // "rtmp://" made "rtmpt://".
    void setConnString(const QString& connString);
    const QString& RTMPTConnString() const { return m_rtmptConnString; }
    int RoomMemberID() const override { return m_roomMemberID; }
    bool Connected() const { return m_connected; }
    bool ConnectedWithRTMPT() const { return m_connectedWithRTMPT; }
    bool ConnectedPlayback() const { return m_connectedPlayback; }
    const QString& State() const { return m_state; }
    const QString& RoomName() const { return m_roomName; }
    QString Version() const { return QStringLiteral("2.1"); }

    RoomState* Room() const { return m_room.get(); }
    IncomingAPI* InAPI() const { return m_inAPI.get(); }
    OutgoingAPI* OutAPI() const { return m_outAPI.get(); }
    PublishingServices* PublishingSvcs() const { return m_publishingSvcs.get(); }
    SpeakersQueueServices* SpeakersQueueSvcs() const { return m_speakersQueueSvcs.get(); }
    WhiteboardServices* WhiteboardSvcs() const { return nullptr; } // never made by the room API
    ChatChannelServices* ChatChannelSvcs() const { return m_chatChannelSvcs.get(); }
    CommandServices* CommandSvcs() const { return m_commandSvcs.get(); }
    PlaybackServices* PlaybackSvcs() const { return m_playbackSvcs.get(); }
    PlaybackEventServices* PlaybackEventSvcs() const { return m_playbackEventSvcs.get(); }
    NetStreamServices* NetStreamSvcs() const { return m_netStreamSvcs.get(); }
    ExternalInterfaceServices* ExternalInterfaceSvcs() const { return m_externalInterfaceSvcs.get(); }
    platform::rtmp::NetConnection* NetConn() const { return m_netConn; }

    // RoomOwner: the speakers queues' played streams come from the stream service.
    std::shared_ptr<PlayedStream> CreateSpeakersQueueNetStream(SpeakersQueue& queue) override;
    void DestroySpeakersQueueNetStream(SpeakersQueue& queue, std::shared_ptr<PlayedStream> stream) override;

signals:
    void ConnStringChanged();
    void RTMPTConnStringChanged();
    void RoomMemberIDChanged();
    void ConnectedChanged();
    void ConnectedWithRTMPTChanged();
    void StateChanged();
    void ConnectedPlaybackChanged();
    void RoomNameChanged();

private:
    // A connect operation with its arguments, to be run again.
    struct ConnectRequest {
        enum class Kind { Anonymous, Ticket, Playback };
        Kind kind = Kind::Anonymous;
        QString roomName;
        QString screenName;
        QString ticket;
        QString sessionID;
        int role = 1;
    };

    void connectWith(const ConnectRequest& request);
    QString addressFor(const ConnectRequest& request) const;
    static platform::amf::Value argumentFor(const ConnectRequest& request);
    void listenTo(platform::rtmp::NetConnection* connection);
    void onNetStatus(platform::rtmp::NetStatusEvent& event);
    void failureReset();
    void dispatchLogin(const QString& type, bool isPlayback,
                       const std::shared_ptr<const platform::rtmp::NetStatusEvent>& report);

    void setState(const QString& state);
    void setRoomMemberIDValue(int id);
    void setConnected(bool connected);
    void setConnectedWithRTMPT(bool rtmpt);
    void setConnectedPlayback(bool playback);
    void setRoomName(const QString& name);

    QString m_connString;
    QString m_rtmptConnString;
    int m_roomMemberID = 0;
    bool m_connected = false;
    bool m_connectedWithRTMPT = false;
    QString m_state = DISCONNECTED;
    bool m_connectedPlayback = false;
    bool m_playbackAttempt = false;
    QString m_roomName;
    bool m_rtmptAttempt = false;
    std::optional<ConnectRequest> m_lastConnect;

    // Made in this order; the database first, since the services follow its tables.
    std::unique_ptr<RoomState> m_room;
    std::unique_ptr<IncomingAPI> m_inAPI;
    std::unique_ptr<OutgoingAPI> m_outAPI;
    std::unique_ptr<PublishingServices> m_publishingSvcs;
    std::unique_ptr<SpeakersQueueServices> m_speakersQueueSvcs;
    std::unique_ptr<ChatChannelServices> m_chatChannelSvcs;
    std::unique_ptr<CommandServices> m_commandSvcs;
    std::unique_ptr<PlaybackServices> m_playbackSvcs;
    std::unique_ptr<PlaybackEventServices> m_playbackEventSvcs;
    std::unique_ptr<NetStreamServices> m_netStreamSvcs;
    std::unique_ptr<ExternalInterfaceServices> m_externalInterfaceSvcs;

    // Owned (children of this object). The one Disconnect released stays until its closed report
    // has been handled.
    platform::rtmp::NetConnection* m_netConn = nullptr;
    QPointer<platform::rtmp::NetConnection> m_releasedConn;
    platform::Timer m_rtmptTimer;
};

} // namespace roomapi
