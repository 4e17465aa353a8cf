/*
 * Runs the client side of a room over one RTMP connection: logins, the room's shared state and the
 * user's commands. The logins build a user object and end in openConnection, whose status handlers
 * set the session's flags, join the shared objects and dispatch login events. Changes in the
 * shared objects come out as typed events, while the server's direct calls go to the MyClient held
 * here. When a server connection closes, a timer may log in again from what the session has
 * stored. Initialize has to come before a login, because it supplies both the session and the
 * callback client.
 */
#include "services/boundary/ServerAPI.h"

#include "foundation/util/Alert.h"
#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "roomapi/api/DrawingEvent.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Settings.h"
#include "services/boundary/ClientInterfaceInfo.h"
#include "services/events/CursorEvent.h"
#include "services/events/LoginEvent.h"
#include "services/events/PollingEvent.h"
#include "services/events/RecordingEvent.h"
#include "services/events/TimerEvent.h"

namespace services::boundary {

using platform::amf::Value;
using platform::rtmp::NetConnection;
using platform::rtmp::NetStatusEvent;
using platform::rtmp::SharedObject;
using platform::rtmp::SyncEvent;
namespace status = platform::rtmp::status;
namespace ev = services::events;

namespace {

const QString kScreenName = QStringLiteral("screenName");

// A slot as the handlers read it: what the server has not written yet reads as the empty value.
QString textSlot(const SharedObject& so, const QString& name) {
    const Value v = so.get(name);
    return v.isString() ? v.toString() : QString();
}
// An unwritten number reads as NaN and not as 0, since 0 is a real coordinate that a listener
// could not tell from a missing one.
double realSlot(const SharedObject& so, const QString& name) {
    const Value v = so.get(name);
    return v.isNumber() ? v.toDouble() : qQNaN();
}
int intSlot(const SharedObject& so, const QString& name) {
    const Value v = so.get(name);
    return v.isNumber() ? v.toInt() : 0;
}

} // namespace

ServerAPI::ServerAPI(QObject* parent) : QObject(parent) {
    m_reloginTimer.onTimeout([this] { relogin(); });
}

ServerAPI::~ServerAPI() {
    // Detached without change reports: nobody should hear from an object that is going.
    m_reloginTimer.stop();
    for (auto* so : {&timer_so_, &users_so, &poll_so, &cursor_so, &recording_so, &drawing_so_})
        if (*so) {
            (*so)->removeListenersOf(this);
            (*so)->setClient(nullptr);
            (*so)->close();
        }
    // The connection is a QObject child and is deleted only after this class's members are gone,
    // m_myClient among them. Clearing its client here keeps it from holding a pointer to a
    // destroyed object in between.
    if (m_nc) {
        m_nc->removeListenersOf(this);
        m_nc->setClient(nullptr);
        m_nc->close();
    }
}

ISession& ServerAPI::session() const {
    ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("_Session"));
    return *_Session;
}

void ServerAPI::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        _Session = &session;
        auto client = std::make_unique<MyClient>(&session);
        // The flag outlives the callback: the server dismisses the user first and closes the
        // connection later, and scheduleRelogin then finds the flag set. Login and LoginWithVisa,
        // like LoginWithTicket, clear it again.
        client->setDismissalHandler([this] { m_dismissed = true; });
        // The connection's client object goes first: the connection may still refer to it.
        if (m_nc)
            m_nc->setClient(client.get());
        // The users object holds the same raw pointer as the connection. Both have to be moved to
        // the new client before the assignment below destroys the old one on a repeated
        // Initialize.
        if (users_so)
            users_so->setClient(client.get());
        m_myClient = std::move(client);
        emit myClientChanged();
        notifyPropertyChange(this, "myClient", QVariant(), QVariant::fromValue<QObject*>(m_myClient.get()));
    });
}

// Logins ------------------------------------------------------------------------------------------

