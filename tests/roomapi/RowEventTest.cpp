// Row events on the tables: the null patterns, the key rule, lookups, sorted lists, the failures
// with their texts and what stays changed after them, and the order of the change reports.
#include "RoomFixture.h"

#include "platform/core/Error.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

using namespace roomapi;
using namespace roomtest;

namespace {

// Members are written in braces and read by the row in that order. Tests on links and reports
// depend on it, because the first key in a record is also the first to be linked.
Value rec(std::initializer_list<Value::Member> fields) {
    return Value::object(fields);
}

// Runs f and turns the outcome into a text that can be compared. Only platform::Error is caught,
// so another kind of exception leaves the function and fails the test instead of passing for an
// expected message. "(no error)" stands for success, which lets a table of cases compare accepted
// and refused events in the same way.
QString errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// Each test gets its own state, already filled from smallRoomKeyFrame(). The bare IDs in the
// tests, such as member 12 or chat channel 2, refer to rows of that key frame.
class Tables : public ::testing::Test {
protected:
    // The log is emptied last, so what a test finds in it comes from its own events and not from
    // the key frame.
    void SetUp() override {
        owner.setRoomMemberID(10);
        feed(db, smallRoomKeyFrame());
        owner.log.clear();
    }
    // Feeds one event and returns its error text. The state is kept afterwards, so a test can look
    // at what a failed event left behind.
    QString fails(const RowEvent& e) {
        return errorOf([&] { feed(db, e); });
    }

