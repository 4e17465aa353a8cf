#include "RoomFixture.h"

namespace roomtest {

using roomapi::EntityCollection;
using roomapi::RoomState;

// Keeps the latest state for direct checks and also logs the call, so that a needless second
// switch to the same state still shows. The log is borrowed from the owner, which must therefore
// outlive any use of the stream.
void FakeStream::receiveAudio(bool on) {
    audio = on;
    log->append(QStringLiteral("audio %1 %2").arg(queueID).arg(on ? "on" : "off"));
}

void FakeStream::receiveVideo(bool on) {
    video = on;
    log->append(QStringLiteral("video %1 %2").arg(queueID).arg(on ? "on" : "off"));
}

// The queue and the streams map share the stream, so a test can still read its flags after the
// queue lets go of it. A second stream for the same queue ID replaces the first in the map.
std::shared_ptr<roomapi::PlayedStream>
FakeOwner::CreateSpeakersQueueNetStream(roomapi::SpeakersQueue& queue) {
    // The stream name is logged as it stands at the moment of the call, so "create 1 queue_1"
    // proves that the queue was already linked to its FMSStream row; a queue without one gives
    // "create 1 -".
    log.append(QStringLiteral("create %1 %2")
                   .arg(queue.ID())
                   .arg(queue.FMSStream() ? queue.FMSStream()->Name() : "-"));
    auto stream = std::make_shared<FakeStream>(queue.ID(), &log);
    streams[queue.ID()] = stream;
    return stream;
}

// Logs "destroy 1" when a stream is handed back and "destroy 1 (none)" when the pointer is null.
// The entry in streams stays, so stream() goes on returning the old one.
void FakeOwner::DestroySpeakersQueueNetStream(roomapi::SpeakersQueue& queue,
                                              std::shared_ptr<roomapi::PlayedStream> stream) {
    log.append(QStringLiteral("destroy %1%2").arg(queue.ID()).arg(stream ? "" : " (none)"));
}

// Gives null for a queue that never asked for a stream. The pointer is not owning: the map keeps
// the stream alive until another is made for the same ID.
FakeStream* FakeOwner::stream(int queueID) const {
    auto it = streams.find(queueID);
    return it == streams.end() ? nullptr : it->second.get();
}

// The null fields tell the event kinds apart: no ID at all clears the table, an ID alone removes a
// row, an ID with a value adds one, and an ID with a key updates one field.
RowEvent clearTable(const QString& table) {
    return {table, Value::null(), Value::null(), Value::null()};
}

RowEvent addRow(const QString& table, const Value& record) {
    return {table, record["ID"].toString(), Value::null(), record};
}

// Differs from an add just in the null value, and from an update in the null key as well.
RowEvent removeRow(const QString& table, int id) {
    return {table, QString::number(id), Value::null(), Value::null()};
}

// A null value is still an update as long as the key is set, so it is not mistaken for a removal.
RowEvent updateRow(const QString& table, int id, const QString& key, const Value& value) {
    return {table, QString::number(id), key, value};
}

// Goes through UpdateState and not straight to a collection, because that is the path that also
// looks Me up after the event.
void feed(RoomState& db, const RowEvent& e) {
    db.UpdateState(0, e.table, e.id, e.key, e.value);
}

// Each event is fully applied before the next one, so later events can rely on rows that earlier
// ones added.
void feed(RoomState& db, const std::vector<RowEvent>& events) {
    for (const RowEvent& e : events)
        feed(db, e);
}

// All clears come before the first row, so feeding the frame to a filled database also starts from
// empty tables. The rows then go from parent to child: when a Speaker arrives, its queue and its
// member are already there.
std::vector<RowEvent> smallRoomKeyFrame() {
    std::vector<RowEvent> frame;
    for (const QString& table : RoomState::TopDownTableList())
        frame.push_back(clearTable(table));
    auto add = [&frame](const char* table, std::initializer_list<Value::Member> fields) {
        frame.push_back(addRow(QString::fromLatin1(table), Value::object(fields)));
    };
    add("Settings", {{"ID", 1}, {"DefaultSpeakerTime", 120}, {"DelaySend", false}});
    add("Room", {{"ID", 1}, {"SettingsID", 1}, {"PermissionsID", 5}, {"HandPollEnabled", true}});
    // The order of these four matters, not their names: the database tells the groups apart by
    // their position in the table.
    add("Group", {{"ID", 1}, {"Name", "Administrators"}, {"RoomID", 1}});
    add("Group", {{"ID", 2}, {"Name", "Moderators"}, {"RoomID", 1}});
    add("Group", {{"ID", 3}, {"Name", "Participants"}, {"RoomID", 1}});
    add("Group", {{"ID", 4}, {"Name", "Observers"}, {"RoomID", 1}});
    // The members are added in the order 10, 11, 12, 13 but have positions 3, 1, 2, 0, so a list
    // sorted by RoomPosition reads 13, 11, 12, 10 and cannot be confused with the order of
    // arrival.
    add("RoomMember", {{"ID", 10},
                       {"Name", "Ann"},
                       {"RoomPosition", 3},
                       {"RoomID", 1},
                       {"Type", "Participant"},
                       {"Volume", 50},
                       {"PermissionsID", 2}});
    add("RoomMember",
        {{"ID", 11}, {"Name", "Bob"}, {"RoomPosition", 1}, {"RoomID", 1}, {"Type", "Participant"}});
    add("RoomMember",
        {{"ID", 12}, {"Name", "Cid"}, {"RoomPosition", 2}, {"RoomID", 1}, {"Type", "Participant"}});
    add("RoomMember",
        {{"ID", 13}, {"Name", "Dee"}, {"RoomPosition", 0}, {"RoomID", 1}, {"Type", "Administrator"}});
    add("Group_RoomMember", {{"ID", 1}, {"GroupID", "1"}, {"RoomMemberID", 13}});
    add("Group_RoomMember", {{"ID", 2}, {"GroupID", 3}, {"RoomMemberID", 10}}); // a number, kept as text
    add("Group_RoomMember", {{"ID", 3}, {"GroupID", "3"}, {"RoomMemberID", 11}});
    add("Group_RoomMember", {{"ID", 4}, {"GroupID", "3"}, {"RoomMemberID", 12}});
    add("ChatChannel", {{"ID", 1}, {"Name", "Main"}, {"RoomID", 1}, {"TextChatEnabled", true}});
    add("ChatChannel", {{"ID", 2}, {"Name", "Support"}, {"RoomID", 1}, {"Type", "LiveSupport"}});
    // The streams come before the queues so that each queue finds its stream when it is added and
    // the owner logs the name.
    add("FMSStream", {{"ID", 1}, {"Name", "queue_1"}});
    add("FMSStream", {{"ID", 2}, {"Name", "queue_2"}});
    add("SpeakersQueue", {{"ID", 1},
                          {"Name", "Main"},
                          {"ChatChannelID", 1},
                          {"FMSStreamID", 1},
                          {"Enabled", true},
                          {"DefaultSpeakerTime", 120}});
    add("SpeakersQueue", {{"ID", 2}, {"Name", "Side"}, {"ChatChannelID", 1}, {"FMSStreamID", 2}});
    // Uses stream 2, as the side queue and the FMSStreamRecording row do, so one stream has
    // children in three tables.
    add("Recording", {{"ID", 1}, {"Name", "rec"}, {"RoomID", 1}, {"FMSStreamID", 2}, {"StartTime", 1000.5}});
    add("FMSStreamRecording", {{"ID", 1}, {"FMSStreamID", 2}, {"RecordingID", 1}});
    add("Mic", {{"ID", 1}, {"Name", "Built-in"}, {"Selected", true}, {"RoomMemberID", 10}});
    add("Cam", {{"ID", 1}, {"Name", "Front"}, {"Selected", true}, {"RoomMemberID", 10}});
    add("Asset", {{"ID", 1},
                  {"Name", "Intro"},
                  {"Type", "Video"},
                  {"Url", "intro"},
                  {"OpenTimeStamp", 990.0},
                  {"RoomID", 1},
                  {"ScreenPosition", Value::object({{"x", 1}, {"y", 2}})},
                  {"Owner", "Dee"}});
    add("Cursor", {{"ID", 1}, {"RoomMemberID", 11}, {"RoomID", 1}, {"X", 5}, {"Y", 6}});
    // The date is in milliseconds since the epoch.
    add("TextMessage", {{"ID", 1},
                        {"Name", "Bob"},
                        {"Message", "hello"},
                        {"ChatChannelID", 1},
                        {"RoomMemberID", 11},
                        {"Time", Value::date(1.7e12)}});
    add("TextMessage",
        {{"ID", 2}, {"Name", "Cid"}, {"Message", "hi"}, {"ChatChannelID", 1}, {"RoomMemberID", 12}});
    // Positions 0 and 2 leave a gap, so a later speaker can take position 1 between these two
    // without any renumbering.
    add("Speaker", {{"ID", 1},
                    {"SpeakersQueueID", 1},
                    {"RoomMemberID", 11},
                    {"SpeakerPosition", 0},
                    {"TimeRemaining", 60},
                    {"StartedSpeakingTime", 995.0}});
    add("Speaker", {{"ID", 2}, {"SpeakersQueueID", 1}, {"RoomMemberID", 12}, {"SpeakerPosition", 2}});
    add("RoomMember_ChatChannel",
        {{"ID", 1}, {"RoomMemberID", 10}, {"ChatChannelID", 1}, {"Type", "Member"}});
    add("Whiteboard", {{"ID", 1}, {"RoomID", 1}, {"X", 1}, {"Y", 2}, {"Color", 255}});
    return frame;
}

// The tests cut this list by index, at 9 in the QML test and at 4, 6, 7, 12, 17 and 19 in the
// RoomState test. An event put in or taken out before one of these points shifts the slices, and
// the cuts have to move with it.
std::vector<RowEvent> smallRoomEvents() {
    auto rec = [](std::initializer_list<Value::Member> fields) { return Value::object(fields); };
    // The main queue goes through these states: Bob 0, Cid 2; then Ann joins at 1; Bob's removal
    // leaves Ann 1, Cid 2 until two updates make them 0 and 1; Ann's removal leaves Cid at 1 until
    // the last update makes him 0. The steps in between are events of their own, so tests can look
    // at the queue before it is renumbered.
    return {
        // Eve joins as a participant and greets.
        addRow("RoomMember", rec({{"ID", 14}, {"Name", "Eve"}, {"RoomPosition", 4}, {"RoomID", 1}})),
        addRow("Group_RoomMember", rec({{"ID", 5}, {"GroupID", "3"}, {"RoomMemberID", 14}})),
        addRow("TextMessage", rec({{"ID", 3},
                                   {"Name", "Eve"},
                                   {"Message", "hey"},
                                   {"ChatChannelID", 1},
                                   {"RoomMemberID", 14}})),
        updateRow("RoomMember", 14, "RoomPosition", 1), // moves ahead of Bob
        // The user asks to speak and lands behind Bob, ahead of Cid.
        addRow("Speaker",
               rec({{"ID", 3}, {"SpeakersQueueID", 1}, {"RoomMemberID", 10}, {"SpeakerPosition", 1}})),
        updateRow("RoomMember", 11, "HandRaised", true),
        // Bob is done; the user speaks.
        removeRow("Speaker", 1),
        updateRow("Speaker", 3, "SpeakerPosition", 0),
        updateRow("Speaker", 2, "SpeakerPosition", 1),
        updateRow("Speaker", 3, "StartedSpeakingTime", 1010.0),
        addRow("TextMessage", rec({{"ID", 4},
                                   {"Name", "Cid"},
                                   {"Message", "go Ann"},
                                   {"ChatChannelID", 1},
                                   {"RoomMemberID", 12}})),
        addRow("TextMessage", rec({{"ID", 5},
                                   {"Name", "Ann"},
                                   {"Message", "thanks"},
                                   {"ChatChannelID", 1},
                                   {"RoomMemberID", 10}})),
        // Assets: the video closes, an image opens.
        addRow("Asset", rec({{"ID", 2},
                             {"Name", "Slide"},
                             {"Type", "Image"},
                             {"Url", "http://127.0.0.1/s.png"},
                             {"RoomID", 1}})),
        removeRow("Asset", 1),
        // Dee leaves the room.
        removeRow("Group_RoomMember", 1),
        removeRow("Cursor", 1),
        removeRow("RoomMember", 13),
        // The user is done; Cid speaks.
        removeRow("Speaker", 3),
        updateRow("Speaker", 2, "SpeakerPosition", 0),
        updateRow("RoomMember", 11, "HandRaised", false),
        updateRow("RoomMember", 12, "HandRaised", true),
        // The user asks for help in the support channel.
        updateRow("RoomMember", 10, "NeedsLiveSupport", true),
        addRow("RoomMember_ChatChannel",
               rec({{"ID", 2}, {"RoomMemberID", 11}, {"ChatChannelID", 2}, {"Type", "Supporter"}})),
        addRow("RoomMember_ChatChannel",
               rec({{"ID", 3}, {"RoomMemberID", 10}, {"ChatChannelID", 2}, {"Type", "Supportee"}})),
        updateRow("RoomMember", 10, "RoomStatus", "Away"),
        updateRow("ChatChannel", 1, "TextChatEnabled", false),
        updateRow("TextMessage", 3, "Message", "hey all"),
        // Eve queues in the side queue; the room's hand poll stops.
        addRow("Speaker",
               rec({{"ID", 4}, {"SpeakersQueueID", 2}, {"RoomMemberID", 14}, {"SpeakerPosition", 0}})),
        updateRow("Room", 1, "HandPollEnabled", false),
        updateRow("SpeakersQueue", 1, "Enabled", false),
    };
}

// Keeps the order of rows(), so comparing the result checks sorting as well as membership. The
// list must not be null.
QList<int> ids(const EntityCollection* list) {
    QList<int> out;
    for (const auto& r : list->rows())
        out.append(r->ID());
    return out;
}

} // namespace roomtest