Value ServerAPI::loginObject(const QString& screenName, bool isModerator, bool isObserver,
                             bool isAdmin) const {
    Value user = Value::object({{kScreenName, screenName},
                                {QStringLiteral("visa"), QString()},
                                {QStringLiteral("isModerator"), isModerator},
                                {QStringLiteral("isObserver"), isObserver},
                                {QStringLiteral("isAdmin"), isAdmin},
                                {QStringLiteral("thumbnailurl"), THUMBNAIL_URL}});
    // The session id is added only if the settings ask for it, and absent settings count as a no.
    // LoginWithTicket does not pass through here and sends the id regardless.
    const Settings* settings = session()._Settings();
    if (settings && settings->SessionIDEnabled())
        user.set(QStringLiteral("sessionID"), session().SessionID());
    return user;
}

void ServerAPI::Login(const QString& url, const QString& room, const QString& screenName, int role) {
    ErrorServices::guard([&] {
        // The reset belongs to a login the user asks for and is kept out of LoginUser, because
        // relogin() goes through LoginUser too and would otherwise start its count of attempts
        // afresh each time.
        m_dismissed = false;
        m_relogins = 0;
        // Role 0 is an observer, 2 a moderator, and 3 both moderator and admin. Role 1, like any
        // other number, sets none of the three flags.
        LoginUser(url, room, loginObject(screenName, role == 2 || role == 3, role == 0, role == 3));
    });
}

void ServerAPI::LoginWithVisa(const QString& url, const QString& room, const QString& screenName,
                              bool isModerator, bool isObserver, bool isAdmin, const QString& visa) {
    ErrorServices::guard([&] {
        m_dismissed = false;
        m_relogins = 0;
        Value user = loginObject(screenName, isModerator, isObserver, isAdmin);
        user.set(QStringLiteral("visa"), visa);
        LoginUser(url, room, user);
    });
}

void ServerAPI::LoginWithTicket(const QString& url, const QString& room, const QString& ticket) {
    ErrorServices::guard([&] {
        m_dismissed = false;
        m_relogins = 0;
        // This user object has no screen name, so LoginUser stores an empty one in the session.
        LoginUser(url, room,
                  Value::object({{QStringLiteral("ticket"), ticket},
                                 {QStringLiteral("sessionID"), session().SessionID()}}));
    });
}

void ServerAPI::LoginUser(const QString& url, const QString& room, const Value& user) {
    ISession& s = session();
    // The room is joined straight onto the url, which must bring its own separator: "app/" and
    // "Lobby" give "app/lobby". Url and lowered room are stored separately, so relogin() can pass
    // them in again and arrive at the same address.
    const QString roomName = room.toLower();
    s.setFMSUrl(url);
    const QString address = url + roomName;
    storeUser(user);
    const Value name = user.get(kScreenName);
    s.setScreenName(name.isString() ? name.toString() : QString());
    s.setRoomName(roomName);
    openConnection(address, {user, ClientInterfaceInfo().toValue()}, Kind::Server, true);
}

void ServerAPI::storeUser(const Value& user) {
    // The login object is kept twice: m_user in its own form, and as a map in the session, where
    // other code can replace it. storedUser() compares the two to learn whether the login object
    // is still current.
    m_user = user;
    session().setUser(user.toVariant().toMap());
}

Value ServerAPI::storedUser() const {
    // The session keeps the object as a map, whose keys are sorted; the objects that went into it
    // keep the order the login object was made in.
    const QVariantMap current = session().User();
    // The comparison is by content. If the session's user still equals the login object, that
    // object is sent again; if it equals the last "updateUser", that one is. Only a user matching
    // neither is rebuilt from the map, with its keys in sorted order.
    if (m_user.toVariant().toMap() == current)
        return m_user;
    if (m_myClient && m_myClient->lastUser().toVariant().toMap() == current)
        return m_myClient->lastUser();
    return Value::fromVariant(current);
}

void ServerAPI::LoginPlayback(const QString& url, const QString& room, const QString& screenName) {
    ErrorServices::guard([&] {
        // Playback leaves the session's server url and the relogin count alone, because its status
        // handler never schedules a new login. The room name is used as given, without lowering
        // its case.
        ISession& s = session();
        const Value user = Value::object({{kScreenName, screenName}});
        storeUser(user);
        s.setScreenName(screenName);
        s.setRoomName(room);
        openConnection(url + room + QStringLiteral("/playback"), {user}, Kind::Playback, true);
    });
}