    // The owner has to stand before db: db is built with its address, and members are built in the
    // order they are declared and destroyed in reverse, so the owner outlives the state.
    FakeOwner owner;
    RoomState db{&owner};
};

// One event as its ID, key and value, with what it must leave of a table that held row 1 with
// HandPollEnabled true. When row 1 is gone, handPoll is not looked at.
struct PatternCase {
    const char* name;
    Value id, key, value;
    int rows;      // Room rows afterwards
    bool handPoll; // row 1's HandPollEnabled afterwards (when there)
};

TEST_F(Tables, NullPatternsOfTheRowEventDecideTheEffect) {
    // A default Value is undefined, which is how a field missing from the event looks. The cases
    // use it beside null to show that both count as "not given".
    const Value undefined;
    // Which of the three values are given picks the effect: none clears the table, ID and value
    // add a row, ID alone removes one, ID and key with a value update a field. The other patterns
    // change nothing. An update to null therefore leaves HandPollEnabled true, while false, 0 and
    // "" are real values and turn it off. An empty ID text is given too, so the event is a removal
    // of row 0, which is not there; read as null it would clear the table and leave 0 rows.
    const PatternCase cases[] = {
        {"clear", Value::null(), Value::null(), Value::null(), 0, false},
        {"clear, fields absent", undefined, undefined, undefined, 0, false},
        {"add", "2", Value::null(), rec({{"ID", 2}}), 2, true},
        {"remove", "1", Value::null(), Value::null(), 0, false},
        {"remove, ID given as a number", 1, undefined, undefined, 0, false},
        {"update", "1", "HandPollEnabled", false, 1, false},
        {"update with 0", "1", "HandPollEnabled", 0, 1, false},
        {"update with empty text", "1", "HandPollEnabled", "", 1, false},
        {"no event sets a field to null", "1", "HandPollEnabled", Value::null(), 1, true},
        {"key without ID", Value::null(), "HandPollEnabled", false, 1, true},
        {"key alone", Value::null(), "HandPollEnabled", Value::null(), 1, true},
        {"value alone", Value::null(), Value::null(), rec({{"ID", 2}}), 1, true},
        {"an empty ID text is a value: row 0 is none", "", Value::null(), Value::null(), 1, true},
        {"an ID that is no number is 0", "x1", Value::null(), Value::null(), 1, true},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new owner and state, since several of them empty the table or
        // switch the field off and would spoil the next case.
        FakeOwner o;
        RoomState room(&o);
        feed(room, addRow("Room", rec({{"ID", 1}, {"HandPollEnabled", true}})));
        // The values go straight to UpdateState, just as the case holds them, undefined ones
        // included.
        room.UpdateState(7, "Room", c.id, c.key, c.value);
        EXPECT_EQ(room.RoomList()->count(), c.rows);
        if (auto* r = room.RoomList()->GetEntityByID(1)) {
            EXPECT_EQ(static_cast<Room*>(r)->HandPollEnabled(), c.handPoll);
        }
    }
}

// The event's own ID does not name an added row. Here the event says 99 and the record says 7, and
// the row is found under 7 only. For a table name the state does not hold, clear, add, update and
// remove all pass without an error, even the update, which on a known table fails when its row is
// missing.
TEST_F(Tables, AddTakesTheRowsOwnIDAndTablesOutsideTheEighteenAreIgnored) {
    feed(db, {"Asset", "99", Value::null(), rec({{"ID", 7}, {"RoomID", 1}})});
    EXPECT_NE(db.AssetList()->GetEntityByID(7), nullptr);
    EXPECT_EQ(db.AssetList()->GetEntityByID(99), nullptr);
    for (const RowEvent& e : {clearTable("Permissions"), addRow("Permissions", rec({{"ID", 1}})),
                              updateRow("Permissions", 1, "X", 1), removeRow("Permissions", 1)})
        EXPECT_NO_THROW(feed(db, e));
    // An unknown name and a null name both give a null pointer, so callers must test the result
    // before using it.
    EXPECT_EQ(db.GetCollection("Permissions"), nullptr);
    EXPECT_EQ(db.GetCollection(QString()), nullptr);
}

TEST_F(Tables, RowsThatArriveOutOfIDOrderAreFoundAndCleared) {
    // Emptying the table first makes the positions below start at 0, with IDs 5, 3, 9 at positions
    // 0, 1, 2.
    feed(db, clearTable("Whiteboard"));
    for (int id : {5, 3, 9})
        feed(db, addRow("Whiteboard", rec({{"ID", id}, {"RoomID", 1}})));
    EntityCollection* table = db.WhiteboardList();
    // With 5, 3, 9 the search looks at the middle first, finds 3, goes right to 9 and misses the 5
    // at position 0. GetIndexByID must not rely on ID order, as the next checks show.
    EXPECT_EQ(table->GetIndexByIDUsingBinarySearch(5), -1) << "the search assumes ascending IDs";
    EXPECT_EQ(table->GetIndexByID(5), 0);
    EXPECT_EQ(table->GetIndexByID(3), 1);
    EXPECT_EQ(table->GetIndexByID(9), 2);
    EXPECT_EQ(table->GetIndexByID(4), -1);
    EXPECT_EQ(table->GetIndexByIDUsingTraverse(9), 2);
    feed(db, updateRow("Whiteboard", 5, "Color", 7));
    EXPECT_EQ(static_cast<Whiteboard*>(table->GetEntityByID(5))->Color(), 7);
    feed(db, removeRow("Whiteboard", 4)); // not there: nothing, no error
    feed(db, clearTable("Whiteboard"));
    EXPECT_EQ(table->count(), 0);
    // The rows carried RoomID 1, so they also stood in the room's own list. Clearing a table has
    // to unlink its rows from their parents as well, or the room would go on showing whiteboards
    // that the table no longer holds.
    EXPECT_EQ(db.DefaultRoom()->WhiteboardList()->count(), 0);
}

// One GroupID value as it may arrive in a record. A null error means the row must be accepted;
// otherwise the row must be missing from its table after the failure.
struct KeyCase {
    const char* name;
    Value groupID;
    int joinsGroup; // 0: none
    const char* error;
};

// A key that is null, absent, empty, zero or negative means "no parent" and is accepted without
// one. Any other key must lead to a row or the add fails. Text is read as a number, so "003", " 3
// " and "3.0" all reach group 3, but "3x" fails although group 3 exists. Text that is no number is
// an error here, unlike in an event's ID, where "x1" counts as 0.
TEST_F(Tables, ForeignKeysOfZeroNullAndTextOnWhateverFieldArrives) {
    const KeyCase cases[] = {
        {"text", "3", 3, nullptr},
        {"a number, held as its text", 2, 2, nullptr},
        {"null", Value::null(), 0, nullptr},
        {"absent", Value(), 0, nullptr},
        {"zero", 0, 0, nullptr},
        {"zero as text", "0", 0, nullptr},
        {"negative", -4, 0, nullptr},
        {"empty text", "", 0, nullptr},
        {"no number", "abc", 0, "Unable to find Parent for Group_RoomMember.GroupID=abc"},
        {"no such group", "7", 0, "Unable to find Parent for Group_RoomMember.GroupID=7"},
        {"text with leading zeros", "003", 3, nullptr},
        {"text with spaces", " 3 ", 3, nullptr},
        {"text of a fraction", "3.0", 3, nullptr},
        {"text of a negative number", "-3", 0, nullptr},
        {"digits then junk", "3x", 0, "Unable to find Parent for Group_RoomMember.GroupID=3x"},
    };
    // The ID is raised before use, so the first case gets 101. The checks after the loop count on
    // this: 102 is the case with the number 2 and 103 the one with null. A case inserted ahead of
    // them shifts these IDs.
    int id = 100;
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Value record = rec({{"ID", ++id}, {"RoomMemberID", 0}});
        // For the absent case the name is left out of the record altogether, so the row is made
        // without ever meeting a GroupID.
        if (!c.groupID.isUndefined())
            record.set("GroupID", c.groupID);
        const QString error = fails(addRow("Group_RoomMember", record));
        EXPECT_EQ(error, c.error ? QString::fromLatin1(c.error) : QStringLiteral("(no error)"));
        auto* link = row<Group_RoomMember>(db, "Group_RoomMember", id);
        // A failed link keeps the row out of its table, so the lookup must give null exactly when
        // an error is expected.
        ASSERT_EQ(link != nullptr, c.error == nullptr);
        if (!link)
            continue;
        EXPECT_EQ(link->Group() ? link->Group()->ID() : 0, c.joinsGroup);
        EXPECT_EQ(link->RoomMember(), nullptr);
        if (c.joinsGroup) {
            // The row has just been linked, so it must be the last one in the group's list.
            // Comparing pointers shows that list and table hold the same object, not two rows with
            // one ID.
            EXPECT_EQ(row<Group>(db, "Group", c.joinsGroup)->Group_RoomMemberList()->rows().back().get(),
                      link);
        }
    }
    // The field holds text, so the number 2 reads back as "2". A null key stays null and is not
    // turned into "0" or an empty text.
    EXPECT_EQ(row<Group_RoomMember>(db, "Group_RoomMember", 102)->GroupID(), QStringLiteral("2"));
    EXPECT_TRUE(row<Group_RoomMember>(db, "Group_RoomMember", 103)->GroupID().isNull());
}

