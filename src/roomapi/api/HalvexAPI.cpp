/*
 * Builds the room database and its services around one media server connection and drives them
 * from that connection's status reports. Each public connect fills a ConnectRequest and passes it
 * to connectWith, which remembers it, so that Reconnect and the RTMPT retry can replay it. The
 * result arrives later in onNetStatus, which updates the properties first and dispatches a
 * LoginEvent last. Disconnect moves the connection from m_netConn to m_releasedConn, and a null
 * m_netConn is what blocks later connects.
 */
#include "roomapi/api/HalvexAPI.h"

#include "platform/core/Error.h"
#include "platform/core/Logging.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace roomapi {

using platform::amf::Value;
using platform::rtmp::NetConnection;
using platform::rtmp::NetStatusEvent;
namespace status = platform::rtmp::status;

HalvexAPI::HalvexAPI(std::shared_ptr<DataModelObjectBroker> broker, QObject* parent)
    : RoomOwner(parent), m_rtmptTimer(kRtmptRetryMs, true) {
    m_netConn = new NetConnection(this);
    // The database first: the services follow its tables from their construction on, and the
    // incoming calls before the playback replay that is given their bulk operation.
    m_room = std::make_unique<RoomState>(this, std::move(broker));
    m_inAPI = std::make_unique<IncomingAPI>(*this);
    m_outAPI = std::make_unique<OutgoingAPI>(*this);
    m_publishingSvcs = std::make_unique<PublishingServices>(*this);
    m_speakersQueueSvcs = std::make_unique<SpeakersQueueServices>(*this);
    m_chatChannelSvcs = std::make_unique<ChatChannelServices>(*this);
    m_commandSvcs = std::make_unique<CommandServices>(*this);
    m_playbackSvcs = std::make_unique<PlaybackServices>(*this);
    m_playbackEventSvcs = std::make_unique<PlaybackEventServices>(
        *this, [in = m_inAPI.get()](const Value& events) { in->UpdateEventBulk(events); });
    m_netStreamSvcs = std::make_unique<NetStreamServices>(*this);
    m_externalInterfaceSvcs = std::make_unique<ExternalInterfaceServices>(*this);
    m_externalInterfaceSvcs->HookJavaScriptOnUnloadEvent();
    // Calls coming from the server are looked up on this object by name, through its hasOperation
    // and invoke.
    m_netConn->setClient(m_inAPI.get());
    listenTo(m_netConn);
    m_rtmptTimer.onTimeout([this] {
        // Stopped first so that one failure leads to one retry. m_rtmptAttempt is already true at
        // this point, which makes addressFor choose the RTMPT string.
        m_rtmptTimer.stop();
        if (m_lastConnect)
            connectWith(ConnectRequest(*m_lastConnect));
    });
    setState(DISCONNECTED);
}

HalvexAPI::~HalvexAPI() {
    m_rtmptTimer.stop();
    // The connections go first, quietly: nothing of theirs may reach a half-destroyed object.
    for (NetConnection* connection : {m_netConn, m_releasedConn.data()}) {
        // Either pointer may be null: m_netConn after Disconnect, m_releasedConn before it or once
        // the released connection has been deleted.
        if (!connection)
            continue;
        connection->removeListenersOf(this);
        connection->setClient(nullptr);
        delete connection;
    }
    // The services are destroyed after this body and can still reach this object through their
    // references, so NetConn() and Room() have to read as null rather than dangle.
    m_netConn = nullptr;
    // Rows before the services they call.
    m_room.reset();
}

// ---- properties -------------------------------------------------------------------------------

void HalvexAPI::setConnString(const QString& connString) {
    writeProperty(this, m_connString, connString, "ConnString", &HalvexAPI::ConnStringChanged);
    QString rtmpt = connString;
    // Digits must follow the colon, so the colon of the scheme is not taken for a port: a tail of
    // ":80/app" becomes "/app". A string with neither a port nor the rtmp scheme is carried over
    // unchanged.
    static const QRegularExpression port(QStringLiteral(":\\d+"));
    if (const QRegularExpressionMatch m = port.match(rtmpt); m.hasMatch())
        rtmpt.remove(m.capturedStart(), m.capturedLength());
    if (const qsizetype at = rtmpt.indexOf(QLatin1String("rtmp://")); at >= 0)
        rtmpt.replace(at, 7, QStringLiteral("rtmpt://"));
    writeProperty(this, m_rtmptConnString, rtmpt, "RTMPTConnString", &HalvexAPI::RTMPTConnStringChanged);
}

void HalvexAPI::setState(const QString& state) {
    writeProperty(this, m_state, state, "State", &HalvexAPI::StateChanged);
}

void HalvexAPI::setRoomMemberIDValue(int id) {
    writeProperty(this, m_roomMemberID, id, "RoomMemberID", &HalvexAPI::RoomMemberIDChanged);
}

void HalvexAPI::setConnected(bool connected) {
    writeProperty(this, m_connected, connected, "Connected", &HalvexAPI::ConnectedChanged);
}