void ServerAPI::LoginStandAlonePlayback() {
    ErrorServices::guard([&] {
        storeUser(Value::object());
        // The local mode: no server; the address then reads "null".
        openConnection(QStringLiteral("null"), {}, Kind::Playback, false);
    });
}

void ServerAPI::openConnection(const QString& address, const QList<Value>& args, Kind kind, bool amf0) {
    // A waiting relogin is cancelled first, or it would later replace the connection opened here.
    // The shared objects go before the connection they are bound to.
    m_reloginTimer.stop();
    dropSharedObjects();
    dropConnection();
    auto* nc = new NetConnection(this);
    if (amf0) {
        nc->setClient(m_myClient.get());
        // Encoding 0 is AMF0. It has to be chosen before connect(), which already sends the login
        // arguments.
        nc->setObjectEncoding(0);
    }
    // Listening first: the local connection reports its success from within connect().
    if (kind == Kind::Server)
        nc->addEventListener(NetStatusEvent::NET_STATUS, this, &ServerAPI::OnConnectionNetStatus);
    else
        nc->addEventListener(NetStatusEvent::NET_STATUS, this, &ServerAPI::OnPlaybackConnectionNetStatus);
    // m_nc must be in place before connect(): when the local connection succeeds inside that call,
    // the playback handler already reads m_nc.
    writeProperty(this, m_nc, nc, "nc", &ServerAPI::ncChanged);
    qCDebug(lcLegacy).noquote() << "ServerAPI: connecting to" << address;
    nc->connect(address, args);
}

void ServerAPI::dropConnection() {
    NetConnection* old = m_nc;
    if (!old)
        return;
    // The listeners go before close(), so that dropping a connection on purpose is not taken for a
    // lost one, which would dispatch CONNECTION_CLOSED and schedule a relogin.
    old->removeListenersOf(this);
    old->setClient(nullptr);
    old->close();
    // We may be inside one of its own reports.
    old->deleteLater();
    writeProperty(this, m_nc, static_cast<NetConnection*>(nullptr), "nc", &ServerAPI::ncChanged);
}

void ServerAPI::OnConnectionNetStatus(NetStatusEvent& e) {
    ErrorServices::guard([&] {
        ErrorServices::RecordNetStatusEvent(e);
        const QString code = e.code();
        qCDebug(lcLegacy).noquote() << "ServerAPI.OnConnectionNetStatus" << code;
        if (code == status::ConnectSuccess) {
            // scheduleRelogin measures from this moment whether the connection lasted long enough
            // to count as stable.
            m_connectedAt = platform::Clock::instance().elapsed();
            session().setIsLoggedIn(true);
            // The shared objects are joined before the event goes out, so a listener of
            // LOGIN_SUCCESS can already call SetCursorPosition or DrawLine, which throw while
            // theirs is missing. The room and speaker requests follow once the listeners have
            // prepared themselves.
            setupSharedObjects();
            ev::LoginEvent success(ev::LoginEvent::LOGIN_SUCCESS, false);
            dispatchEvent(success);
            UpdateRoom();
            UpdateSpeakers();
        } else if (code == status::ConnectRejected || code == status::ConnectFailed ||
                   code == status::ConnectInvalidApp) {
            // A refused or failed attempt is reported but schedules nothing itself; new logins
            // start only from the closing branch below.
            ev::LoginEvent fail(ev::LoginEvent::LOGIN_FAIL, false);
            dispatchEvent(fail);
        } else if (code == status::ConnectClosed || code == status::ConnectAppShutdown) {
            // The event goes out before the relogin is considered, so a listener that calls
            // CloseConnection in response still prevents it.
            ev::LoginEvent closed(ev::LoginEvent::CONNECTION_CLOSED, false);
            dispatchEvent(closed);
            scheduleRelogin();
        } else {
            foundation::util::Alert::show(code);
        }
    });
}