// The rows of one table are read with what the earlier records of the table taught (which name is
// a declared field, which a key): records that name their fields in another order, leave some out
// or put an undeclared name where a key was must each be read as they stand.
TEST_F(Tables, RecordsOfOneTableMayNameTheirFieldsInAnyOrder) {
    struct OrderCase {
        int id;
        QList<Value::Member> fields; // after the ID
        int group;                   // 0: in no group's list
        int member;
        QStringList undeclared;
    };
    // The first record sets the pattern GroupID, RoomMemberID. The next ones swap the two, put
    // Extra where GroupID stood, drop GroupID, and add Extra at the end; the last returns to the
    // first pattern. Were fields matched by place alone, record 202 would look for group 11 and
    // member 2.
    const OrderCase cases[] = {
        {201, {{"GroupID", "1"}, {"RoomMemberID", 10}}, 1, 10, {}},
        {202, {{"RoomMemberID", 11}, {"GroupID", "2"}}, 2, 11, {}},
        {203, {{"Extra", "x"}, {"GroupID", "3"}}, 3, 0, {"Extra"}},
        {204, {{"RoomMemberID", 12}}, 0, 12, {}},
        {205, {{"GroupID", "4"}, {"RoomMemberID", 13}, {"Extra", 1}}, 4, 13, {"Extra"}},
        {206, {{"GroupID", "1"}, {"RoomMemberID", 10}}, 1, 10, {}},
    };
    // All records are fed before the first check, so a later record that disturbed an earlier row
    // would show up too.
    for (const OrderCase& c : cases) {
        QList<Value::Member> fields = c.fields;
        fields.prepend({"ID", c.id});
        feed(db, addRow("Group_RoomMember", Value::object(fields)));
    }
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto* link = row<Group_RoomMember>(db, "Group_RoomMember", c.id);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->Group() ? link->Group()->ID() : 0, c.group);
        EXPECT_EQ(link->RoomMember() ? link->RoomMember()->ID() : 0, c.member);
        EXPECT_EQ(link->undeclaredFields(), c.undeclared);
        if (c.group) {
            EXPECT_TRUE(ids(row<Group>(db, "Group", c.group)->Group_RoomMemberList()).contains(c.id));
        }
        if (c.member) {
            EXPECT_TRUE(
                ids(row<RoomMember>(db, "RoomMember", c.member)->Group_RoomMemberList()).contains(c.id));
        }
    }
}

TEST_F(Tables, PlainFieldsNamedLikeKeysLinkNothing) {
    // There is no Permissions table, so treating PermissionsID as a key would make this add fail
    // for want of parent 5. It is kept as a plain number instead, while SettingsID in the same
    // record does link and puts room 2 in the list of settings row 1.
    feed(db, addRow("Room", rec({{"ID", 2}, {"PermissionsID", 5}, {"SettingsID", 1}})));
    auto* room = row<Room>(db, "Room", 2);
    EXPECT_EQ(room->PermissionsID(), 5);
    EXPECT_EQ(ids(row<Settings>(db, "Settings", 1)->RoomList()), (QList<int>{1, 2}));
    // The ending ID is not enough to make a key: PermissionsID is excluded by name, a bare ID
    // names the row itself, and the ending is case-sensitive, so RoomMemberid does not count.
    EXPECT_FALSE(isForeignKey(u"PermissionsID"));
    EXPECT_FALSE(isForeignKey(u"ID"));
    EXPECT_FALSE(isForeignKey(u"RoomMemberid"));
    EXPECT_TRUE(isForeignKey(u"FMSStreamID"));
}

TEST_F(Tables, AMissingParentFailsAndKeepsTheLinksAlreadyMade) {
    // RoomMemberID comes first in the record, so the member's list already holds the row.
    const QString error = fails(addRow(
        "Speaker", rec({{"ID", 9}, {"RoomMemberID", 12}, {"SpeakersQueueID", 4}, {"SpeakerPosition", 0}})));
    EXPECT_EQ(error, QStringLiteral("Unable to find Parent for Speaker.SpeakersQueueID=4"));
    // Keys are linked before the row joins its table, and the links made before the failure are
    // not undone. Speaker 9 is therefore missing from the table yet stands in member 12's list,
    // where its position 0 puts it ahead of speaker 2 and makes the member count as speaking.
    EXPECT_EQ(db.SpeakerList()->GetEntityByID(9), nullptr);
    auto* cid = row<RoomMember>(db, "RoomMember", 12);
    ASSERT_EQ(ids(cid->SpeakerList()), (QList<int>{9, 2})) << "position 0 before 2";
    auto* orphan = cid->SpeakerList()->rowAt<Speaker>(0);
    EXPECT_EQ(orphan->RoomMember(), cid);
    EXPECT_EQ(orphan->HXAPI(), nullptr) << "no Setup";
    EXPECT_TRUE(cid->IsSpeaking()) << "the link's report counts";
}

TEST_F(Tables, AParentWithoutAListForTheRowFails) {
    // WhiteboardID has the form of a key, but a whiteboard has no list for rooms. This gives a
    // text of its own, naming the list that was looked for, and the room does not reach its table.
    const QString error = fails(addRow("Room", rec({{"ID", 3}, {"WhiteboardID", 1}})));
    EXPECT_EQ(error, QStringLiteral("Unable to find Whiteboard.RoomList"));
    EXPECT_EQ(db.RoomList()->GetEntityByID(3), nullptr);
}

// Unlike a removal, which passes over a missing row in silence, an update reports it. The text
// carries the ID, the field and the value as text, so 2.5 appears as [2.5]. ID 0 gets no special
// treatment.
TEST_F(Tables, UpdateOfAMissingRowFailsAndChangesNothing) {
    EXPECT_EQ(fails(updateRow("TextMessage", 42, "Message", "hi")),
              QStringLiteral("Unable to find TextMessage with ID 42 to set property [Message] = [hi]"));
    EXPECT_EQ(fails(updateRow("Speaker", 0, "SpeakerPosition", 2.5)),
              QStringLiteral("Unable to find Speaker with ID 0 to set property [SpeakerPosition] = [2.5]"));
}

TEST_F(Tables, UpdateOfAKeyToAMissingParentLeavesTheRowOutOfBothLists) {
    auto* line = row<TextMessage>(db, "TextMessage", 1);
    EXPECT_EQ(fails(updateRow("TextMessage", 1, "ChatChannelID", 9)),
              QStringLiteral("Unable to find Parent for TextMessage.ChatChannelID=9"));
    EXPECT_EQ(line->ChatChannelID(), 9);
    EXPECT_EQ(line->DynamicObj()["ChatChannelID"], Value(9));
    EXPECT_EQ(line->ChatChannel(), nullptr);
    EXPECT_EQ(ids(db.DefaultChatChannel()->TextMessageList()), QList<int>{2});
    EXPECT_EQ(db.TextMessageList()->GetEntityByID(1), line);
}

