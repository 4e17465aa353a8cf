/*
 * Runs one room: who is in it, whose turn it is to speak, and what each client is told. join() and
 * leave() change the member list and send it out again; enqueue(), dequeue() and the one-second
 * style countdown in tick() move the speakers queue on through endTurn() and startTurn(). The head
 * of m_queue is the speaker, and mayPublish() lets only that name publish. Lasting state goes to
 * shared objects through syncObjects(), events go through send() or broadcast(), and client
 * requests enter through call(), which picks a handler by name.
 */
#include "LegacyRoom.h"

#include "LegacyProtocol.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rtmp/server/Server.h"

namespace standin::legacy {

using amf::Value;
using namespace protocol;
using platform::rtmp::CallResult;
using platform::rtmp::ServerClient;
using platform::rtmp::StreamDecision;

LegacyRoom::LegacyRoom(platform::rtmp::Server& server, QString appPath, QString name, RecordedTurns& recorded)
    : m_server(server), m_appPath(std::move(appPath)), m_name(std::move(name)), m_recorded(recorded) {
    m_tick.onTimeout([this] { tick(); });
}

LegacyRoom::~LegacyRoom() = default;

LegacyMember* LegacyRoom::member(ServerClient* client) {
    for (auto& m : m_members)
        if (m->client == client)
            return m.get();
    return nullptr;
}

// Playback members are passed over, so a viewer who entered the speaker's name is not taken for
// the speaker. If a name is present twice, the earlier connection is returned.
LegacyMember* LegacyRoom::member(const QString& screenName) {
    for (auto& m : m_members)
        if (!m->playback && m->screenName == screenName)
            return m.get();
    return nullptr;
}

QList<const LegacyMember*> LegacyRoom::members() const {
    QList<const LegacyMember*> out;
    for (const auto& m : m_members)
        out.append(m.get());
    return out;
}

void LegacyRoom::send(LegacyMember& m, const QString& callback, const QList<Value>& args) {
    // A member may still be listed after its connection has gone; the call is then dropped.
    if (m.client && m.client->isConnected())
        m.client->call(callback, std::nullopt, args);
}

void LegacyRoom::broadcast(const QString& handler, const QList<Value>& args) {
    m_server.sharedObjects().send(m_appPath, USERS_SO, handler, args);
}

// Calls each member on its own connection, where broadcast() goes through the "users_so" shared
// object.
void LegacyRoom::callEveryone(const QString& handler, const QList<Value>& args) {
    for (auto& m : m_members)
        if (!m->playback)
            send(*m, handler, args);
}

LegacyMember& LegacyRoom::join(ServerClient& client, LegacyMember joining) {
    joining.client = &client;
    // Each member has its own allocation, so references such as the one returned here survive when
    // the list grows.
    m_members.push_back(std::make_unique<LegacyMember>(std::move(joining)));
    LegacyMember& m = *m_members.back();
    // Slots first: the client asks for the shared objects right after its connect succeeded.
    syncObjects();
    // Playback members get the slots but no callbacks, and their arrival is not announced.
    if (m.playback)
        return m;
    send(m, callback::UPDATE_USER, {m.toValue()});
    if (m.supports(callback::UPDATE_SERVER_INTERFACE)) {
        send(m, callback::UPDATE_SERVER_INTERFACE,
             {Value::object({{QStringLiteral("isModerator"), m.isModerator},
                             {QStringLiteral("isAdmin"), m.isAdmin},
                             {QStringLiteral("chatEnabled"), m_chatEnabled},
                             {QStringLiteral("pollingOn"), m_pollingOn}})});
    }
    send(m, callback::SET_HISTORY, {m_history.join(u'\n')});
    if (!m_chatEnabled)
        send(m, callback::CHAT_DISABLE, {false});
    sendAsset(m);
    // The newcomer is already in m_members, so the lists sent here include them and reach them
    // too.
    sendMembers();
    return m;
}

void LegacyRoom::leave(ServerClient& client) {
    const auto it =
        std::find_if(m_members.begin(), m_members.end(), [&](const auto& m) { return m->client == &client; });
    if (it == m_members.end())
        return;
    // Copied because erase() destroys the member, while the name is still needed for the queue.
    const QString name = (*it)->screenName;
    const bool playback = (*it)->playback;
    m_members.erase(it);
    if (playback)
        return;
    // The same name may still be connected a second time, for instance after a reconnect; the
    // place in the queue is given up only when the last such member is gone.
    if (!member(name) && m_queue.contains(name))
        dequeue(name);
    if (!isEmpty())
        sendMembers();
}

// Shared objects -------------------------------------------------------------------------------

void LegacyRoom::setSlot(const QString& object, const QString& slot, const Value& value) {
    // Only what changed goes out, so a member's join does not resend every slot to the others.
    if (const auto* o = m_server.sharedObjects().find(m_appPath, object))
        for (const auto& [name, current] : o->values)
            if (name == slot && current == value)
                return;
    // Reached when the object or slot does not exist yet or holds another value.
    m_server.sharedObjects().setProperty(m_appPath, object, slot, value);
}

void LegacyRoom::syncObjects() {
    setSlot(TIMER_SO, SLOT_SPEAKER, currentSpeaker());
    // -1 tells clients there is no limit, which 0 could not, as that is also the value when nobody
    // speaks.
    setSlot(TIMER_SO, SLOT_TIMER, m_speakerSeconds > 0 ? m_secondsLeft : -1);
    setSlot(POLL_SO, SLOT_POLLING_ON, m_pollingOn);
    setSlot(RECORDING_SO, SLOT_SAVE_RECORDING, m_recording);
}

// Member lists ----------------------------------------------------------------------------------

Value LegacyRoom::layout() const {
    QList<Value> users;
    for (const auto& m : m_members)
        if (!m->playback)
            users.append(m->toValue());
    return Value::array(users);
}

void LegacyRoom::sendMembersTo(LegacyMember& m) {
    QList<Value> admins, moderators, observers;
    for (const auto& o : m_members) {
        if (o->playback)
            continue;
        // Admin wins over moderator, while observer is tested separately: a member with all three
        // flags appears among the admins and the observers.
        if (o->isAdmin)
            admins.append(o->toValue());
        else if (o->isModerator)
            moderators.append(o->toValue());
        if (o->isObserver)
            observers.append(o->toValue());
    }
    if (m.supports(callback::UPDATE_ADMINS))
        send(m, callback::UPDATE_ADMINS, {Value::array(admins)});
    if (m.supports(callback::UPDATE_MODERATORS))
        send(m, callback::UPDATE_MODERATORS, {Value::array(moderators)});
    if (m.supports(callback::UPDATE_OBSERVERS))
        send(m, callback::UPDATE_OBSERVERS, {Value::array(observers)});
}

// The full list goes to the room in one message; the lists by role go to each member singly,
// because it depends on the client which of them it understands.
void LegacyRoom::sendMembers() {
    broadcast(callback::UPDATE_ROOM, {layout()});
    for (auto& m : m_members)
        if (!m->playback)
            sendMembersTo(*m);
}

void LegacyRoom::sendSpeakers(bool changed) {
    QList<Value> names;
    for (const QString& n : std::as_const(m_queue))
        names.append(n);
    broadcast(callback::SPEAKERS_FROM_SERVER, {Value::array(names), changed});
}

void LegacyRoom::sendAsset(LegacyMember& m) {
    if (m_asset.kind == QLatin1String("file")) {
        send(m, callback::LOAD_FILE, {m_asset.name});
    } else if (m_asset.kind == QLatin1String("webpage")) {
        send(m, callback::LOAD_WEBPAGE, {m_asset.name});
    } else if (m_asset.kind == QLatin1String("video")) {
        // A member who comes in late starts the video where the room is.
        const double position = double(platform::Clock::instance().now() - m_asset.openedAt) / 1000.0;
        // The clock counts milliseconds: a video opened at 5000 and joined at 12500 starts at 7.5
        // seconds. Older clients get only the name.
        if (m.supports(callback::LOAD_VIDEO_AT))
            send(m, callback::LOAD_VIDEO_AT, {m_asset.name, position});
        else
            send(m, callback::LOAD_VIDEO, {m_asset.name});
    }
}

// The speakers queue ----------------------------------------------------------------------------

void LegacyRoom::startTurn() {
    // Stopped first, so a countdown from the previous turn cannot run on into this one or into an
    // empty queue.
    m_tick.stop();
    if (m_queue.isEmpty()) {
        m_secondsLeft = 0;
        syncObjects();
        return;
    }
    m_secondsLeft = m_speakerSeconds;
    m_turnSince = platform::Clock::instance().now();
    if (m_recording) {
        // The key is in lower case, so spellings of the room name that differ only in case share
        // one list.
        QList<SpeakerTurn>& turns = m_recorded[m_name.toLower()];
        // The oldest turn makes room, which keeps the list at kMaxRecordedTurns at most.
        if (turns.size() >= kMaxRecordedTurns)
            turns.removeFirst();
        // The start is in seconds since the recording began: a turn at 65000 in a recording from
        // 60000 starts at 5.0. Duration 0 marks the turn as open until endTurn() fills it in.
        turns.append({m_queue.first(), double(m_turnSince - m_recordingSince) / 1000.0, 0});
    }
    if (m_speakerSeconds > 0)
        m_tick.start();
    // Done before the speaker is called, so the slots already describe the new turn when the
    // client is told to start.
    syncObjects();
    if (LegacyMember* speaker = member(m_queue.first()))
        send(*speaker, callback::START_SPEAKING);
}

// Must run while the speaker is still at the head of the queue, since both the recorded turn and
// the member are found by that name.
void LegacyRoom::endTurn() {
    m_tick.stop();
    if (m_queue.isEmpty())
        return;
    if (m_recording) {
        QList<SpeakerTurn>& turns = m_recorded[m_name.toLower()];
        // The last entry is closed only if it is this speaker's and still open. When recording
        // began in the middle of a turn, the last entry can belong to someone else and stays as it
        // is.
        if (!turns.isEmpty() && turns.last().screenName == m_queue.first() && turns.last().duration == 0)
            turns.last().duration = double(platform::Clock::instance().now() - m_turnSince) / 1000.0;
    }
    if (LegacyMember* speaker = member(m_queue.first()))
        send(*speaker, callback::STOP_SPEAKING);
}

// A name stands in the queue once at most. Joining an empty queue starts the turn at once.
void LegacyRoom::enqueue(const QString& screenName) {
    if (m_queue.contains(screenName))
        return;
    m_queue.append(screenName);
    if (m_queue.size() == 1)
        startTurn();
    sendSpeakers(true);
}

void LegacyRoom::dequeue(const QString& screenName) {
    const qsizetype at = m_queue.indexOf(screenName);
    if (at < 0)
        return;
    // Removing the speaker ends one turn and starts the next, in that order around the removal.
    // Removing someone who waits leaves the running turn and its countdown alone.
    if (at == 0) {
        endTurn();
        // tick() passes a reference to this very element, so screenName must not be read after
        // this line.
        m_queue.removeFirst();
        startTurn();
    } else {
        m_queue.removeAt(at);
    }
    sendSpeakers(true);
}

void LegacyRoom::tick() {
    if (m_queue.isEmpty() || m_speakerSeconds <= 0)
        return m_tick.stop();
    // With 2 seconds left, one tick publishes 1 and the next reaches 0 and hands the turn on, so a
    // 0 is not published for a speaker whose time ran out.
    if (--m_secondsLeft > 0)
        return syncObjects();
    // Time is up: the next one speaks.
    dequeue(m_queue.first());
}

// Calls -----------------------------------------------------------------------------------------

StreamDecision LegacyRoom::mayPublish(ServerClient& client, const QString& stream) const {
    const auto it =
        std::find_if(m_members.begin(), m_members.end(), [&](const auto& m) { return m->client == &client; });
    if (it == m_members.end() || (*it)->playback)
        return StreamDecision::refuse(QStringLiteral("Not a member of the room."));
    if (stream != SPEAKERS_STREAM)
        return StreamDecision::refuse(QStringLiteral("Only '%1' is published here.").arg(SPEAKERS_STREAM));
    // The comparison is by screen name, not by connection.
    if (currentSpeaker() != (*it)->screenName)
        return StreamDecision::refuse(QStringLiteral("Only the current speaker publishes."));
    return StreamDecision::allow();
}

// For handlers that need the named member to exist: unlike member() it throws, so the result needs
// no null check. call() does not catch this or the errors of the two checks below; they pass on to
// its caller.
LegacyMember& LegacyRoom::target(const QString& screenName) {
    LegacyMember* m = member(screenName);
    if (!m)
        throw platform::ArgumentError(QStringLiteral("No member '%1' in the room").arg(screenName));
    return *m;
}

void LegacyRoom::requireModerator(const LegacyMember& m, const QString& call) {
    if (!m.canModerate())
        throw platform::IllegalOperationError(QStringLiteral("%1: moderators only").arg(call));
}

void LegacyRoom::requireSelfOrModerator(const LegacyMember& m, const QString& screenName,
                                        const QString& call) {
    if (m.screenName != screenName && !m.canModerate())
        throw platform::IllegalOperationError(QStringLiteral("%1: only for yourself").arg(call));
}

CallResult LegacyRoom::call(ServerClient& client, const QString& name, const QList<Value>& args) {
    LegacyMember* caller = member(&client);
    if (!caller)
        return CallResult::error(QStringLiteral("Not a member of the room."));
    const auto it = handlers().constFind(name);
    if (it == handlers().constEnd())
        return CallResult::error(QStringLiteral("No such call '%1'.").arg(name));
    // Playback members may only read: these three calls are open to them and the rest are refused
    // before a handler runs.
    if (caller->playback && name != QLatin1String("getSpeakerPlaybackList") &&
        name != QLatin1String("updateRoom") && name != QLatin1String("updateSpeakers"))
        return CallResult::error(QStringLiteral("'%1' is not for playback.").arg(name));
    // Handlers return nothing and leave their answer in m_result. Resetting it here makes a
    // handler that sets none answer with null instead of the previous call's value.
    m_result = Value::null();
    (this->*it.value())(*caller, args);
    // Moves the answer out and leaves an empty value, so the room does not hold on to a large
    // reply between calls.
    return CallResult::result(std::exchange(m_result, Value()));
}

} // namespace standin::legacy