// The playback counterpart dispatches its events with the playback argument true. Codes outside
// these two groups, a closed connection among them, are recorded and otherwise ignored.
void ServerAPI::OnPlaybackConnectionNetStatus(NetStatusEvent& e) {
    ErrorServices::guard([&] {
        ErrorServices::RecordNetStatusEvent(e);
        const QString code = e.code();
        if (code == status::ConnectSuccess) {
            session().setIsPlayback(true);
            session().setIsLoggedIn(true);
            // The local mode has no server to share state with. Its shared objects stay null, and
            // SetCursorPosition and DrawLine therefore raise an error there.
            if (m_nc && !m_nc->isLocal())
                setupSharedObjects();
            ev::LoginEvent success(ev::LoginEvent::LOGIN_SUCCESS, true);
            dispatchEvent(success);
        } else if (code == status::ConnectRejected || code == status::ConnectFailed ||
                   code == status::ConnectInvalidApp) {
            ev::LoginEvent fail(ev::LoginEvent::LOGIN_FAIL, true);
            dispatchEvent(fail);
        }
    });
}

void ServerAPI::scheduleRelogin() {
    if (!_ReconnectOnConnectionLoss || m_dismissed) {
        qCDebug(lcLegacy) << "ServerAPI: connection closed; no new login";
        return;
    }
    const qint64 now = platform::Clock::instance().elapsed();
    // A negative m_connectedAt means that no connection has succeeded yet. The count restarts only
    // when kStableConnectionMs has passed since the last success, so a server that accepts and
    // soon drops the client still uses up the attempts.
    if (m_connectedAt >= 0 && now - m_connectedAt >= kStableConnectionMs)
        m_relogins = 0;
    if (m_relogins >= kMaxRelogins) {
        qCWarning(lcLegacy) << "ServerAPI: connection closed after" << m_relogins
                            << "new logins in a row; giving up";
        return;
    }
    // The wait doubles with each attempt: counts 0, 1 and 2 give one, two and four times
    // kFirstReloginWaitMs. The shift uses the count before it is raised, and the check above keeps
    // it below kMaxRelogins.
    const int wait = kFirstReloginWaitMs << m_relogins;
    ++m_relogins;
    qCDebug(lcLegacy) << "ServerAPI: logging in again in" << wait << "ms, attempt" << m_relogins;
    m_reloginTimer.start(wait);
}

void ServerAPI::relogin() {
    ErrorServices::guard([&] {
        // Both conditions are tested again because either may have changed while the timer was
        // running.
        if (!_ReconnectOnConnectionLoss || m_dismissed)
            return;
        ISession& s = session();
        LoginUser(s.FMSUrl(), s.RoomName(), storedUser());
    });
}

void ServerAPI::CloseConnection() {
    ErrorServices::guard([&] {
        // Cleared before close(), so that the closure reported for it still reaches the listeners
        // but starts no new login. The login methods leave this flag as they find it.
        _ReconnectOnConnectionLoss = false;
        m_reloginTimer.stop();
        if (m_nc)
            m_nc->close();
    });
}

// Shared objects ----------------------------------------------------------------------------------