// A server that adds a field to its queue rows must not stop the key frame: the sealed row drops
// the field and still joins its table and opens its stream.
TEST_F(Tables, ASealedQueueDropsUndeclaredFieldsAndStillJoins) {
    const int streamsBefore = int(owner.log.size());
    feed(db, addRow("SpeakersQueue", rec({{"ID", 3}, {"FMSStreamID", 1}, {"Color", 1}})));
    auto* queue = db.SpeakersQueueList()->GetEntityByID(3);
    ASSERT_NE(queue, nullptr);
    EXPECT_TRUE(queue->field("Color").isUndefined());
    EXPECT_EQ(ids(row<FMSStream>(db, "FMSStream", 1)->SpeakersQueueList()), (QList<int>{1, 3}));
    EXPECT_GT(int(owner.log.size()), streamsBefore) << "the queue opened its stream";
    // An update follows the same rule as an add: the sealed row drops the unknown field and raises
    // no error.
    feed(db, updateRow("SpeakersQueue", 1, "Color", 1));
    EXPECT_FALSE(db.DefaultSpeakersQueue()->DynamicObj().contains("Color"));
    EXPECT_TRUE(db.DefaultSpeakersQueue()->field("Color").isUndefined());
    // An open row keeps the field aside, without reports.
    auto* room = db.DefaultRoom();
    int reports = 0;
    room->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {&reports, "n"},
                           [&reports](platform::Event&) { ++reports; });
    feed(db, updateRow("Room", 1, "Color", 1));
    EXPECT_EQ(room->field("Color"), Value(1));
    // Settings was among the undeclared fields of room 1 before this update. Names are kept in the
    // order they arrived, so Color comes after it.
    EXPECT_EQ(room->undeclaredFields(), QStringList{"Settings"} + QStringList{"Color"});
    EXPECT_EQ(reports, 0);
}

// Each declared field checks the kind of value it is given, and a refused value fails the event.
// An add that fails this way leaves no row in the table, and an update leaves the old value in
// place. Fields that hold a row, a list or HXAPI cannot be set from a plain value at all. The
// double space in the AssetList text is right: an empty array has an empty text.
TEST_F(Tables, AFieldGivenAValueItsTypeCannotTakeFails) {
    EXPECT_EQ(fails(addRow("TextMessage", rec({{"ID", 8}, {"Time", 5}}))),
              QStringLiteral("Type Coercion failed: cannot convert 5 to Date for TextMessage.Time"));
    EXPECT_EQ(db.TextMessageList()->GetEntityByID(8), nullptr);
    EXPECT_EQ(fails(updateRow("TextMessage", 1, "Time", "yesterday")),
              QStringLiteral("Type Coercion failed: cannot convert yesterday to Date for TextMessage.Time"));
    EXPECT_EQ(fails(updateRow("TextMessage", 1, "ChatChannel", rec({{"ID", 1}}))),
              QStringLiteral(
                  "Type Coercion failed: cannot convert [object Object] to row for TextMessage.ChatChannel"));
    EXPECT_EQ(fails(updateRow("Room", 1, "AssetList", Value::array({}))),
              QStringLiteral("Type Coercion failed: cannot convert  to EntityCollection for Room.AssetList"));
    EXPECT_EQ(fails(updateRow("Room", 1, "HXAPI", 1)),
              QStringLiteral("Type Coercion failed: cannot convert 1 to reserved field for Room.HXAPI"));
    // ID 8 alone is enough for an Asset, so the failure that follows comes from the value 9 not
    // being a record and not from fields left out.
    EXPECT_EQ(fails(addRow("Asset", rec({{"ID", 8}}))), QStringLiteral("(no error)"));
    EXPECT_EQ(fails({"Asset", "9", Value::null(), Value(9)}),
              QStringLiteral("A row of Asset is made from a record, not from 9"));
    // The failed update with "yesterday" must not have touched the time that the key frame gave
    // the line.
    EXPECT_EQ(row<TextMessage>(db, "TextMessage", 1)->Time(),
              QDateTime::fromMSecsSinceEpoch(qint64(1.7e12), Qt::UTC));
}

TEST_F(Tables, AnIDTheTableHoldsIsRefusedAndNothingChanges) {
    feed(db, addRow("TextMessage", rec({{"ID", 7}, {"Message", "first"}, {"ChatChannelID", 1}})));
    for (int id : {8, 9, 10})
        feed(db, addRow("TextMessage", rec({{"ID", id}, {"ChatChannelID", 1}})));
    EntityCollection* table = db.TextMessageList();
    EntityCollection* channel = db.DefaultChatChannel()->TextMessageList();
    ChatChannel* other = row<ChatChannel>(db, "ChatChannel", 2);
    ASSERT_NE(other, nullptr);
    const QList<int> before = ids(table);
    const int otherLines = other->TextMessageList()->count();
    int reports = 0;
    // The listeners go on after the rows are in, so reports counts only what the refused events
    // send out. It has to stay 0.
    for (EntityCollection* list : {table, channel, other->TextMessageList()})
        list->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "r"},
                               [&](platform::Event&) { ++reports; });

    struct Case {
        const char* name;
        RowEvent event;
        const char* error;
    };
    // The refused adds name channel 2 while the rows present are in channel 1. If the ID were
    // checked only after linking, channel 2 would gain a line or report a change. In the second
    // case the event says "1" but the record says "8": the record's ID decides, and as text it
    // still clashes with the number 8.
    const Case cases[] = {
        {"add of an ID the table holds",
         addRow("TextMessage", rec({{"ID", 7}, {"Message", "second"}, {"ChatChannelID", 2}})),
         "Table TextMessage already has a row with ID 7; the row is refused"},
        {"the same ID as text",
         {"TextMessage", "1", Value::null(), rec({{"ID", "8"}, {"ChatChannelID", 2}})},
         "Table TextMessage already has a row with ID 8; the row is refused"},
        {"an update of ID to another row's ID", updateRow("TextMessage", 9, "ID", 10),
         "Table TextMessage already has a row with ID 10; row 9 keeps its ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fails(c.event), QString::fromLatin1(c.error));
        EXPECT_EQ(ids(table), before);
        EXPECT_EQ(other->TextMessageList()->count(), otherLines);
        EXPECT_EQ(reports, 0);
    }
    EXPECT_EQ(row<TextMessage>(db, "TextMessage", 7)->Message(), QStringLiteral("first"));

    // An ID changed to a free one is found under the new ID only, and that ID is then taken.
    feed(db, updateRow("TextMessage", 9, "ID", 90));
    EXPECT_EQ(table->GetIndexByID(9), -1);
    // Changing an ID does not move the row in its table. Only the lookup changes: 90 now leads to
    // the position that 9 had, and 9 becomes free for a new row.
    EXPECT_EQ(table->GetIndexByID(90), before.indexOf(9));
    EXPECT_NE(fails(addRow("TextMessage", rec({{"ID", 90}}))), QStringLiteral("(no error)"));
    EXPECT_EQ(fails(addRow("TextMessage", rec({{"ID", 9}, {"ChatChannelID", 1}}))),
              QStringLiteral("(no error)"));
    feed(db, removeRow("TextMessage", 7));
    EXPECT_EQ(ids(channel).count(7), 0);
    // Row 7 stood ahead of row 8, so taking it out moves row 8 up by one, and the lookup must
    // follow.
    EXPECT_EQ(table->GetIndexByID(8), before.indexOf(8) - 1);
}

