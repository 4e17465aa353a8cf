// The client calls of the older room application, one operation each.
#include "LegacyProtocol.h"
#include "LegacyRoom.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rtmp/server/ServerClient.h"

#include <QPointer>

namespace standin::legacy {

using amf::Value;
using namespace protocol;
using platform::ArgumentError;
using platform::rtmp::ServerClient;

namespace {

// Reads through value(), so a call with too few arguments does not index past the list. `i` counts
// from 0 but the messages count from 1: a bad a[1] is reported as "argument 2". The limit is
// inclusive and counts UTF-16 units, so a character outside the basic plane uses two of them.
QString textArg(const QList<Value>& a, qsizetype i, const char* call,
                int maxLength = LegacyLogin::kMaxTextLength) {
    const Value v = a.value(i);
    if (!v.isString())
        throw ArgumentError(
            QStringLiteral("%1: argument %2 must be a text").arg(QLatin1String(call)).arg(i + 1));
    if (v.toString().size() > maxLength)
        throw ArgumentError(QStringLiteral("%1: argument %2 is longer than %3 characters")
                                .arg(QLatin1String(call))
                                .arg(i + 1)
                                .arg(maxLength));
    return v.toString();
}

// Checks the type only; a caller that needs a range has to test it itself, as setSpeakerTime()
// does.
double numberArg(const QList<Value>& a, qsizetype i, const char* call) {
    if (!a.value(i).isNumber())
        throw ArgumentError(
            QStringLiteral("%1: argument %2 must be a number").arg(QLatin1String(call)).arg(i + 1));
    return a.value(i).toDouble();
}

// Accepts both AMF forms that carry named fields. Once it returns, `screenName` is known to be a
// text and callers read it without a further check; no other field has been looked at.
Value userArg(const QList<Value>& a, const char* call) {
    const Value v = a.value(0);
    if ((!v.isObject() && !v.isEcmaArray()) || !v.get(QStringLiteral("screenName")).isString())
        throw ArgumentError(
            QStringLiteral("%1: argument 1 must be a user with a screenName").arg(QLatin1String(call)));
    return v;
}

} // namespace

// Maps the name a client sends to the method that serves it. The table is built once, on first
// use. The key is the wire name, which can differ from the method's: "clearSpeakersQueue_01" runs
// clearSpeakersQueue(). A new client call needs an entry here as well as its declaration.
const QHash<QString, LegacyRoom::Handler>& LegacyRoom::handlers() {
    static const QHash<QString, Handler> table = {
        {QStringLiteral("msgFromClient"), &LegacyRoom::msgFromClient},
        {QStringLiteral("msgFromClientPrivate"), &LegacyRoom::msgFromClientPrivate},
        {QStringLiteral("setSpeakerTime"), &LegacyRoom::setSpeakerTime},
        {QStringLiteral("resetTimer"), &LegacyRoom::resetTimer},
        {QStringLiteral("nextSpeaker"), &LegacyRoom::nextSpeaker},
        {QStringLiteral("chatDisable"), &LegacyRoom::chatDisable},
        {QStringLiteral("handInputVisible"), &LegacyRoom::handInputVisible},
        {QStringLiteral("clearViewers"), &LegacyRoom::clearViewers},
        {QStringLiteral("audioWorking"), &LegacyRoom::audioWorking},
        {QStringLiteral("raiseHand"), &LegacyRoom::raiseHand},
        {QStringLiteral("enterQueue"), &LegacyRoom::enterQueue},
        {QStringLiteral("demoteUser"), &LegacyRoom::demoteUser},
        {QStringLiteral("chatUser"), &LegacyRoom::chatUser},
        {QStringLiteral("chatUserClose"), &LegacyRoom::chatUserClose},
        {QStringLiteral("muteUser"), &LegacyRoom::muteUser},
        {QStringLiteral("ejectUser"), &LegacyRoom::ejectUser},
        {QStringLiteral("resetUserStream"), &LegacyRoom::resetUserStream},
        {QStringLiteral("clearAudioNotice"), &LegacyRoom::clearAudioNotice},
        {QStringLiteral("speakerFromClient"), &LegacyRoom::speakerFromClient},
        {QStringLiteral("updateModeratorTools"), &LegacyRoom::updateModeratorTools},
        {QStringLiteral("setVideoVolume"), &LegacyRoom::setVideoVolume},
        {QStringLiteral("setSpeakerVolume"), &LegacyRoom::setSpeakerVolume},
        {QStringLiteral("showCursor"), &LegacyRoom::showCursor},
        {QStringLiteral("updateFiles"), &LegacyRoom::updateFiles},
        {QStringLiteral("updateRoom"), &LegacyRoom::updateRoom},
        {QStringLiteral("updateSpeakers"), &LegacyRoom::updateSpeakers},
        {QStringLiteral("loadFile"), &LegacyRoom::loadFile},
        {QStringLiteral("loadWebpage"), &LegacyRoom::loadWebpage},
        {QStringLiteral("loadVideo"), &LegacyRoom::loadVideo},
        {QStringLiteral("clearSpeakersQueue_01"), &LegacyRoom::clearSpeakersQueue},
        {QStringLiteral("interruptSpeaker"), &LegacyRoom::interruptSpeaker},
        {QStringLiteral("interruptAndKickSpeaker"), &LegacyRoom::interruptAndKickSpeaker},
        {QStringLiteral("closeSession"), &LegacyRoom::closeSession},
        {QStringLiteral("startRecording"), &LegacyRoom::startRecording},
        {QStringLiteral("stopRecording"), &LegacyRoom::stopRecording},
        {QStringLiteral("clearHistory"), &LegacyRoom::clearHistory},
        {QStringLiteral("doGC"), &LegacyRoom::doGC},
        {QStringLiteral("getSpeakerPlaybackList"), &LegacyRoom::getSpeakerPlaybackList},
        // "checkBandwidth" and "getStreamLength" are answered by the server itself.
    };
    return table;
}

// Chat ------------------------------------------------------------------------------------------

void LegacyRoom::msgFromClient(LegacyMember& c, const QList<Value>& a) {
    const QString message = textArg(a, 0, "msgFromClient", kMaxMessageLength);
    // Switching the chat off silences ordinary members only; whoever canModerate() still writes to
    // everyone.
    if (!m_chatEnabled && !c.canModerate())
        throw platform::IllegalOperationError(QStringLiteral("msgFromClient: the chat is disabled"));
    const QString line = c.screenName + QStringLiteral(": ") + message;
    m_history.append(line);
    // Trims after appending, so the newest line is always kept: with 200 lines stored, the next
    // makes 201 and the oldest goes.
    while (m_history.size() > kMaxHistory)
        m_history.removeFirst();
    broadcast(callback::MSG_FROM_SERVER, {line});
}

// The recipient is resolved before anything is sent, so a bad name produces no half-delivered
// message. Private lines are not added to m_history.
void LegacyRoom::msgFromClientPrivate(LegacyMember& c, const QList<Value>& a) {
    const QString message = textArg(a, 0, "msgFromClientPrivate", kMaxMessageLength);
    LegacyMember& to = target(textArg(a, 1, "msgFromClientPrivate"));
    const QString line = c.screenName + QStringLiteral(": ") + message;
    // Each side hears who the other one is.
    send(to, callback::MSG_FROM_SERVER_PRIVATE, {line, c.screenName});
    // A member writing to themselves gets the line once, not twice.
    if (&to != &c)
        send(c, callback::MSG_FROM_SERVER_PRIVATE, {line, to.screenName});
}

void LegacyRoom::chatDisable(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("chatDisable"));
    // A toggle, not a one-way switch. The broadcast carries the new state of the chat, so despite
    // the callback's name `true` means enabled: the first call in a fresh room sends `false`.
    m_chatEnabled = !m_chatEnabled;
    broadcast(callback::CHAT_DISABLE, {m_chatEnabled});
}