void ServerAPI::setupSharedObjects() {
    dropSharedObjects();
    const QString uri = m_nc->uri();
    // Sets up one shared object without connecting it. The listeners are keyed to this object,
    // which lets dropSharedObjects and the destructor remove them together; the name or "status"
    // tells them apart. A null onSync leaves out the sync listener.
    auto join = [&](const QString& name, void (ServerAPI::*onSync)()) {
        auto so = SharedObject::getRemote(name, uri, false);
        if (onSync)
            so->addEventListener(
                SyncEvent::SYNC, platform::ListenerKey{this, name.toUtf8()},
                [this, onSync](platform::Event&) { ErrorServices::guard([&] { (this->*onSync)(); }); });
        so->addEventListener(NetStatusEvent::NET_STATUS, platform::ListenerKey{this, "status"},
                             [](platform::Event& e) {
                                 ErrorServices::guard([&] {
                                     ErrorServices::RecordNetStatusEvent(static_cast<NetStatusEvent&>(e));
                                 });
                             });
        return so;
    };
    timer_so_ = join(QStringLiteral("timer_so"), &ServerAPI::onTimerSync);
    users_so = join(QStringLiteral("users_so"), nullptr);
    // No slot of this object is read here. It serves as a second path for the server's calls,
    // which reach the same MyClient as those on the connection.
    users_so->setClient(m_myClient.get());
    poll_so = join(QStringLiteral("poll_so"), &ServerAPI::onPollSync);
    cursor_so = join(QStringLiteral("cursor_so"), &ServerAPI::onCursorSync);
    recording_so = join(QStringLiteral("recording_so"), &ServerAPI::onRecordingSync);
    drawing_so_ = join(QStringLiteral("drawing_so"), &ServerAPI::onDrawingSync);
    // Connecting waits until all six are stored with their listeners attached. The sync handlers
    // use the members without a null check, so a sync reported early must find them set.
    for (auto* so : {timer_so_.get(), users_so.get(), poll_so.get(), cursor_so.get(), recording_so.get(),
                     drawing_so_.get()})
        so->connect(m_nc);
    // The raw pointers only publish the objects as properties and own nothing; dropSharedObjects
    // sets them back to null when it releases the owners.
    writeProperty(this, m_timerSoRaw, timer_so_.get(), "timer_so", &ServerAPI::timer_soChanged);
    writeProperty(this, m_drawingSoRaw, drawing_so_.get(), "drawing_so", &ServerAPI::drawing_soChanged);
}

void ServerAPI::dropSharedObjects() {
    for (auto* so : {&timer_so_, &users_so, &poll_so, &cursor_so, &recording_so, &drawing_so_}) {
        if (!*so)
            continue;
        (*so)->removeListenersOf(this);
        // Only the client that was put there by this class is taken off; a different one stays in
        // place.
        if ((*so)->client() == m_myClient.get())
            (*so)->setClient(nullptr);
        (*so)->close();
        so->reset();
    }
    writeProperty(this, m_timerSoRaw, static_cast<SharedObject*>(nullptr), "timer_so",
                  &ServerAPI::timer_soChanged);
    writeProperty(this, m_drawingSoRaw, static_cast<SharedObject*>(nullptr), "drawing_so",
                  &ServerAPI::drawing_soChanged);
}

void ServerAPI::onTimerSync() {
    // Until the server has written its slots, this reports an empty speaker and a time of 0, so
    // listeners cannot tell an unwritten timer from one that has run out.
    ev::TimerEvent e(ev::TimerEvent::TIMER_UPDATE, textSlot(*timer_so_, QStringLiteral("speaker")),
                     intSlot(*timer_so_, QStringLiteral("timer")));
    dispatchEvent(e);
}

void ServerAPI::onPollSync() {
    ev::PollingEvent e(ev::PollingEvent::POLLING_ENABLED_CHANGED,
                       poll_so->get(QStringLiteral("pollingOn")).toBool());
    dispatchEvent(e);
}

void ServerAPI::onCursorSync() {
    ev::CursorEvent e(ev::CursorEvent::POSITION_CHANGE, true, realSlot(*cursor_so, QStringLiteral("x")),
                      realSlot(*cursor_so, QStringLiteral("y")));
    dispatchEvent(e);
}

void ServerAPI::onRecordingSync() {
    const bool saving = recording_so->get(QStringLiteral("saveRecording")).toBool();
    // Listeners hear of the change before the session is updated, so during the event they must
    // take the state from the event and not from the session.
    ev::RecordingEvent e(ev::RecordingEvent::RECORDING_SESSION_CHANGED, saving);
    dispatchEvent(e);
    session().setRecordSession(saving);
}

