/*
 * Receives the older server's calls by name and turns them into events or session changes. invoke
 * looks the name up in a table filled by the constructor, logs the call and runs the entry, which
 * converts the arguments and calls the matching method. Most methods defined here build an event
 * on the stack and dispatch it at once, so listeners must not keep a pointer to it. updateUser
 * writes the user and screen name to the session, and ejectUser later compares against that screen
 * name.
 */
#include "services/boundary/MyClient.h"

#include "platform/core/Logging.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/events/BandwidthEvent.h"
#include "services/events/CursorEvent.h"
#include "services/events/LoadAssetEvent.h"
#include "services/events/MessageEvent.h"
#include "services/events/RoomMembersEvent.h"
#include "services/events/SpeakersQueueEvent.h"
#include "services/events/VolumeEvent.h"

namespace services::boundary {

using platform::amf::Value;
namespace ev = services::events;

namespace {

// Member objects carry the credentials of their logins; a trace shows that they are there, not
// what they are.
QVariant redacted(const QVariant& v) {
    // Keys are matched exactly, including case, so a member holding a credential under another
    // name has to be added here.
    static const QStringList secrets = {QStringLiteral("ticket"), QStringLiteral("sessionID"),
                                        QStringLiteral("visa")};
    if (v.typeId() == QMetaType::QVariantMap) {
        // Works on a copy, so the arguments handed to the callback keep their real values. A map
        // with screenName and visa keeps the first and shows <hidden> for the second; a map or
        // list stored under a listed key is replaced whole.
        QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            it.value() =
                secrets.contains(it.key()) ? QVariant(QStringLiteral("<hidden>")) : redacted(it.value());
        return m;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList l = v.toList();
        for (QVariant& item : l)
            item = redacted(item);
        return l;
    }
    return v;
}

QString describe(const QList<Value>& args) {
    QStringList parts;
    // Only values with members take the detour through QVariant for redaction; the others are
    // printed directly.
    for (const Value& v : args)
        parts.append(v.hasMembers() ? Value::fromVariant(redacted(v.toVariant())).toDebugString()
                                    : v.toDebugString());
    return parts.join(QStringLiteral(", "));
}

// Texts and flags as the older server sends them; anything else reads as none or false.
QString text(const QList<Value>& a, qsizetype i) {
    // QList::value gives a default Value for an index past the end, so a call with too few
    // arguments does not read out of range.
    const Value v = a.value(i);
    return v.isString() ? v.toString() : QString();
}
double real(const QList<Value>& a, qsizetype i) {
    const Value v = a.value(i);
    // NaN marks a missing or non-numeric argument, which 0 could not, since 0 is a valid number.
    // NaN compares unequal even to itself, so test it with qIsNaN.
    return v.isNumber() ? v.toDouble() : qQNaN();
}

// The member lists and the queue: a list as sent; anything else is an empty list.
QVariantList listOf(const Value& v) {
    // Converts the elements to QVariant, the form the member and queue events take.
    return v.isArray() || v.isVector() ? v.toVariant().toList() : QVariantList();
}

} // namespace

// The session is not owned and may be null: ejectUser then does nothing, and updateUser checks it
// before use.
MyClient::MyClient(ISession* session, QObject* parent) : QObject(parent), _Session(session) {
    addOperations();
}

MyClient::~MyClient() = default;

void MyClient::addOperations() {
    // Adapts a callback without a result to the table's signature by returning a default Value
    // after the call.
    auto none = [](auto f) {
        return [f](const QList<Value>& a) {
            f(a);
            return Value();
        };
    };
    // The keys are the names the server calls, so renaming a C++ method must not change them. The
    // entries capture this and run only on invoke, not during construction, so a virtual call from
    // them reaches an override in a derived class.
    m_operations = {
        {QStringLiteral("setHistory"), none([this](auto& a) { setHistory(text(a, 0)); })},
        {QStringLiteral("chatDisable"), none([this](auto& a) { chatDisable(a.value(0).toBool()); })},
        {QStringLiteral("chatAdmin"), none([this](auto& a) { chatAdmin(text(a, 0)); })},
        {QStringLiteral("chatAdminClose"), none([this](auto& a) { chatAdminClose(text(a, 0)); })},
        {QStringLiteral("redirectToLobby"), none([this](auto&) { redirectToLobby(); })},
        {QStringLiteral("disableSpeakBtn"), none([this](auto&) { disableSpeakBtn(); })},
        {QStringLiteral("resetStream"), none([this](auto&) { resetStream(); })},
        {QStringLiteral("clearViewers"), none([this](auto&) { clearViewers(); })},
        {QStringLiteral("updateFiles"), none([this](auto&) { updateFiles(); })},
        {QStringLiteral("setScaling"), none([this](auto& a) { setScaling(a.value(0).toBool()); })},
        {QStringLiteral("handInput"), none([this](auto& a) { handInput(a.value(0).toBool()); })},
        {QStringLiteral("onBWCheck"), [this](const QList<Value>& a) { return Value(onBWCheck(a.value(0))); }},
        {QStringLiteral("onBWDone"), none([this](auto& a) { onBWDone(real(a, 0), text(a, 1)); })},
        {QStringLiteral("selectText"), none([this](auto& a) { selectText(a.value(0)); })},
        {QStringLiteral("showCursor"), none([this](auto& a) { showCursor(a.value(0).toBool()); })},
        {QStringLiteral("setVideoVolume"), none([this](auto& a) { setVideoVolume(real(a, 0)); })},
        {QStringLiteral("setSpeakerVolume"), none([this](auto& a) { setSpeakerVolume(real(a, 0)); })},
        {QStringLiteral("loadVideo"), none([this](auto& a) { loadVideo(text(a, 0)); })},
        {QStringLiteral("loadFile"), none([this](auto& a) { loadFile(text(a, 0)); })},
        {QStringLiteral("loadWebpage"), none([this](auto& a) { loadWebpage(text(a, 0)); })},
        {QStringLiteral("startPlaying"), none([this](auto&) { startPlaying(); })},
        {QStringLiteral("close"), none([this](auto&) { close(); })},
        {QStringLiteral("muteUser"), none([this](auto& a) { muteUser(text(a, 0)); })},
        {QStringLiteral("ejectUser"), none([this](auto& a) { ejectUser(text(a, 0)); })},
        {QStringLiteral("updateUser"), none([this](auto& a) { updateUser(a.value(0)); })},
        {QStringLiteral("updateServerInterface_01"),
         none([this](auto& a) { updateServerInterface_01(a.value(0)); })},
        {QStringLiteral("updateAdmins_01"), none([this](auto& a) { updateAdmins_01(a.value(0)); })},
        {QStringLiteral("updateModerators_01"), none([this](auto& a) { updateModerators_01(a.value(0)); })},
        {QStringLiteral("updateObservers_01"), none([this](auto& a) { updateObservers_01(a.value(0)); })},
        {QStringLiteral("loadVideo_01"), none([this](auto& a) { loadVideo_01(text(a, 0), real(a, 1)); })},
        {QStringLiteral("updateRoom"), none([this](auto& a) { updateRoom(a.value(0)); })},
        {QStringLiteral("speakersFromSrvr"),
         none([this](auto& a) { speakersFromSrvr(a.value(0), a.value(1).toBool()); })},
        {QStringLiteral("msgFromSrvr"), none([this](auto& a) { msgFromSrvr(text(a, 0)); })},
        {QStringLiteral("msgFromSrvrPrivate"),
         none([this](auto& a) { msgFromSrvrPrivate(text(a, 0), text(a, 1)); })},
        {QStringLiteral("startSpeaking"), none([this](auto&) { startSpeaking(); })},
        {QStringLiteral("stopSpeaking"), none([this](auto&) { stopSpeaking(); })},
    };
}

// Uses the same table as invoke: a name for which this is false gets a default Value there, with
// no call made.
bool MyClient::hasOperation(const QString& name) const {
    return m_operations.contains(name);
}

QString MyClient::traceOf(const QString& name, const QList<Value>& args) {
    return QStringLiteral("MyClient.") + name + QLatin1Char('(') + describe(args) + QLatin1Char(')');
}

Value MyClient::invoke(const QString& name, const QList<Value>& args) {
    const auto it = m_operations.constFind(name);
    // An unknown name is ignored before anything is logged.
    if (it == m_operations.constEnd())
        return Value();
    // Calls to these callbacks leave no trace line.
    static const QStringList untraced = {QStringLiteral("onBWCheck"), QStringLiteral("onBWDone"),
                                         QStringLiteral("updateUser"), QStringLiteral("startSpeaking"),
                                         QStringLiteral("stopSpeaking")};
    // qCDebug evaluates its arguments only when the category is enabled, so the trace text costs
    // nothing otherwise.
    if (!untraced.contains(name))
        qCDebug(lcLegacy).noquote() << traceOf(name, args);
    if (name == QLatin1String("onBWCheck"))
        return (*it)(args); // the one callback outside the guard
    // The guard hands the entry's return value back as the answer to the call.
    return ErrorServices::guard([&] { return (*it)(args); });
}

// For events that carry nothing but their type.
void MyClient::raise(const QString& type) {
    platform::Event e(type);
    dispatchEvent(e);
}

// Runs the m_dismissed hook if one is set; redirectToLobby, close and our own ejectUser all end up
// here.
void MyClient::dismissed() {
    if (m_dismissed)
        m_dismissed();
}

void MyClient::setHistory(const QString& msg) {
    ev::MessageEvent e(ev::MessageEvent::ALL_MESSAGE_UPDATE, msg);
    dispatchEvent(e);
}

// Both texts stay null, as the flag is all this event has to say. It is passed on as received, not
// inverted, despite the method's name.
void MyClient::chatDisable(bool enabled) {
    ev::MessageEvent e(ev::MessageEvent::CHAT_DISABLE, QString(), QString(), enabled);
    dispatchEvent(e);
}

// The opener goes in the place where msgFromSrvrPrivate puts the screen name; the message text
// stays null.
void MyClient::chatAdmin(const QString& chatOpener) {
    ev::MessageEvent e(ev::MessageEvent::ADMIN_CHAT_OPEN, QString(), chatOpener);
    dispatchEvent(e);
}

void MyClient::chatAdminClose(const QString& chatCloser) {
    ev::MessageEvent e(ev::MessageEvent::ADMIN_CHAT_CLOSE, QString(), chatCloser);
    dispatchEvent(e);
}

// The hook runs before the event, so listeners of REDIRECTTOLOBBY see the state it leaves behind.
void MyClient::redirectToLobby() {
    dismissed();
    raise(REDIRECTTOLOBBY);
}

void MyClient::disableSpeakBtn() {
    raise(DISABLESPEAKBUTTON);
}

void MyClient::resetStream() {
    raise(RESET_STREAM);
}

void MyClient::clearViewers() {
    raise(CLEAR_VIEWERS);
}

// Counts the checks over the object's lifetime: if the counter starts at 0, the first three calls
// answer 1, 2 and 3. The argument is not used.
double MyClient::onBWCheck(const Value&) {
    m_counter += 1;
    return m_counter;
}

void MyClient::onBWDone(double bw, const QString& streamName) {
    ev::BandwidthEvent e(ev::BandwidthEvent::DONE, streamName, bw);
    dispatchEvent(e);
}

// Only the visibility matters here; the two zeros fill the event's remaining arguments.
void MyClient::showCursor(bool showing) {
    ev::CursorEvent e(ev::CursorEvent::VISIBLE_CHANGE, showing, 0, 0);
    dispatchEvent(e);
}

void MyClient::setVideoVolume(double level) {
    ev::VolumeEvent e(ev::VolumeEvent::SET_VIDEO_VOLUME, level);
    dispatchEvent(e);
}

void MyClient::setSpeakerVolume(double level) {
    ev::VolumeEvent e(ev::VolumeEvent::SET_SPEAKER_VOLUME, level);
    dispatchEvent(e);
}

// Raises the same event as loadVideo_01 with position 0, so one listener serves both forms.
void MyClient::loadVideo(const QString& streamName) {
    ev::LoadAssetEvent e(ev::LoadAssetEvent::LOAD_VIDEO, streamName, QString(), QString(), 0);
    dispatchEvent(e);
}

void MyClient::loadFile(const QString& filename) {
    ev::LoadAssetEvent e(ev::LoadAssetEvent::LOAD_FILE, QString(), filename);
    dispatchEvent(e);
}

void MyClient::loadWebpage(const QString& url) {
    ev::LoadAssetEvent e(ev::LoadAssetEvent::LOAD_WEBPAGE, QString(), QString(), url);
    dispatchEvent(e);
}

// Ends with the hook alone; unlike redirectToLobby, it raises no event.
void MyClient::close() {
    dismissed();
}

void MyClient::ejectUser(const QString& userName) {
    // The server names the member it ejects; only our own ejection ends the logins.
    if (_Session && !userName.isEmpty() && userName == _Session->ScreenName())
        dismissed();
}

void MyClient::updateUser(const Value& user) {
    // The session is dereferenced right below, so this check has to stay first.
    ErrorServices::EnsureVariableNotNull(_Session, QStringLiteral("_Session"));
    // A screen name that is not a text is stored as a null QString, which replaces the earlier
    // name. From then on ejectUser matches no one, as it skips empty names.
    _Session->setScreenName(user.get(QStringLiteral("screenName")).isString()
                                ? user.get(QStringLiteral("screenName")).toString()
                                : QString());
    // The AMF value is kept as received, while the session gets the user as a variant map.
    m_lastUser = user;
    _Session->setUser(user.toVariant().toMap());
}

// A value that is not a list still raises the event, with an empty list; the moderator, observer
// and room updates do the same.
void MyClient::updateAdmins_01(const Value& admins) {
    ev::RoomMembersEvent e(ev::RoomMembersEvent::UPDATE_ADMIN_ROOM_MEMBERS_01, listOf(admins));
    dispatchEvent(e);
}

void MyClient::updateModerators_01(const Value& moderators) {
    ev::RoomMembersEvent e(ev::RoomMembersEvent::UPDATE_MODERATOR_ROOM_MEMBERS_01, listOf(moderators));
    dispatchEvent(e);
}

void MyClient::updateObservers_01(const Value& observers) {
    ev::RoomMembersEvent e(ev::RoomMembersEvent::UPDATE_OBSERVER_ROOM_MEMBERS_01, listOf(observers));
    dispatchEvent(e);
}

void MyClient::loadVideo_01(const QString& streamName, double playPosition) {
    ev::LoadAssetEvent e(ev::LoadAssetEvent::LOAD_VIDEO, streamName, QString(), QString(), playPosition);
    dispatchEvent(e);
}

void MyClient::updateRoom(const Value& roomLayout) {
    ev::RoomMembersEvent e(ev::RoomMembersEvent::UPDATE_ROOM_MEMBERS, listOf(roomLayout));
    dispatchEvent(e);
}

// The flag is passed on beside the list; it does not decide whether the event is raised.
void MyClient::speakersFromSrvr(const Value& speakers, bool isChanged) {
    ev::SpeakersQueueEvent e(ev::SpeakersQueueEvent::UPDATE_SPEAKERS_QUEUE, listOf(speakers), isChanged);
    dispatchEvent(e);
}

void MyClient::msgFromSrvr(const QString& msg) {
    ev::MessageEvent e(ev::MessageEvent::PUBLIC_MESSAGE_UPDATE, msg);
    dispatchEvent(e);
}

// Arguments arrive as message, then screen name, and the event takes them in the same order.
void MyClient::msgFromSrvrPrivate(const QString& msg, const QString& screenName) {
    ev::MessageEvent e(ev::MessageEvent::PRIVATE_MESSAGE_UPDATE, msg, screenName);
    dispatchEvent(e);
}

// Like stopSpeaking, changes no state here; what follows is up to the event's listeners.
void MyClient::startSpeaking() {
    raise(START_SPEAKING);
}

void MyClient::stopSpeaking() {
    raise(STOP_SPEAKING);
}

} // namespace services::boundary