// Looks up each of 5000 rows by ID for three arrival orders, then again after removals and after a
// clear. The same table is used throughout, so anything the lookup kept from an earlier order
// would give wrong positions in the next.
TEST_F(Tables, LookupsByIDFindEveryRowWhateverOrderTheIDsArrivedIn) {
    constexpr int kRows = 5000;
    QList<int> reverse, shuffled, ascendingWithGaps;
    for (int i = 0; i < kRows; ++i) {
        reverse << kRows - i;
        shuffled << i + 1;
        // IDs 1, 4, 7 up to 14998: ascending, but with position and ID not a fixed distance apart.
        ascendingWithGaps << 3 * i + 1;
    }
    // The seed is fixed, so a failure comes back in the next run with the same order.
    std::mt19937 random(7);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const auto& [name, order] : {std::pair{"reverse", reverse}, std::pair{"random", shuffled},
                                      std::pair{"ascending with gaps", ascendingWithGaps}}) {
        SCOPED_TRACE(name);
        feed(db, clearTable("Whiteboard"));
        for (int id : order)
            feed(db, addRow("Whiteboard", rec({{"ID", id}})));
        EntityCollection* table = db.WhiteboardList();
        for (int position = 0; position < kRows; ++position)
            ASSERT_EQ(table->GetIndexByID(order[position]), position) << "ID " << order[position];
        // 0 lies below the IDs of all three orders and 15001 above them, the largest being 14998.
        EXPECT_EQ(table->GetIndexByID(0), -1);
        EXPECT_EQ(table->GetIndexByID(kRows * 3 + 1), -1);
        // Removals in the middle shift the positions of the rows after them.
        for (int position : {kRows / 2, 0, kRows - 3})
            feed(db, removeRow("Whiteboard", order[position]));
        // The rows at the old positions 2500, 0 and 4997 are gone. The row once at 1 has one
        // removal ahead of it and stands at 0, the one from 2501 has two and stands at 2499, and
        // the one from 4999 has all three and stands at 4996.
        EXPECT_EQ(table->GetIndexByID(order[kRows / 2]), -1);
        EXPECT_EQ(table->GetIndexByID(order[1]), 0);
        EXPECT_EQ(table->GetIndexByID(order[kRows / 2 + 1]), kRows / 2 - 1);
        EXPECT_EQ(table->GetIndexByID(order[kRows - 1]), kRows - 4);
        feed(db, clearTable("Whiteboard"));
        EXPECT_EQ(table->count(), 0);
        EXPECT_EQ(table->GetIndexByID(order[1]), -1);
    }
}

