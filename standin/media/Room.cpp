/*
 * Holds one room's state as rows in m_tables and copies each change to the members' clients.
 * Methods alter rows or queue commands, and flush() then sends both: row events to members that
 * have had their key frame, the same events to open recordings, then the commands. join() adds a
 * member's rows and brings its client up to date; removeMember() undoes this. The floor passes
 * from one speaker to the next through m_granted, m_grantWaiting and m_grantTimer: the new speaker
 * is told to publish once the old stream has ended or the timer has run out.
 */
#include "Room.h"

#include "platform/core/Clock.h"
#include "platform/core/Error.h"
#include "platform/rtmp/flv/FlvFile.h"
#include "platform/rtmp/server/Server.h"
#include "platform/rtmp/server/ServerClient.h"

namespace standin::media {

using platform::amf::Value;
using platform::rtmp::CallResult;
using platform::rtmp::ServerClient;
using platform::rtmp::StreamDecision;

namespace {

// The stream names of every room share the server's one name space: the room's number keeps them
// apart, and they must be plain file names (a publish in "append" mode records to one).
QString streamNameFor(int roomIndex, const QString& room, int queueNumber) {
    // Only a to z and 0 to 9 are kept, at most 24 of them: room 3 named "Team Blue!" gives
    // "room3_teamblue_queue1". A name without such characters leaves the middle empty, and the
    // room number still keeps the result unique.
    QString slug;
    for (const QChar c : room.toLower())
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            slug += c;
    return QStringLiteral("room%1_%2_queue%3").arg(roomIndex).arg(slug.left(24)).arg(queueNumber);
}

// Tells whether an event would show one member's Ticket to another. An Add carries the whole row,
// an Update a single key, so each is tested in its own way. A recipient of -1 matches no member
// and gets the view without tickets.
bool isSensitiveFor(const RowEvent& e, int recipient) {
    if (e.table != table::RoomMember || e.id == recipient)
        return false;
    if (e.kind == RowEvent::Kind::Add)
        return !e.value["Ticket"].toString().isEmpty();
    return e.kind == RowEvent::Kind::Update && e.key == QLatin1String("Ticket");
}

} // namespace

Room::Room(platform::rtmp::Server& server, const RoomConfig& config, QString name, int index, QObject* parent)
    : QObject(parent), m_server(server), m_config(config), m_name(std::move(name)), m_index(index),
      m_tables([this] { return now(); }), m_grantTimer(0, true) {
    m_grantTimer.onTimeout([this] {
        // The last speaker did not stop in time: the floor is taken from them and the new one told.
        m_grantWaiting = false;
        // m_grantWaiting is cleared first because unpublished() also queues Publish while it is
        // set; ending the stream could otherwise tell the new speaker twice.
        const QString stream = defaultStreamName();
        if (const auto* live = m_server.streams().find(stream); live && live->publisher)
            live->publisher->endPublishing(stream);
        if (Member* m = memberById(m_granted))
            command(*m, QStringLiteral("Publish"));
        flush();
    });
    setupTables();
    m_tables.takeChanges(); // nobody is there to see the room being made
}

Room::~Room() = default;

double Room::now() const {
    return double(platform::Clock::instance().now()) / 1000.0;
}

// Later rows store the ids of earlier ones, so the order is fixed: settings, room, channel, queue.
void Room::setupTables() {
    const int settings = m_tables.add(table::Settings, {{"DefaultSpeakerTime", m_config.defaultSpeakerTime},
                                                        {"SpeakerOutOfTimePollInterval", 1000},
                                                        {"TraceLevel", 0},
                                                        {"DelaySend", false},
                                                        {"DelaySendInterval", 0}});
    const int room = m_tables.add(
        table::Room, {{"HandPollEnabled", true}, {"SettingsID", settings}, {"WhiteboardVisible", false}});
    // join() picks a member's group by its place in this list, so the order must match
    // groupPosition().
    for (const char* g : {"Administrators", "Moderators", "Participants", "Observers"})
        m_tables.add(table::Group, {{"Name", g}, {"RoomID", room}});
    const int channel =
        m_tables.add(table::ChatChannel,
                     {{"Name", "Main"}, {"Type", "Public"}, {"RoomID", room}, {"TextChatEnabled", true}});
    addQueue(channel);
}

// The stream row comes first because the queue stores its id. The first queue is called
// "Speakers", the second "Queue 2".
int Room::addQueue(int chatChannelId) {
    const int number = m_nextQueueNumber++;
    const int stream =
        m_tables.add(table::FMSStream, {{"Name", streamNameFor(m_index, m_name, number)}, {"Type", "Live"}});
    return m_tables.add(table::SpeakersQueue, {{"Name", number == 1 ? QStringLiteral("Speakers")
                                                                    : QStringLiteral("Queue %1").arg(number)},
                                               {"DefaultSpeakerTime", m_config.defaultSpeakerTime},
                                               {"ChatChannelID", chatChannelId},
                                               {"FMSStreamID", stream},
                                               {"Enabled", true}});
}

QString Room::defaultStreamName() const {
    const Value queue = m_tables.row(table::SpeakersQueue, defaultQueueId());
    return m_tables.row(table::FMSStream, queue["FMSStreamID"].toInt())["Name"].toString();
}

// The first queue in the table is the one whose stream members publish; 0 stands for no queue.
int Room::defaultQueueId() const {
    const auto& queues = m_tables.rows(table::SpeakersQueue);
    return queues.empty() ? 0 : queues.begin()->first;
}

// ---- membership

Member* Room::member(const ServerClient* client) {
    auto it = m_byClient.constFind(client);
    return it == m_byClient.constEnd() ? nullptr : memberById(*it);
}

Member* Room::memberById(int id) {
    auto it = m_members.find(id);
    return it == m_members.end() ? nullptr : it->second.get();
}

QList<Member*> Room::members() {
    QList<Member*> out;
    for (auto& [id, m] : m_members)
        out.append(m.get());
    return out;
}

// Empty ids never match, so two members without a session id or ticket are not taken for the same
// person.
QList<Member*> Room::sameIdentity(const Identity& who) {
    QList<Member*> out;
    for (auto& [id, m] : m_members) {
        const bool sameSession = !who.sessionId.isEmpty() && m->who.sessionId == who.sessionId;
        const bool sameTicket = !who.ticket.isEmpty() && m->who.ticket == who.ticket;
        if (sameSession || sameTicket)
            out.append(m.get());
    }
    return out;
}

// The rows are added first because the RoomMember row's id becomes the member's id. The client
// then gets its own id, the time and the key frame, each only if steps asks for it.
void Room::join(ServerClient& client, const Identity& who, const JoinSteps& steps) {
    flush();
    const int roomId = m_tables.rows(table::Room).begin()->first;
    const int memberId = m_tables.add(table::RoomMember, {{"Name", who.screenName},
                                                          {"RoomPosition", m_nextRoomPosition++},
                                                          {"RoomStatus", "Occupied"},
                                                          {"Type", roleName(who.role)},
                                                          {"Volume", 50},
                                                          {"RoomID", roomId},
                                                          {"Ticket", who.ticket}});
    // Groups are told apart by their place in the table.
    const auto& groups = m_tables.rows(table::Group);
    auto group = groups.begin();
    std::advance(group, qMin<qsizetype>(groupPosition(who.role), qsizetype(groups.size()) - 1));
    m_tables.add(table::Group_RoomMember, {{"GroupID", group->first}, {"RoomMemberID", memberId}});
    const auto& channels = m_tables.rows(table::ChatChannel);
    m_tables.add(
        table::RoomMember_ChatChannel,
        {{"RoomMemberID", memberId}, {"ChatChannelID", channels.begin()->first}, {"Type", "Member"}});

    auto m = std::make_unique<Member>();
    m->id = memberId;
    m->client = &client;
    // Kept as a plain pointer beside the guarded one: m->client turns null when the client is
    // destroyed, and removeMember() still needs the key to clear m_byClient.
    m->clientKey = &client;
    m->who = who;
    m_members.emplace(memberId, std::move(m));
    m_byClient.insert(&client, memberId);
    flush(); // the others see the newcomer; it gets its rows with the key frame

    // Looked up again after each send: a connection that fails while sent to leaves at once.
    QPointer<ServerClient> to = &client;
    if (steps.whoAmI && to)
        to->call(QStringLiteral("WhoAmI"), std::nullopt, {memberId});
    if (steps.timeStamp && to)
        to->call(QStringLiteral("TimeStamp"), std::nullopt, {now()});
    // replicating is set only after the key frame has been passed on, so flush() sends no change
    // to a client that lacks the rows it refers to. If the step is left out, join() leaves the
    // member without row updates, though commands still reach it.
    if (steps.keyFrame && to && memberById(memberId)) {
        to->call(QStringLiteral("UpdateEventBulk"), std::nullopt, {Value::array(keyFrameFor(memberId))});
        if (Member* joined = memberById(memberId))
            joined->replicating = true;
    }
    if (Member* joined = memberById(memberId); joined && m_config.askForDevicesOnJoin)
        command(*joined, QStringLiteral("SendMicAndCamList"));
    flush();
}

void Room::leave(ServerClient& client) {
    Member* m = member(&client);
    if (!m)
        return;
    removeMember(*m);
    flush();
}

// The id is copied because m is destroyed by the erase. The speaker rows are found through the
// member's id and leave their queues before the member's row goes. If this member held the grant,
// it is cleared before grantPublishing() is called. The caller has to flush().
void Room::removeMember(Member& m) {
    const int id = m.id;
    for (int speaker : m_tables.find(table::Speaker, QStringLiteral("RoomMemberID"), id))
        queueLeave(m_tables.row(table::Speaker, speaker)["SpeakersQueueID"].toInt(), id);
    m_tables.remove(table::RoomMember, id);
    m_byClient.remove(m.clientKey);
    m_members.erase(id);
    if (m_granted == id) {
        m_granted = 0;
        grantPublishing();
    }
}

// ---- sending

Value Room::recordFor(const RowEvent& e, int recipient) {
    // Tickets are blanked, not left out, so the record keeps its shape. In an Update the value
    // itself is the ticket; in an Add it is one field among the row's others.
    if (!isSensitiveFor(e, recipient))
        return e.toRecord();
    RowEvent blank = e;
    if (e.kind == RowEvent::Kind::Update) {
        blank.value = QString();
    } else {
        QList<Value::Member> fields = e.value.members();
        for (auto& f : fields)
            if (f.first == QLatin1String("Ticket"))
                f.second = QString();
        blank.value = Value::object(fields);
    }
    return blank.toRecord();
}

QList<Value> Room::keyFrameFor(int recipient) const {
    QList<Value> out;
    for (const RowEvent& e : m_tables.keyFrame())
        out.append(recordFor(e, recipient));
    return out;
}

// Only queues the command; it goes out with the next flush(), after the row events.
void Room::command(Member& m, const QString& type) {
    m.commands.append(type);
}

void Room::send(Member& m, const QList<RowEvent>& events, const platform::rtmp::PreparedCall& shared) {
    ServerClient* client = m.client.data();
    if (!client)
        return;
    // The shared call has tickets blanked, so a batch that touches the member's own row must be
    // encoded for it alone.
    bool own = false;
    for (const RowEvent& e : events)
        own = own || (e.table == table::RoomMember && e.id == m.id);
    if (!own) {
        client->call(shared);
        return;
    }
    // The one event concerns the member's own row here, so nothing in it needs blanking.
    if (events.size() == 1) {
        client->call(QStringLiteral("UpdateEvent"), std::nullopt, events[0].toCallArgs());
        return;
    }
    QList<Value> records;
    for (const RowEvent& e : events)
        records.append(recordFor(e, m.id));
    client->call(QStringLiteral("UpdateEventBulk"), std::nullopt, {Value::array(records)});
}

void Room::flush() {
    // A member whose connection fails while it is sent to leaves at once, and its departure is
    // more to send: it is taken in another round, never in the middle of this one.
    if (m_flushing) {
        m_flushAgain = true;
        return;
    }
    m_flushing = true;
    // Each round takes what the sends of the one before added. The limit ends a chain that keeps
    // making changes; those left over wait in m_tables for the next flush().
    for (int round = 0; round < kMaxFlushRounds; ++round) {
        m_flushAgain = false;
        const QList<RowEvent> events = m_tables.takeChanges();
        QList<int> ids;
        for (const auto& [id, m] : m_members)
            ids.append(id);
        if (!events.isEmpty()) {
            // What every member but the row's owner sees, made and encoded once.
            std::optional<platform::rtmp::PreparedCall> prepared;
            if (events.size() == 1) {
                const Value r = recordFor(events[0], -1);
                prepared.emplace(QStringLiteral("UpdateEvent"),
                                 QList<Value>{r["EventID"], r["TableName"], r["ID"], r["Key"], r["Value"]});
            } else {
                QList<Value> shared;
                for (const RowEvent& e : events)
                    shared.append(recordFor(e, -1));
                prepared.emplace(QStringLiteral("UpdateEventBulk"), QList<Value>{Value::array(shared)});
            }
            const platform::rtmp::PreparedCall& shared = *prepared;
            for (int id : ids)
                if (Member* m = memberById(id); m && m->replicating)
                    send(*m, events, shared);
            appendToRecording(events);
        }
        for (int id : ids) {
            Member* m = memberById(id);
            if (!m || m->commands.isEmpty() || !m->client)
                continue;
            QList<Value> list;
            for (const QString& type : std::as_const(m->commands))
                list.append(Value::object({{"Type", type}}));
            // Emptied before the call, and the client held separately, because sending can remove
            // the member and leave m dangling.
            m->commands.clear();
            QPointer<ServerClient> client = m->client;
            if (list.size() == 1)
                client->call(QStringLiteral("RunCommand"), std::nullopt, {list[0]});
            else
                client->call(QStringLiteral("RunCommands"), std::nullopt, {Value::array(list)});
        }
        if (!m_flushAgain && !m_tables.hasChanges())
            break;
    }
    m_flushing = false;
}

// ---- streams

QStringList Room::streamNames() const {
    QStringList out;
    for (const auto& [id, row] : m_tables.rows(table::FMSStream))
        out.append(row["Name"].toString());
    return out;
}

// Two conditions must hold: the stream is the default queue's, and the client's member is first in
// that queue. The stream name is then written to the member's row, where unpublished() clears it
// again.
StreamDecision Room::mayPublish(ServerClient& client, const QString& stream) {
    Member* m = member(&client);
    if (!m)
        return StreamDecision::refuse(QStringLiteral("Not a member of this room."));
    const int queue = defaultQueueId();
    const Value q = m_tables.row(table::SpeakersQueue, queue);
    if (m_tables.row(table::FMSStream, q["FMSStreamID"].toInt())["Name"].toString() != stream)
        return StreamDecision::refuse(QStringLiteral("Only the speakers queue's stream is published."));
    const QList<int> speakers = speakersOf(queue);
    if (speakers.isEmpty() || m_tables.row(table::Speaker, speakers[0])["RoomMemberID"].toInt() != m->id)
        return StreamDecision::refuse(QStringLiteral("Only the current speaker publishes."));
    m_tables.update(table::RoomMember, m->id, QStringLiteral("FMSStreamName"), stream);
    flush();
    return StreamDecision::allow();
}

void Room::unpublished(ServerClient& client, const QString& stream) {
    if (Member* m = member(&client)) {
        if (m_tables.contains(table::RoomMember, m->id))
            m_tables.update(table::RoomMember, m->id, QStringLiteral("FMSStreamName"), QString());
    }
    // A waiting grant ends only when the stream really has no publisher. Stopping the timer keeps
    // its handler from queueing a second Publish.
    if (m_grantWaiting && !m_server.streams().isPublished(stream)) {
        m_grantWaiting = false;
        m_grantTimer.stop();
        if (Member* next = memberById(m_granted))
            command(*next, QStringLiteral("Publish"));
    }
    flush();
}

// ---- recordings

void Room::appendToRecording(const QList<RowEvent>& events) {
    for (RecordingLog& log : m_recordings) {
        if (!log.open || log.truncated)
            continue;
        for (const RowEvent& e : events) {
            // With a limit of 1000 and 998 records stored, a batch of five adds two and marks the
            // log truncated; from then on it takes nothing more, so it stays free of gaps.
            if (log.records.size() >= m_config.maxRecordingRecords) {
                log.truncated = true;
                break;
            }
            // Recorded in the view without tickets, since recordingData() gives the same records
            // to whoever asks.
            log.records.append(recordFor(e, -1));
        }
    }
}

CallResult Room::recordingData(const QList<Value>& args) const {
    const QString name = args.value(0).toString();
    for (const RecordingLog& log : m_recordings)
        if (log.name == name)
            return CallResult::result(Value::array(log.records));
    return CallResult::error(QStringLiteral("No recording named %1.").arg(name));
}

CallResult Room::streamLength(const QList<Value>& args) const {
    if (!args.value(0).isString())
        return CallResult::error(QStringLiteral("GetStreamLength needs a stream name."));
    const QString path = m_server.recordingPath(args.value(0).toString());
    platform::rtmp::FlvFile file;
    // An unusable name or a file that cannot be opened gives 0; otherwise a duration of 12500 is
    // returned as 12.5.
    return CallResult::result(!path.isEmpty() && file.open(path) ? file.duration() / 1000.0 : 0.0);
}

} // namespace standin::media