void HalvexAPI::setConnectedWithRTMPT(bool rtmpt) {
    writeProperty(this, m_connectedWithRTMPT, rtmpt, "ConnectedWithRTMPT",
                  &HalvexAPI::ConnectedWithRTMPTChanged);
}

void HalvexAPI::setConnectedPlayback(bool playback) {
    writeProperty(this, m_connectedPlayback, playback, "ConnectedPlayback",
                  &HalvexAPI::ConnectedPlaybackChanged);
}

void HalvexAPI::setRoomName(const QString& name) {
    writeProperty(this, m_roomName, name, "RoomName", &HalvexAPI::RoomNameChanged);
}

void HalvexAPI::SetRoomMemberID(int id) {
    // The ID is set before the state, so a listener to the "Ready" change already reads the new
    // ID.
    setRoomMemberIDValue(id);
    setState(READY);
}

// ---- connecting -------------------------------------------------------------------------------

void HalvexAPI::ConnectAnonymous(const QString& roomName, const QString& screenName, int role,
                                 const QString& sessionID) {
    // Only a null string is refused; an empty one passes.
    if (roomName.isNull())
        throw platform::ArgumentError(QStringLiteral("Parameter roomName cannot be null"));
    if (screenName.isNull())
        throw platform::ArgumentError(QStringLiteral("Parameter screenName cannot be null"));
    ConnectRequest request;
    request.kind = ConnectRequest::Kind::Anonymous;
    request.roomName = roomName;
    request.screenName = screenName;
    request.role = role;
    request.sessionID = sessionID;
    connectWith(request);
}

void HalvexAPI::ConnectWithTicket(const QString& roomName, const QString& roomMemberTicket,
                                  const QString& sessionID) {
    if (roomMemberTicket.isNull())
        throw platform::ArgumentError(QStringLiteral("Parameter roomMemberTicket cannot be null"));
    ConnectRequest request;
    request.kind = ConnectRequest::Kind::Ticket;
    request.roomName = roomName;
    request.ticket = roomMemberTicket;
    request.sessionID = sessionID;
    connectWith(request);
}

void HalvexAPI::ConnectPlayback(const QString& roomName) {
    ConnectRequest request;
    request.kind = ConnectRequest::Kind::Playback;
    request.roomName = roomName;
    connectWith(request);
}

void HalvexAPI::Reconnect() {
    if (m_lastConnect)
        connectWith(ConnectRequest(*m_lastConnect));
}

void HalvexAPI::connectWith(const ConnectRequest& request) {
    // The state leaves "Disconnected" as soon as an attempt starts, so a second connect during a
    // pending one ends here.
    if (m_state != DISCONNECTED)
        return;
    if (!m_netConn) // released by Disconnect
        return;
    // Stored only after both checks, so an ignored connect does not replace the request that
    // Reconnect would replay.
    m_lastConnect = request;
    setRoomName(request.roomName);
    const QString address = addressFor(request);
    // Raised on every run, because onNetStatus drops it after each report; without this the RTMPT
    // retry of a playback connect would be reported as an ordinary login.
    if (request.kind == ConnectRequest::Kind::Playback)
        m_playbackAttempt = true;
    qCDebug(lcRoomApi) << "HalvexAPI.connect()" << address;
    m_netConn->connect(address, {argumentFor(request)});
    // This says only that an attempt is under way. The Connected property stays false until the
    // success report.
    setState(CONNECTED);
}

QString HalvexAPI::addressFor(const ConnectRequest& request) const {
    QString address = m_rtmptAttempt ? m_rtmptConnString : m_connString;
    // Base "app" and base "app/" both give "app/r1" for room "r1", or "app/r1/Recordings" for
    // playback. With an empty base both sides are -1, so no slash is added and the address starts
    // with the room name.
    if (address.lastIndexOf(QLatin1Char('/')) != address.size() - 1)
        address += QLatin1Char('/');
    address += request.roomName;
    if (request.kind == ConnectRequest::Kind::Playback)
        address += QLatin1String("/Recordings");
    return address;
}

Value HalvexAPI::argumentFor(const ConnectRequest& request) {
    // Keeps an omitted session ID apart from an empty one: a null string is sent as an AMF null,
    // an empty string as text.
    auto text = [](const QString& s) { return s.isNull() ? Value::null() : Value(s); };
    switch (request.kind) {
    case ConnectRequest::Kind::Anonymous:
        return Value::object({{QStringLiteral("Type"), QStringLiteral("Anonymous")},
                              {QStringLiteral("ScreenName"), request.screenName},
                              {QStringLiteral("Role"), request.role},
                              {QStringLiteral("SessionID"), text(request.sessionID)}});
    case ConnectRequest::Kind::Ticket:
        return Value::object({{QStringLiteral("Type"), QStringLiteral("Ticket")},
                              {QStringLiteral("Ticket"), request.ticket},
                              {QStringLiteral("SessionID"), text(request.sessionID)}});
    case ConnectRequest::Kind::Playback:
        break;
    }
    return Value::object();
}