void ServerAPI::onDrawingSync() {
    roomapi::DrawingEvent e(roomapi::DrawingEvent::DRAWING_UPDATE, intSlot(*drawing_so_, QStringLiteral("x")),
                            intSlot(*drawing_so_, QStringLiteral("y")),
                            intSlot(*drawing_so_, QStringLiteral("color")),
                            drawing_so_->get(QStringLiteral("startDrawing")).toBool());
    dispatchEvent(e);
}

void ServerAPI::SetCursorPosition(int x, int y) {
    ErrorServices::guard([&] {
        if (!cursor_so)
            throw platform::IllegalOperationError(QStringLiteral("SetCursorPosition: not logged in"));
        // Both slots are written before the event, because onCursorSync reads the position back
        // from the shared object. Calling it directly lets local listeners follow the move without
        // waiting for a sync report.
        cursor_so->setProperty(QStringLiteral("x"), x);
        cursor_so->setProperty(QStringLiteral("y"), y);
        onCursorSync();
    });
}

void ServerAPI::DrawLine(int x, int y, int color, bool startDrawing) {
    ErrorServices::guard([&] {
        if (!drawing_so_)
            throw platform::IllegalOperationError(QStringLiteral("DrawLine: not logged in"));
        // The four slots describe one step of a line and must all be written before onDrawingSync
        // reads them, or the event would mix the new point with the previous colour or start flag.
        drawing_so_->setProperty(QStringLiteral("x"), x);
        drawing_so_->setProperty(QStringLiteral("y"), y);
        drawing_so_->setProperty(QStringLiteral("color"), color);
        drawing_so_->setProperty(QStringLiteral("startDrawing"), startDrawing);
        onDrawingSync();
    });
}

// Client calls ------------------------------------------------------------------------------------

void ServerAPI::send(const QString& name, const QList<Value>& args, const Responder& responder) {
    // The commands below all pass through here. The check covers a missing connection only: m_nc
    // is set as soon as connecting begins, so it does not prove that the login has succeeded.
    ErrorServices::guard([&] {
        if (!m_nc)
            throw platform::IllegalOperationError(
                QStringLiteral("%1: the older client has no connection").arg(name));
        m_nc->call(name, responder, args);
    });
}

void ServerAPI::SendPublicTextMessage(const QString& message) {
    send(QStringLiteral("msgFromClient"), {message});
}
void ServerAPI::SendPrivateTextMessage(const QString& message, const QString& screenName) {
    send(QStringLiteral("msgFromClientPrivate"), {message, screenName});
}
void ServerAPI::SetSpeakerTime(int seconds) {
    send(QStringLiteral("setSpeakerTime"), {seconds});
}
void ServerAPI::ResetTimer() {
    send(QStringLiteral("resetTimer"));
}
void ServerAPI::NextSpeaker() {
    send(QStringLiteral("nextSpeaker"));
}
void ServerAPI::ChatDisable() {
    send(QStringLiteral("chatDisable"));
}
void ServerAPI::HandInputVisible() {
    send(QStringLiteral("handInputVisible"));
}
void ServerAPI::ClearViewers() {
    send(QStringLiteral("clearViewers"));
}

void ServerAPI::AudioWorking(Value user) {
    ErrorServices::guard([&] {
        const QString flag = QStringLiteral("audioWorking");
        // The flag is flipped before the call is sent, so it stays flipped in the caller's object
        // even if there is no connection to send on.
        user.set(flag, !user.get(flag).toBool()); // the caller's object: values share their node
        send(flag, {user});
    });
}

void ServerAPI::RaiseUsersHand(Value user) {
    ErrorServices::guard([&] {
        const QString flag = QStringLiteral("handRaised");
        // The one call serves both directions: a user whose handRaised is true is sent with false,
        // which lowers the hand. As in AudioWorking, the caller's object changes too.
        user.set(flag, !user.get(flag).toBool());
        send(QStringLiteral("raiseHand"), {user});
    });
}