TEST(TableBound, AFloodOfAddsStopsAtTheLimitWithAnError) {
    FakeOwner owner;
    RoomState db(&owner);
    EntityCollection* table = db.WhiteboardList();
    const int limit = EntityCollection::MaxRowsPerTable;
    ASSERT_GE(limit, 100'000);
    // The table is filled by AddEntity directly, without events. IDs run from 1 upwards, so ID n
    // stands at position n - 1.
    for (int id = 1; id <= limit; ++id)
        table->AddEntity(Value::object({{"ID", id}}));
    ASSERT_EQ(table->count(), limit);
    const QString full =
        QStringLiteral(
            "Table Whiteboard is full: it holds %1 rows, the most a table may hold; the row is refused")
            .arg(limit);
    // Each further add must fail with the same text, and none may leave a row or a lookup entry
    // behind.
    for (int id = limit + 1; id <= limit + 1000; ++id)
        EXPECT_EQ(errorOf([&] { feed(db, addRow("Whiteboard", Value::object({{"ID", id}}))); }), full);
    EXPECT_EQ(table->count(), limit);
    EXPECT_EQ(table->GetIndexByID(limit + 1), -1);
    // Room again once rows leave.
    feed(db, removeRow("Whiteboard", 1));
    EXPECT_EQ(errorOf([&] {
                  feed(db, addRow("Whiteboard", Value::object({{"ID", limit + 1}})));
              }),
              QStringLiteral("(no error)"));
    // Removing row 1 moved the others up by one, so the new row takes the last position, limit -
    // 1.
    EXPECT_EQ(table->GetIndexByID(limit + 1), limit - 1);
}

TEST_F(Tables, SortedListsPlaceRowsAndMoveThemWhenTheirSortFieldChanges) {
    EntityCollection* speakers = db.DefaultSpeakersQueue()->SpeakerList();
    // In Fatal mode the tester aborts the run as soon as the model's signals and its rows
    // disagree, so each event below also checks that the moves are announced correctly.
    QAbstractItemModelTester tester(speakers, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy moved(speakers, &QAbstractItemModel::rowsMoved);
    std::vector<std::pair<int, int>> moves;
    speakers->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "moves"},
                               [&moves](platform::Event& e) {
                                   auto& c = static_cast<CollectionChangeEvent&>(e);
                                   if (c.kind == CollectionChangeEvent::Kind::Move)
                                       moves.push_back({c.oldLocation, c.location});
                               });
    feed(db, addRow("Speaker",
                    rec({{"ID", 3}, {"SpeakersQueueID", 1}, {"RoomMemberID", 10}, {"SpeakerPosition", 1}})));
    EXPECT_EQ(ids(speakers), (QList<int>{1, 3, 2}));
    // Speaker 1 goes from position 0 in the list to 2, and the next update takes speaker 2 from 1
    // to 0. These are the two moves expected at the end. The location in the event is the row's
    // final index, not the destination that Qt uses for a downward move, which would be 3.
    feed(db, updateRow("Speaker", 1, "SpeakerPosition", 5));
    EXPECT_EQ(ids(speakers), (QList<int>{3, 2, 1}));
    feed(db, updateRow("Speaker", 2, "SpeakerPosition", -1));
    EXPECT_EQ(ids(speakers), (QList<int>{2, 3, 1}));
    feed(db, updateRow("Speaker", 2, "SpeakerPosition", 0)); // still first: no move
    EXPECT_EQ(ids(speakers), (QList<int>{2, 3, 1}));
    // Speakers 2 and 3 now both have position 0. An equal value does not pass a row already ahead,
    // so nothing moves and no move is reported.
    feed(db, updateRow("Speaker", 3, "SpeakerPosition", 0)); // equal: after the rows already there
    EXPECT_EQ(ids(speakers), (QList<int>{2, 3, 1}));
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 2}, {1, 0}}));
    EXPECT_EQ(moved.count(), 2);
    // The member's own list follows too.
    EXPECT_EQ(ids(row<RoomMember>(db, "RoomMember", 10)->SpeakerList()), QList<int>{3});
}

// A member speaks while one of his speaker rows, in whatever queue, has position 0. Here queue 1
// has him at 2 and queue 2 at 0, so he speaks; once the second goes to 1, no row is at 0 and the
// answer turns false.
TEST(Members, IsSpeakingFollowsPositionZeroAcrossQueues) {
    FakeOwner owner;
    RoomState db(&owner);
    feed(db, smallRoomKeyFrame());
    // The key frame's own speaker rows are removed, so that only the two added here decide the
    // answer.
    feed(db, clearTable("Speaker"));
    feed(db, addRow("Speaker",
                    rec({{"ID", 1}, {"SpeakersQueueID", 1}, {"RoomMemberID", 12}, {"SpeakerPosition", 2}})));
    feed(db, addRow("Speaker",
                    rec({{"ID", 2}, {"SpeakersQueueID", 2}, {"RoomMemberID", 12}, {"SpeakerPosition", 0}})));
    auto* cid = row<RoomMember>(db, "RoomMember", 12);
    EXPECT_TRUE(cid->IsSpeaking());
    feed(db, updateRow("Speaker", 2, "SpeakerPosition", 1));
    EXPECT_FALSE(cid->IsSpeaking());
}

// The channel comes from the first of the member's links whose Type is Supportee; a Supporter link
// does not count. Link 2 stands ahead of link 3, so when its Type changes to Supportee, the answer
// moves from channel 1 to channel 2. With no links left it is null.
TEST(Members, LiveSupportChannelIsTheFirstSupporteeLinks) {
    FakeOwner owner;
    RoomState db(&owner);
    feed(db, smallRoomKeyFrame());
    auto* ann = row<RoomMember>(db, "RoomMember", 10);
    feed(db, addRow("RoomMember_ChatChannel",
                    rec({{"ID", 2}, {"RoomMemberID", 10}, {"ChatChannelID", 2}, {"Type", "Supporter"}})));
    EXPECT_EQ(ann->LiveSupportChatChannel(), nullptr);
    feed(db, addRow("RoomMember_ChatChannel",
                    rec({{"ID", 3}, {"RoomMemberID", 10}, {"ChatChannelID", 1}, {"Type", "Supportee"}})));
    EXPECT_EQ(ann->LiveSupportChatChannel(), db.DefaultChatChannel());
    feed(db, updateRow("RoomMember_ChatChannel", 2, "Type", "Supportee"));
    EXPECT_EQ(ann->LiveSupportChatChannel()->ID(), 2) << "the first in list order";
    feed(db, clearTable("RoomMember_ChatChannel"));
    EXPECT_EQ(ann->LiveSupportChatChannel(), nullptr);
}

// ---- the order of the change reports ---------------------------------------------------------------

// Records the reports of the rows it is given at their making, and of the lists it watches.
class Journal {
public:
    // Writes lines such as "TextMessage3.Message". The ID is read when the report comes, so a new
    // row's first line, "TextMessage3.ID", shows that a field is set before its report goes out.
    void watchRow(EntityBase* row) {
        row->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "row"},
                              [this, row](platform::Event& e) {
                                  lines << QStringLiteral("%1%2.%3")
                                               .arg(row->tableName())
                                               .arg(row->ID())
                                               .arg(static_cast<platform::PropertyChangeEvent&>(e).property);
                              });
    }
    // Writes the label, the kind of change and a detail: "channel1 add 2" gives the position, "bob
    // update HXAPI" the field, and a refresh has neither.
    void watchList(EntityCollection* list, const QString& label) {
        list->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, label.toUtf8()},
                               [this, label](platform::Event& e) {
                                   auto& c = static_cast<CollectionChangeEvent&>(e);
                                   QString line = label + QLatin1Char(' ') + QLatin1String(kindName(c.kind));
                                   if (c.kind == CollectionChangeEvent::Kind::Update)
                                       line += QLatin1Char(' ') + c.property;
                                   else if (c.kind != CollectionChangeEvent::Kind::Refresh)
                                       line += QLatin1Char(' ') + QString::number(c.location);
                                   lines << line;
                               });
    }
    // Hands over the lines and empties the journal, so each step of a test is compared with its
    // own reports only.
    QStringList take() { return std::exchange(lines, {}); }

    QStringList lines;
};