void LegacyRoom::clearHistory(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("clearHistory"));
    m_history.clear();
    broadcast(callback::SET_HISTORY, {QString()});
}

void LegacyRoom::chatUser(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("chatUser"));
    // The target receives the moderator's name, not their own, and so learns who opened the chat;
    // chatUserClose() passes it the same way.
    send(target(textArg(a, 0, "chatUser")), callback::CHAT_ADMIN, {c.screenName});
}

void LegacyRoom::chatUserClose(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("chatUserClose"));
    send(target(textArg(a, 0, "chatUserClose")), callback::CHAT_ADMIN_CLOSE, {c.screenName});
}

// Speakers --------------------------------------------------------------------------------------

void LegacyRoom::setSpeakerTime(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("setSpeakerTime"));
    const double seconds = numberArg(a, 0, "setSpeakerTime");
    // Written as a negated range so that NaN, for which every comparison is false, is refused too.
    // It also has to come before the cast, since converting a double that does not fit an int is
    // undefined. A fraction is cut off: 90.7 becomes 90.
    if (!(seconds >= 0 && seconds <= kMaxSpeakerSeconds))
        throw ArgumentError(QStringLiteral("setSpeakerTime: seconds out of 0..%1").arg(kMaxSpeakerSeconds));
    m_speakerSeconds = int(seconds);
    // The speaker's turn starts over with the new time.
    m_secondsLeft = m_speakerSeconds;
    // Stopped in every case, because a countdown may be running under the old limit. It starts
    // again only when someone is speaking and there is a limit; with 0 seconds the turn runs
    // without one.
    m_tick.stop();
    if (!m_queue.isEmpty() && m_speakerSeconds > 0)
        m_tick.start();
    syncObjects();
}