void ServerAPI::EnterQueue(const QString& screenName) {
    send(QStringLiteral("enterQueue"), {screenName});
}
void ServerAPI::DemoteUser(const QString& screenName) {
    send(QStringLiteral("demoteUser"), {screenName});
}
void ServerAPI::ChatUser(const QString& screenName) {
    send(QStringLiteral("chatUser"), {screenName});
}
void ServerAPI::ChatUserClose(const QString& screenName) {
    send(QStringLiteral("chatUserClose"), {screenName});
}
void ServerAPI::MuteUser(const QString& screenName) {
    send(QStringLiteral("muteUser"), {screenName});
}
void ServerAPI::EjectUser(const QString& screenName) {
    send(QStringLiteral("ejectUser"), {screenName});
}
void ServerAPI::ResetUserStream(const QString& screenName) {
    send(QStringLiteral("resetUserStream"), {screenName});
}
void ServerAPI::ClearAudioNotice(const QString& screenName) {
    send(QStringLiteral("clearAudioNotice"), {screenName});
}
void ServerAPI::AddToSpeakersQueue(const QString& screenName) {
    // Adding and removing share one server call and differ only in the second argument.
    send(QStringLiteral("speakerFromClient"), {screenName, QStringLiteral("add")});
}
void ServerAPI::RemoveFromSpeakersQueue(const QString& screenName) {
    send(QStringLiteral("speakerFromClient"), {screenName, QStringLiteral("remove")});
}
void ServerAPI::UpdateModeratorTools(const QString& screenName) {
    send(QStringLiteral("updateModeratorTools"), {screenName});
}
void ServerAPI::SetVideoVolume(int level) {
    send(QStringLiteral("setVideoVolume"), {level});
}
void ServerAPI::SetSpeakerVolumne(int level) {
    send(QStringLiteral("setSpeakerVolume"), {level});
}
void ServerAPI::ShowCursor(bool show) {
    send(QStringLiteral("showCursor"), {show});
}
void ServerAPI::UpdateFiles() {
    send(QStringLiteral("updateFiles"));
}
void ServerAPI::UpdateRoom() {
    send(QStringLiteral("updateRoom"));
}
void ServerAPI::UpdateSpeakers() {
    send(QStringLiteral("updateSpeakers"));
}
void ServerAPI::CheckBandwidth(const QString& streamName) {
    send(QStringLiteral("checkBandwidth"), {streamName});
}
void ServerAPI::LoadFile(const QString& fileName) {
    send(QStringLiteral("loadFile"), {fileName});
}
void ServerAPI::LoadWebPage(const QString& webpageUrl) {
    send(QStringLiteral("loadWebpage"), {webpageUrl});
}
void ServerAPI::LoadVideo(const QString& streamName) {
    send(QStringLiteral("loadVideo"), {streamName});
}
void ServerAPI::ClearSpeakersQueue() {
    send(QStringLiteral("clearSpeakersQueue_01"));
}
void ServerAPI::InterruptSpeaker() {
    send(QStringLiteral("interruptSpeaker"));
}
void ServerAPI::InterruptAndKickSpeaker() {
    send(QStringLiteral("interruptAndKickSpeaker"));
}
void ServerAPI::CloseDiscussion() {
    // This asks the server to end the discussion and leaves the connection open, unlike
    // CloseConnection, which acts on this client alone.
    send(QStringLiteral("closeSession"));
}
void ServerAPI::StartRecording() {
    send(QStringLiteral("startRecording"));
}
void ServerAPI::StopRecording() {
    send(QStringLiteral("stopRecording"));
}
void ServerAPI::ClearHistory() {
    send(QStringLiteral("clearHistory"));
}
void ServerAPI::DoGarbageCollection() {
    send(QStringLiteral("doGC"));
}
void ServerAPI::GetSpeakerPlaybackList(const Responder& responder) {
    // The answer goes to the caller's responder, as in GetStreamLength. Without a connection
    // send() raises its error before the call is made, and the responder then hears nothing.
    send(QStringLiteral("getSpeakerPlaybackList"), {}, responder);
}
void ServerAPI::GetStreamLength(const QString& streamName, const Responder& responder) {
    send(QStringLiteral("getStreamLength"), {streamName}, responder);
}

} // namespace services::boundary