// Puts the journal's listener on a text message as soon as it is made. This has to happen here,
// because once the event has been fed the record's fields are already set and their reports gone.
// The journal is not owned and must outlive the rows, so the test declares it before the state.
class JournalBroker : public DataModelObjectBroker {
public:
    explicit JournalBroker(Journal* journal) : m_journal(journal) {}
    std::shared_ptr<EntityBase> CreateEntity(const QString& tableName) override {
        auto row = DataModelObjectBroker::CreateEntity(tableName);
        if (tableName == QLatin1String("TextMessage"))
            m_journal->watchRow(row.get());
        return row;
    }

private:
    Journal* m_journal;
};

// Every child list of every row in the tables, by table, row ID and list name, with the IDs it holds.
// Asking for a list makes it.
std::map<QString, QList<int>> childLists(const RoomState& db) {
    std::map<QString, QList<int>> lists;
    for (const QString& table : RoomState::TopDownTableList())
        for (const auto& r : db.GetCollection(table)->rows())
            for (const FieldInfo& f : r->schema().fields())
                if (f.type == FieldType::List)
                    lists[QStringLiteral("%1 %2 %3").arg(table).arg(r->ID()).arg(f.name)] = ids(f.list(*r));
    return lists;
}

// Children that arrive before anyone asks for their parent's list are kept aside until the list
// is made; the list must then hold what it would have held had it been asked for all along.
TEST(ChildLists, AListAskedForLateHoldsWhatItWouldHaveHeldAllAlong) {
    std::vector<RowEvent> events = smallRoomKeyFrame();
    for (const RowEvent& e : smallRoomEvents())
        events.push_back(e);
    const std::vector<RowEvent> more = {
        // Eve's line moves to Bob, then to Cid, ahead of Cid's own later line.
        updateRow("TextMessage", 3, "RoomMemberID", 11),
        addRow("TextMessage",
               rec({{"ID", 6}, {"Message", "one"}, {"ChatChannelID", 1}, {"RoomMemberID", 12}})),
        updateRow("TextMessage", 3, "RoomMemberID", 12),
        addRow("TextMessage",
               rec({{"ID", 7}, {"Message", "two"}, {"ChatChannelID", 1}, {"RoomMemberID", 12}})),
        removeRow("TextMessage", 6),
        // A key naming a missing member fails and leaves the line out of both members' lists.
        updateRow("TextMessage", 5, "RoomMemberID", 99),
        // Eve leaves; her lines keep her. A new member takes lines, then they are all cleared.
        removeRow("RoomMember", 14),
        addRow("RoomMember", rec({{"ID", 15}, {"Name", "Fay"}, {"RoomPosition", 5}, {"RoomID", 1}})),
        addRow("Mic", rec({{"ID", 8}, {"Name", "USB"}, {"RoomMemberID", 15}})),
        addRow("Cam", rec({{"ID", 8}, {"Name", "USB"}, {"RoomMemberID", 15}})),
        clearTable("Mic"),
        addRow("Mic", rec({{"ID", 9}, {"Name", "Headset"}, {"RoomMemberID", 15}})),
    };
    events.insert(events.end(), more.begin(), more.end());

    FakeOwner o1, o2;
    // Both owners have the same member ID, so the two states differ only in when their lists are
    // asked for.
    o1.setRoomMemberID(10);
    o2.setRoomMemberID(10);
    RoomState atOnce(&o1), late(&o2);
    for (const RowEvent& e : events) {
        SCOPED_TRACE((e.table + " " + e.id.toString() + " " + e.key.toString()).toStdString());
        const QString failedAtOnce = errorOf([&] { feed(atOnce, e); });
        EXPECT_EQ(errorOf([&] { feed(late, e); }), failedAtOnce);
        // The result is thrown away on purpose. The call makes the lists of all rows present after
        // each event, so atOnce has had them all along while late has none.
        childLists(atOnce);
    }
    auto* fay = row<RoomMember>(late, "RoomMember", 15);
    ASSERT_TRUE(fay);
    // existingList looks without making the list. This check must come before childLists(late),
    // which would make it.
    ASSERT_EQ(fay->schema().field("MicList")->existingList(*fay), nullptr) << "no list was made early";
    const auto expected = childLists(atOnce);
    EXPECT_EQ(childLists(late), expected);
    EXPECT_EQ(expected.at("RoomMember 12 TextMessageList"), (QList<int>{2, 4, 3, 7}));
    EXPECT_EQ(expected.at("RoomMember 15 MicList"), (QList<int>{9}));
    EXPECT_EQ(expected.at("RoomMember 10 TextMessageList"), (QList<int>{}));
}

TEST(ChildLists, ChildrenKeptAsideAreReleasedWithTheirDatabase) {
    // Weak pointers watch the rows without keeping them alive. A line and its member hold each
    // other, so the rows are freed only if the state breaks that ring when it goes.
    std::vector<std::weak_ptr<EntityBase>> rows;
    {
        FakeOwner owner;
        RoomState db(&owner);
        feed(db, smallRoomKeyFrame());
        feed(db, addRow("TextMessage", rec({{"ID", 9}, {"ChatChannelID", 1}, {"RoomMemberID", 11}})));
        for (const char* table : {"RoomMember", "TextMessage", "Mic", "Cam"})
            for (const auto& r : db.GetCollection(table)->rows())
                rows.push_back(r);
        // Each line holds its member and the member holds it, in no list.
        ASSERT_EQ(row<RoomMember>(db, "RoomMember", 11)
                      ->schema()
                      .field("TextMessageList")
                      ->existingList(*row<RoomMember>(db, "RoomMember", 11)),
                  nullptr);
    }
    // Objects passed to deleteLater go only when their DeferredDelete event is delivered, and no
    // event loop runs here. Further passes also reach deletions that were posted by earlier ones.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].expired()) << i;
}

