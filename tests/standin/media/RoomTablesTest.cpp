// The server's own table model: events by their null patterns, checks, cascades and key frames.
#include "standin/media/RoomTables.h"
#include "standin/media/testing/Replica.h"

#include "platform/core/Error.h"

#include <gtest/gtest.h>

namespace standin::media {
namespace {

using platform::amf::Value;
using testing::Replica;

// The members initialise in declaration order, so each parent row exists before the row that holds
// its id: settings, room, channel, member. Reordering them would pass an uninitialised id to
// add(), and the tables refuse a key that leads to no row.
class RoomTablesTest : public ::testing::Test {
protected:
    // A fixed clock gives the events one known TimeStamp, which the tests can compare exactly.
    RoomTables tables{[] { return 1000.5; }};
    int settings = tables.add(table::Settings, {{"DefaultSpeakerTime", 60}});
    int room = tables.add(table::Room, {{"SettingsID", settings}});
    int channel = tables.add(table::ChatChannel, {{"Name", "Main"}, {"RoomID", room}});
    int member = tables.add(table::RoomMember, {{"Name", "Ann"}, {"RoomID", room}, {"Ticket", "t-1"}});
};

TEST_F(RoomTablesTest, EachChangeIsOneEventWithItsNullPattern) {
    // Drops the events of the fixture's own four rows, so that the list taken below holds this
    // test's changes alone.
    tables.takeChanges();
    const int line = tables.add(table::TextMessage,
                                {{"Message", "hi"}, {"ChatChannelID", channel}, {"RoomMemberID", member}});
    tables.update(table::TextMessage, line, "Message", "hello");
    EXPECT_FALSE(tables.update(table::TextMessage, line, "Message", "hello")) << "unchanged: no event";
    tables.remove(table::TextMessage, line);
    const QList<RowEvent> events = tables.takeChanges();
    ASSERT_EQ(events.size(), 3);

    // Key and Value together tell the kinds of event apart: an added row has a null Key and a
    // Value, an update has both, and a removal has neither. The ID is text, and it is "1" although
    // other tables already hold rows, because each table numbers its own.
    struct Case {
        Value id, key;
        bool valueNull;
    };
    const Case expected[] = {
        {"1", Value::null(), false}, {"1", "Message", false}, {"1", Value::null(), true}};
    for (int i = 0; i < 3; ++i) {
        const Value r = events[i].toRecord();
        SCOPED_TRACE(r.toDebugString().toStdString());
        EXPECT_EQ(r["TableName"], Value("TextMessage"));
        EXPECT_EQ(r["ID"], expected[i].id);
        EXPECT_EQ(r["Key"], expected[i].key);
        EXPECT_EQ(r["Value"].isNull(), expected[i].valueNull);
        EXPECT_EQ(r["TimeStamp"], Value(1000.5));
        // Event ids rise by one without a gap. Comparing with the first one keeps the test
        // independent of how many ids earlier changes used up.
        EXPECT_EQ(r["EventID"].toInt(), events[0].eventId + i);
    }
    // The added row is the whole row, ID first; the update carries the new value alone.
    EXPECT_EQ(events[0].value.keys(),
              QStringList({"ID", "Name", "Time", "Message", "ChatChannelID", "RoomMemberID"}));
    EXPECT_EQ(events[1].toCallArgs(),
              (QList<Value>{events[1].eventId, "TextMessage", "1", "Message", "hello"}));
}

TEST_F(RoomTablesTest, RefusesWhatTheSchemaDoesNotAllowAndChangesNothing) {
    tables.takeChanges();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each case breaks one rule and is otherwise acceptable, so that the throw has a single cause.
    // The Asset names a real room, for instance, and only its field Colour is unknown.
    const Case cases[] = {
        {"unknown field",
         [&] {
             tables.add(table::Asset, {{"Colour", 1}, {"RoomID", room}});
         }},
        {"text for an int",
         [&] {
             tables.add(table::Cursor, {{"X", "left"}});
         }},
        {"missing parent",
         [&] {
             tables.add(table::Speaker, {{"SpeakersQueueID", 4}});
         }},
        {"missing row", [&] { tables.update(table::RoomMember, 99, "Name", "x"); }},
        {"null value", [&] { tables.update(table::RoomMember, member, "Name", Value::null()); }},
        {"key to nowhere", [&] { tables.update(table::RoomMember, member, "RoomID", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(c.change(), platform::ArgumentError);
    }
    // Checked after all the refusals: a change made before its throw would leave an event or an
    // Asset row behind.
    EXPECT_FALSE(tables.hasChanges());
    EXPECT_TRUE(tables.rows(table::Asset).empty());
}

TEST_F(RoomTablesTest, RemovingARowTakesItsChildrenFirstAndKeepsChatLines) {
    const int group = tables.add(table::Group, {{"Name", "Participants"}, {"RoomID", room}});
    tables.add(table::Group_RoomMember, {{"GroupID", group}, {"RoomMemberID", member}});
    tables.add(table::Mic, {{"Name", "mic"}, {"RoomMemberID", member}});
    const int line = tables.add(table::TextMessage,
                                {{"Message", "bye"}, {"ChatChannelID", channel}, {"RoomMemberID", member}});
    tables.takeChanges();

    tables.remove(table::RoomMember, member);
    // Each event becomes "table kind+key". Kind 3 is an update and names its field, while kind 2
    // is a removal and has no key, so nothing follows the number.
    QStringList order;
    for (const RowEvent& e : tables.takeChanges())
        order.append(QStringLiteral("%1 %2%3").arg(tableName(e.table)).arg(int(e.kind)).arg(e.key));
    // The chat line is detached first, then the dependent rows go and the member goes last. A
    // client that applies the events in this order never holds a row whose parent is already gone.
    EXPECT_EQ(order,
              QStringList({"TextMessage 3RoomMemberID", "Mic 2", "Group_RoomMember 2", "RoomMember 2"}));
    // A cleared key is 0 and not null, since the tables refuse null as a field's value.
    EXPECT_EQ(tables.row(table::TextMessage, line)["RoomMemberID"], Value(0));
    EXPECT_EQ(tables.row(table::TextMessage, line)["Message"], Value("bye"));
    // The group link's key is held as text and still found.
    EXPECT_TRUE(tables.rows(table::Group_RoomMember).empty());
}

TEST_F(RoomTablesTest, KeyFrameRebuildsAnyReplicaParentsFirst) {
    const int stream = tables.add(table::FMSStream, {{"Name", "s"}});
    const int queue = tables.add(table::SpeakersQueue, {{"ChatChannelID", channel}, {"FMSStreamID", stream}});
    const int other = tables.add(table::RoomMember, {{"Name", "Bob"}, {"RoomID", room}});
    tables.add(table::Speaker, {{"SpeakersQueueID", queue}, {"RoomMemberID", other}});
    tables.add(table::Speaker,
               {{"SpeakersQueueID", queue}, {"RoomMemberID", member}, {"SpeakerPosition", 1}});
    // Takes Bob's Speaker row along, so the key frame is built after a cascade and must hold one
    // Speaker, not two.
    tables.remove(table::RoomMember, other);

    QList<Value> records;
    for (const RowEvent& e : tables.keyFrame())
        records.append(e.toRecord());
    EXPECT_EQ(testing::parentBeforeChildViolations(records), QStringList());

    // A replica holding stale rows ends equal to the tables.
    Replica stale;
    // Asset 9 is not in the tables. The bulk has to clear it out, because merging the records into
    // the old rows would leave a difference from the fresh replica.
    stale.apply(Value::object({{"TableName", "Asset"}, {"ID", "9"}, {"Value", Value::object({{"ID", 9}})}}));
    stale.applyBulk(Value::array(records));
    Replica fresh;
    fresh.applyBulk(Value::array(records));
    EXPECT_EQ(stale.differences(fresh), QStringList());
    EXPECT_EQ(stale.errors(), QStringList());
    EXPECT_EQ(stale.rows("Speaker").size(), 1u);
}

} // namespace
} // namespace standin::media