void LegacyRoom::resetTimer(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("resetTimer"));
    // Gives the current speaker the full time again without changing the limit: at a limit of 120
    // with 45 seconds left, the count returns to 120.
    m_secondsLeft = m_speakerSeconds;
    if (!m_queue.isEmpty() && m_speakerSeconds > 0)
        m_tick.start(); // the next tick a whole second from now
    syncObjects();
}

void LegacyRoom::nextSpeaker(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("nextSpeaker"));
    // The head of the queue is the speaker, so taking it out hands the turn to the next name. On
    // an empty queue the call does nothing.
    if (!m_queue.isEmpty())
        dequeue(m_queue.first());
}

void LegacyRoom::enterQueue(LegacyMember& c, const QList<Value>& a) {
    const QString name = textArg(a, 0, "enterQueue");
    requireSelfOrModerator(c, name, QStringLiteral("enterQueue"));
    // Queues the screenName stored in the member that target() finds, not the client's text, so
    // the queue holds names as the room knows them.
    enqueue(target(name).screenName);
}

// Does the work of enterQueue() and its reverse in one call. Permission is checked before the
// action is read, so someone acting for another member without the right is refused whatever the
// action says.
void LegacyRoom::speakerFromClient(LegacyMember& c, const QList<Value>& a) {
    const QString name = textArg(a, 0, "speakerFromClient");
    const QString action = textArg(a, 1, "speakerFromClient");
    requireSelfOrModerator(c, name, QStringLiteral("speakerFromClient"));
    if (action == QLatin1String("add"))
        enqueue(target(name).screenName);
    else if (action == QLatin1String("remove"))
        dequeue(name);
    else
        throw ArgumentError(
            QStringLiteral("speakerFromClient: action '%1' is neither add nor remove").arg(action));
}

void LegacyRoom::clearSpeakersQueue(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("clearSpeakersQueue_01"));
    // The turn has to end while the queue still names its speaker. startTurn() then runs on the
    // empty queue, and the members are told last, when the new state is settled.
    endTurn();
    m_queue.clear();
    startTurn();
    sendSpeakers(true);
}

void LegacyRoom::interruptSpeaker(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("interruptSpeaker"));
    if (!m_queue.isEmpty())
        dequeue(m_queue.first());
}

void LegacyRoom::interruptAndKickSpeaker(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("interruptAndKickSpeaker"));
    if (m_queue.isEmpty())
        return;
    // Told before the dequeue, because afterwards the first name is somebody else's or the queue
    // is empty. If no member has that name the message is skipped, but the name still leaves the
    // queue. The speaker loses the turn, not the connection.
    if (LegacyMember* speaker = member(m_queue.first()))
        send(*speaker, callback::DISABLE_SPEAK_BTN);
    dequeue(m_queue.first());
}

// Answers the caller alone and changes nothing, so it is open to every member. The names go out in
// queue order, the current speaker first.
void LegacyRoom::updateSpeakers(LegacyMember& c, const QList<Value>&) {
    QList<Value> names;
    for (const QString& n : std::as_const(m_queue))
        names.append(n);
    send(c, callback::SPEAKERS_FROM_SERVER, {Value::array(names), false});
}

// Members ---------------------------------------------------------------------------------------

void LegacyRoom::updateRoom(LegacyMember& c, const QList<Value>&) {
    send(c, callback::UPDATE_ROOM, {layout()});
    sendMembersTo(c);
}

// The client sends a whole user object, but only `screenName` and `audioWorking` are taken from
// it; role flags or other fields inside it have no effect. raiseHand() treats its argument the
// same way.
void LegacyRoom::audioWorking(LegacyMember& c, const QList<Value>& a) {
    const Value user = userArg(a, "audioWorking");
    const QString name = user.get(QStringLiteral("screenName")).toString();
    requireSelfOrModerator(c, name, QStringLiteral("audioWorking"));
    target(name).audioWorking = user.get(QStringLiteral("audioWorking")).toBool();
    sendMembers();
}