// Rows on their way in emit no change signals until a list holds them, but one its factory
// connected to is told of the fields its record sets; once held, every change is signalled.
TEST(ChangeSignals, RowsAreSignalledOnceHeldOrWhenTheirFactoryConnected) {
    struct Broker : DataModelObjectBroker {
        int named = 0;
        std::shared_ptr<EntityBase> CreateEntity(const QString& table) override {
            auto made = DataModelObjectBroker::CreateEntity(table);
            // The connection is made before the record is read, so the Name in the record is
            // signalled and counted once. The broker is declared before the state and so outlives
            // the rows whose signals use it.
            if (auto* member = qobject_cast<RoomMember*>(made.get()))
                QObject::connect(member, &RoomMember::NameChanged, [this] { ++named; });
            return made;
        }
    };
    auto broker = std::make_shared<Broker>();
    FakeOwner owner;
    RoomState db(&owner, broker);
    feed(db, addRow("Room", rec({{"ID", 1}})));
    feed(db, addRow("RoomMember", rec({{"ID", 1}, {"Name", "Ann"}, {"RoomID", 1}})));
    EXPECT_EQ(broker->named, 1) << "the record's own Name";
    auto* ann = row<RoomMember>(db, "RoomMember", 1);
    QSignalSpy renamed(ann, &RoomMember::NameChanged), moved(ann, &RoomMember::RoomPositionChanged);
    feed(db, updateRow("RoomMember", 1, "Name", "Anne"));
    feed(db, updateRow("RoomMember", 1, "RoomPosition", 4));
    // One from the record and one from the rename. The spy was attached once the row was in its
    // table, so it sees the rename only.
    EXPECT_EQ(broker->named, 2);
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(moved.count(), 1);
}

TEST(ChangeReports, AddUpdateOfAKeyAndRemoveReportInTheOrderOfTheirSteps) {
    Journal journal;
    FakeOwner owner;
    RoomState db(&owner, std::make_shared<JournalBroker>(&journal));
    feed(db, smallRoomKeyFrame());
    // The lists are asked for before the events, because a list has to exist to report. The first
    // journal.take() then drops what the key frame wrote.
    journal.watchList(db.TextMessageList(), "table");
    journal.watchList(row<ChatChannel>(db, "ChatChannel", 1)->TextMessageList(), "channel1");
    journal.watchList(row<ChatChannel>(db, "ChatChannel", 2)->TextMessageList(), "channel2");
    journal.watchList(row<RoomMember>(db, "RoomMember", 11)->TextMessageList(), "bob");
    journal.take();

    feed(db, addRow("TextMessage",
                    rec({{"ID", 3}, {"Message", "m"}, {"ChatChannelID", 1}, {"RoomMemberID", 11}})));
    // A change of a field is written by the row first and then by the lists that hold it, in the
    // order they took it in: channel, member, table. That is why "RoomMember" reaches channel1 but
    // not bob, who gets the row only afterwards. The child lists follow an add with a refresh, the
    // table does not.
    EXPECT_EQ(journal.take(), (QStringList{// the fields, in the record's order
                                           "TextMessage3.ID", "TextMessage3.Message",
                                           "TextMessage3.ChatChannelID", "TextMessage3.RoomMemberID",
                                           // linked to the channel: the parent field, then the channel's list
                                           "TextMessage3.ChatChannel", "channel1 add 2", "channel1 refresh",
                                           // linked to the member; the channel's list already holds the row
                                           "TextMessage3.RoomMember", "channel1 update RoomMember",
                                           "bob add 1", "bob refresh",
                                           // appended to its table, then set up
                                           "table add 2", "TextMessage3.HXAPI", "channel1 update HXAPI",
                                           "bob update HXAPI", "table update HXAPI"}));

    feed(db, updateRow("TextMessage", 3, "ChatChannelID", 2));
    // The parent field is emptied while channel 1 still holds the row, so channel 1 reports that
    // update before the removal. The new key is reported after it has left, so channel1 is missing
    // there. Channel 2 takes the row only after the parent field is set and reports just the add.
    EXPECT_EQ(
        journal.take(),
        (QStringList{// unlinked from channel 1
                     "TextMessage3.ChatChannel", "channel1 update ChatChannel", "bob update ChatChannel",
                     "table update ChatChannel", "channel1 remove 2", "channel1 refresh",
                     // the key itself
                     "TextMessage3.ChatChannelID", "bob update ChatChannelID", "table update ChatChannelID",
                     // linked to channel 2
                     "TextMessage3.ChatChannel", "bob update ChatChannel", "table update ChatChannel",
                     "channel2 add 0", "channel2 refresh"}));

    feed(db, removeRow("TextMessage", 3));
    // Channel 2 took the row last and now comes after the table in the reports. HXAPI goes while
    // all the lists still hold the row; once the table has let it go, the unlinking is reported by
    // the parents' lists only.
    EXPECT_EQ(
        journal.take(),
        (QStringList{// destroyed before its table reports it removed
                     "TextMessage3.HXAPI", "bob update HXAPI", "table update HXAPI", "channel2 update HXAPI",
                     "table remove 2",
                     // then unlinked from its parents, in the keys' order
                     "TextMessage3.ChatChannel", "bob update ChatChannel", "channel2 update ChatChannel",
                     "channel2 remove 0", "channel2 refresh", "TextMessage3.RoomMember",
                     "bob update RoomMember", "bob remove 1", "bob refresh"}));
}

} // namespace