void HalvexAPI::Disconnect() {
    if (m_state == DISCONNECTED && m_rtmptTimer.isActive() && m_netConn) {
        // Between a connect that could not be made and its RTMPT attempt: the attempt is dropped
        // and the connection released, so no late login follows a leave.
        m_rtmptTimer.stop();
        m_rtmptAttempt = false;
        m_releasedConn = std::exchange(m_netConn, nullptr);
        return;
    }
    if (m_state != CONNECTED && m_state != READY)
        return;
    // Connected, RoomMemberID and the rows keep their values for now; failureReset clears them
    // when the closed report comes in.
    setState(DISCONNECTED);
    // Kept (and still heard) until its closed report has been handled; NetConn is null from now
    // on, without a change report.
    m_releasedConn = std::exchange(m_netConn, nullptr);
    // Called after the exchange, so a report raised during close() is already recognised as coming
    // from the released connection.
    m_releasedConn->close();
}

// ---- status reports ---------------------------------------------------------------------------

void HalvexAPI::listenTo(NetConnection* connection) {
    connection->addEventListener(NetStatusEvent::NET_STATUS, {this, "netStatus"}, [this](platform::Event& e) {
        onNetStatus(static_cast<NetStatusEvent&>(e));
    });
}

void HalvexAPI::onNetStatus(NetStatusEvent& event) {
    // A shared copy, so a LoginEvent can hold on to the report after the original event is gone.
    const auto report = std::make_shared<const NetStatusEvent>(event);
    const QString code = event.code();
    // Both flags are read before any property changes, since change listeners run application code
    // that may alter the members.
    const bool playback = m_playbackAttempt;
    const bool fromReleased = m_releasedConn && event.target == m_releasedConn.data();
    qCDebug(lcRoomApi) << "HalvexAPI.onNetStatus()" << code;
    // Whatever a listener does, the attempt is over afterwards; the released connection has said
    // its last word.
    const auto after = qScopeGuard([this, fromReleased] {
        m_playbackAttempt = false;
        // Deletion is deferred because this handler runs inside the connection's own dispatch.
        if (fromReleased && m_releasedConn)
            m_releasedConn->deleteLater();
    });

    if (code == status::ConnectSuccess) {
        setState(CONNECTED);
        if (m_playbackAttempt)
            setConnectedPlayback(true);
        setConnected(true);
        if (m_rtmptAttempt)
            setConnectedWithRTMPT(true);
        // Cleared once it has been copied to ConnectedWithRTMPT, so the next connect starts with
        // the plain address again.
        m_rtmptAttempt = false;
        dispatchLogin(LoginEvent::LOGIN_SUCCESS, playback, report);
    } else if (code == status::ConnectRejected || code == status::ConnectInvalidApp) {
        failureReset();
        dispatchLogin(LoginEvent::LOGIN_FAIL, playback, report);
    } else if (code == status::ConnectFailed) {
        // Has to come before the retry is scheduled: connectWith does nothing unless the state is
        // "Disconnected". The first failure sets m_rtmptAttempt and starts the timer; a second one
        // finds it set, clears it and reports LOGIN_FAIL.
        failureReset();
        if (!m_rtmptAttempt) {
            // One more attempt over RTMPT, with the same arguments; nothing to report yet.
            m_rtmptAttempt = true;
            m_rtmptTimer.start();
        } else {
            m_rtmptAttempt = false;
            dispatchLogin(LoginEvent::LOGIN_FAIL, playback, report);
        }
    } else {
        // Any code not named above ends up here and is reported as a closed connection.
        failureReset();
        dispatchLogin(LoginEvent::CONNECTION_CLOSED, playback, report);
    }
}

void HalvexAPI::failureReset() {
    setState(DISCONNECTED);
    setConnectedPlayback(false);
    setConnected(false);
    setConnectedWithRTMPT(false);
    // The ID is 0 before the first login but -1 after a reset, so neither value alone means "no
    // member".
    setRoomMemberIDValue(-1); // which lets go of the database's Me
    m_room->Clear();
}

void HalvexAPI::dispatchLogin(const QString& type, bool isPlayback,
                              const std::shared_ptr<const NetStatusEvent>& report) {
    LoginEvent e(type, isPlayback, report);
    dispatchEvent(e);
}

// ---- played streams ---------------------------------------------------------------------------

std::shared_ptr<PlayedStream> HalvexAPI::CreateSpeakersQueueNetStream(SpeakersQueue& queue) {
    // The room is made before the stream service, so a request in between gets a null stream. On
    // teardown the room goes first, while the service still exists.
    return m_netStreamSvcs ? m_netStreamSvcs->CreateSpeakersQueueNetStream(queue) : nullptr;
}

void HalvexAPI::DestroySpeakersQueueNetStream(SpeakersQueue& queue, std::shared_ptr<PlayedStream> stream) {
    if (m_netStreamSvcs)
        m_netStreamSvcs->DestroySpeakersQueueNetStream(queue, stream);
}

} // namespace roomapi