void LegacyRoom::raiseHand(LegacyMember& c, const QList<Value>& a) {
    const Value user = userArg(a, "raiseHand");
    const QString name = user.get(QStringLiteral("screenName")).toString();
    requireSelfOrModerator(c, name, QStringLiteral("raiseHand"));
    target(name).handRaised = user.get(QStringLiteral("handRaised")).toBool();
    sendMembers();
}

void LegacyRoom::clearViewers(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("clearViewers"));
    // Hands go down in the room's own records first; otherwise the list sent below would show them
    // raised again.
    for (auto& m : m_members)
        m->handRaised = false;
    broadcast(callback::CLEAR_VIEWERS, {});
    sendMembers();
}

void LegacyRoom::clearAudioNotice(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("clearAudioNotice"));
    // Puts the flag back to `true`, the same value the member's own client would set by reporting
    // working audio.
    target(textArg(a, 0, "clearAudioNotice")).audioWorking = true;
    sendMembers();
}

void LegacyRoom::demoteUser(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("demoteUser"));
    LegacyMember& t = target(textArg(a, 0, "demoteUser"));
    // Both role flags go, since clearing only one would leave the member with the other. The
    // member gets their own new record first, then everyone gets the list.
    t.isModerator = false;
    t.isAdmin = false;
    send(t, callback::UPDATE_USER, {t.toValue()});
    sendMembers();
}

void LegacyRoom::updateModeratorTools(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("updateModeratorTools"));
    LegacyMember& t = target(textArg(a, 0, "updateModeratorTools"));
    t.isModerator = true;
    // A moderator cannot stay an observer, so that flag is cleared. isAdmin is left as it was:
    // this call raises a member to moderator and no further.
    t.isObserver = false;
    send(t, callback::UPDATE_USER, {t.toValue()});
    // Sent only to clients whose interface has this callback; the others learn of the change from
    // the user record above.
    if (t.supports(callback::UPDATE_SERVER_INTERFACE))
        send(
            t, callback::UPDATE_SERVER_INTERFACE,
            {Value::object({{QStringLiteral("isModerator"), true}, {QStringLiteral("isAdmin"), t.isAdmin}})});
    sendMembers();
}

void LegacyRoom::muteUser(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("muteUser"));
    LegacyMember& t = target(textArg(a, 0, "muteUser"));
    // Each call flips the state, so a second one unmutes. The callback carries just the name and
    // not the new state, and it is the same for both directions.
    t.muted = !t.muted;
    send(t, callback::MUTE_USER, {t.screenName});
    sendMembers();
}

void LegacyRoom::ejectUser(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("ejectUser"));
    LegacyMember& t = target(textArg(a, 0, "ejectUser"));
    // Both messages must go out before the disconnect, while there is still a connection to carry
    // them. When moderators eject themselves, `c` and `t` are the same member, so `c` is off
    // limits afterwards as well.
    send(t, callback::EJECT_USER, {t.screenName});
    send(t, callback::REDIRECT_TO_LOBBY);
    // Leaves the room from within: nothing of `t` may be used after this.
    t.client->disconnect();
}

void LegacyRoom::resetUserStream(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("resetUserStream"));
    send(target(textArg(a, 0, "resetUserStream")), callback::RESET_STREAM);
}

void LegacyRoom::closeSession(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("closeSession"));
    // The clients are gathered first because disconnecting inside the loop over m_members would
    // change the vector being walked. QPointer turns null if a client is destroyed while an
    // earlier one is being disconnected. The caller is normally among them, so `c` must not be
    // used after the second loop.
    QList<QPointer<ServerClient>> clients;
    for (auto& m : m_members) {
        // Playback members get no message and keep their connection.
        if (m->playback)
            continue;
        send(*m, callback::CLOSE);
        send(*m, callback::REDIRECT_TO_LOBBY);
        clients.append(m->client);
    }
    // Each disconnect takes its member out of m_members.
    for (const QPointer<ServerClient>& client : clients)
        if (client)
            client->disconnect();
}

// Room-wide settings and assets -----------------------------------------------------------------

void LegacyRoom::handInputVisible(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("handInputVisible"));
    m_pollingOn = !m_pollingOn;
    // The shared objects are brought up to date before the message goes out, so the slot and the
    // callback give the same state.
    syncObjects();
    broadcast(callback::HAND_INPUT, {m_pollingOn});
}

void LegacyRoom::setVideoVolume(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("setVideoVolume"));
    // Relayed and not stored: the room has no field for a volume, so it cannot repeat the value to
    // someone who joins later. setSpeakerVolume() and showCursor() work the same way.
    broadcast(callback::SET_VIDEO_VOLUME, {numberArg(a, 0, "setVideoVolume")});
}

void LegacyRoom::setSpeakerVolume(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("setSpeakerVolume"));
    broadcast(callback::SET_SPEAKER_VOLUME, {numberArg(a, 0, "setSpeakerVolume")});
}

void LegacyRoom::showCursor(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("showCursor"));
    // Only a real AMF boolean passes; a number such as 1 is refused rather than converted.
    if (!a.value(0).isBool())
        throw ArgumentError(QStringLiteral("showCursor: argument 1 must be a flag"));
    broadcast(callback::SHOW_CURSOR, {a.value(0).toBool()});
}

// Open to every member, as it changes nothing in the room and carries no data.
void LegacyRoom::updateFiles(LegacyMember&, const QList<Value>&) {
    broadcast(callback::UPDATE_FILES, {});
}

void LegacyRoom::loadFile(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("loadFile"));
    // The new asset is built in full before it is assigned, so a refused argument leaves the
    // previous one in place. `openedAt` stays 0 because only a video records when it was opened.
    m_asset = {QStringLiteral("file"), textArg(a, 0, "loadFile"), 0};
    broadcast(callback::LOAD_FILE, {m_asset.name});
}

void LegacyRoom::loadWebpage(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("loadWebpage"));
    m_asset = {QStringLiteral("webpage"), textArg(a, 0, "loadWebpage"), 0};
    broadcast(callback::LOAD_WEBPAGE, {m_asset.name});
}

void LegacyRoom::loadVideo(LegacyMember& c, const QList<Value>& a) {
    requireModerator(c, QStringLiteral("loadVideo"));
    // Must be stored before the loop: sendAsset() is given only the member and takes the asset
    // from m_asset.
    m_asset = {QStringLiteral("video"), textArg(a, 0, "loadVideo"), platform::Clock::instance().now()};
    for (auto& m : m_members)
        if (!m->playback)
            sendAsset(*m);
}

void LegacyRoom::startRecording(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("startRecording"));
    // A repeated start is ignored, so the running recording keeps its starting time.
    if (m_recording)
        return;
    // Room is made only when this one would add a new key; a room that already has turns evicts
    // nobody. QHash has no defined order, so which entry goes is arbitrary. Names are keyed in
    // lower case: "Lobby" and "lobby" share their turns.
    if (!m_recorded.contains(m_name.toLower()) && m_recorded.size() >= kMaxRecordedRooms)
        m_recorded.erase(m_recorded.begin()); // bounded: some other room's turns give way
    m_recording = true;
    m_recordingSince = platform::Clock::instance().now();
    if (!m_queue.isEmpty()) {
        // The speaker of the moment is on the recording from its start.
        m_turnSince = m_recordingSince;
        m_recorded[m_name.toLower()].append({m_queue.first(), 0, 0});
    }
    syncObjects();
}

void LegacyRoom::stopRecording(LegacyMember& c, const QList<Value>&) {
    requireModerator(c, QStringLiteral("stopRecording"));
    if (!m_recording)
        return;
    // Closes the turn in progress. Only a last entry with duration 0 is still open; finished turns
    // keep their length. With m_turnSince at 10000 ms and the stop at 25500 ms the duration
    // becomes 15.5 seconds, the fraction kept by dividing by 1000.0.
    if (!m_queue.isEmpty()) {
        QList<SpeakerTurn>& turns = m_recorded[m_name.toLower()];
        if (!turns.isEmpty() && turns.last().duration == 0)
            turns.last().duration = double(platform::Clock::instance().now() - m_turnSince) / 1000.0;
    }
    m_recording = false;
    syncObjects();
}

// Accepted and deliberately without effect; the entry in handlers() makes it a known call.
void LegacyRoom::doGC(LegacyMember&, const QList<Value>&) {}

void LegacyRoom::getSpeakerPlaybackList(LegacyMember&, const QList<Value>&) {
    QList<Value> out;
    // value() yields an empty list for a room without recorded turns and, unlike operator[], adds
    // no entry. All turns name the same stream, so a player tells them apart by `start` and
    // `duration`; one still in progress shows duration 0.
    for (const SpeakerTurn& t : m_recorded.value(m_name.toLower()))
        out.append(Value::object({{QStringLiteral("screenName"), t.screenName},
                                  {QStringLiteral("streamName"), SPEAKERS_STREAM},
                                  {QStringLiteral("start"), t.start},
                                  {QStringLiteral("duration"), t.duration}}));
    // Handlers return nothing, so the answer is left in m_result.
    m_result = Value::array(out);
}

} // namespace standin::legacy
