// The row classes: what the table description gives them, how values convert, DynamicObj, the
// derived fields of a speakers queue, and that shared rows are all released with their database.
#include "RoomFixture.h"

#include <QCoreApplication>
#include <QMetaProperty>
#include <QPointer>
#include <cmath>
#include <gtest/gtest.h>

using namespace roomapi;
using namespace roomtest;

namespace {

Value rec(std::initializer_list<Value::Member> fields) {
    return Value::object(fields);
}

TEST(Schema, TheTableDescriptionGivesTheKeysSortedListsAndPropertiesOfEveryRow) {
    // Foreign keys per table, compared as ordered lists, so their sequence matters. The lookup
    // below uses at(), which throws for a table that has no entry here: a new table needs a line
    // in this map as well as a new count.
    const std::map<QString, QStringList> keys = {
        {"Settings", {}},
        {"Room", {"SettingsID"}},
        {"Group", {"RoomID"}},
        {"RoomMember", {"RoomID"}},
        {"Group_RoomMember", {"GroupID", "RoomMemberID"}},
        {"ChatChannel", {"RoomID"}},
        {"FMSStream", {}},
        {"SpeakersQueue", {"ChatChannelID", "FMSStreamID"}},
        {"Recording", {"RoomID"}},
        {"FMSStreamRecording", {"FMSStreamID", "RecordingID"}},
        {"Mic", {"RoomMemberID"}},
        {"Cam", {"RoomMemberID"}},
        {"Asset", {"RoomID"}},
        {"Cursor", {"RoomMemberID", "RoomID"}},
        {"TextMessage", {"ChatChannelID", "RoomMemberID"}},
        {"Speaker", {"SpeakersQueueID", "RoomMemberID"}},
        {"RoomMember_ChatChannel", {"RoomMemberID", "ChatChannelID"}},
        {"Whiteboard", {"RoomID"}},
    };
    ASSERT_EQ(RoomState::TopDownTableList().size(), 18);
    QStringList sealed, sorted;
    for (const TableSchema* schema : roomTableSchemas()) {
        SCOPED_TRACE(schema->name().toStdString());
        EXPECT_EQ(schema->foreignKeys(), keys.at(schema->name()));
        // A schema's index doubles as its position in the top-down list, so the two must be
        // changed together.
        EXPECT_EQ(RoomState::TopDownTableList().at(schema->index()), schema->name());
        if (schema->sealed())
            sealed << schema->name();
        auto row = schema->create();
        EXPECT_EQ(row->tableName(), schema->name());
        // Qt reports the class name with its namespace. This holds only if the row created is of a
        // class named after its table and has its own Q_OBJECT macro; without the macro the name
        // of a base class would appear.
        EXPECT_EQ(QString::fromLatin1(row->metaObject()->className()), "roomapi::" + schema->name());
        for (const FieldInfo& f : schema->fields()) {
            // Reserved fields are exempt from needing a property.
            if (f.type == FieldType::Reserved)
                continue;
            EXPECT_GE(row->metaObject()->indexOfProperty(f.name.toLatin1()), 0) << f.name.toStdString();
            if (f.type == FieldType::List) {
                // A child list must name the table its rows come from and must not pose as the
                // primary list of that table.
                EXPECT_EQ(row->childList(f.name)->TableName(), f.table);
                EXPECT_FALSE(row->childList(f.name)->IsPrimaryTable());
                if (!f.sortField.isEmpty())
                    sorted << schema->name() + "." + f.name + ":" + f.sortField;
            }
        }
    }
    EXPECT_EQ(sealed, QStringList{"SpeakersQueue"});
    // Entries read table.list:sort field and follow the order of the schemas. A list without a
    // sort field is left out, so giving one to another list changes this result.
    EXPECT_EQ(sorted,
              (QStringList{"Room.RoomMemberList:RoomPosition", "RoomMember.SpeakerList:SpeakerPosition",
                           "SpeakersQueue.SpeakerList:SpeakerPosition"}));
}

// One write and its expected result: given goes through UpdateProperty(), and stored is what
// field() must return.
struct ConversionCase {
    const char* table;
    const char* field;
    Value given;
    Value stored; // field() afterwards
};

TEST(Conversion, ValuesBecomeTheDeclaredTypeOnce) {
    const double nan = std::nan("");
    const Value object = rec({{"x", 1}});
    // The same input converts differently by field type. "abc" becomes 0 in DefaultSpeakerTime but
    // NaN in StartTime; null becomes 0, 0.0 or false, yet stays null in Name. Fractions are cut
    // towards zero, so -3.9 gives -3, and 4294967301 is 2^32 + 5, which leaves 5. Text is true
    // whenever it is not empty, so "false" is true. The NaN rows need a Value comparison that
    // treats NaN as equal to itself, unlike plain doubles.
    const ConversionCase cases[] = {
        {"Settings", "DefaultSpeakerTime", 5, 5},
        {"Settings", "DefaultSpeakerTime", 3.9, 3},
        {"Settings", "DefaultSpeakerTime", -3.9, -3},
        {"Settings", "DefaultSpeakerTime", "12", 12},
        {"Settings", "DefaultSpeakerTime", "abc", 0},
        {"Settings", "DefaultSpeakerTime", true, 1},
        {"Settings", "DefaultSpeakerTime", Value::null(), 0},
        {"Settings", "DefaultSpeakerTime", Value(), 0},
        {"Settings", "DefaultSpeakerTime", 4294967301.0, 5}, // wraps to 32 bits
        {"Settings", "DefaultSpeakerTime", nan, 0},
        {"Recording", "StartTime", 5, 5.0},
        {"Recording", "StartTime", "1.5", 1.5},
        {"Recording", "StartTime", "abc", nan},
        {"Recording", "StartTime", Value::null(), 0.0},
        {"Recording", "StartTime", Value(), nan},
        {"Recording", "StartTime", false, 0.0},
        {"Settings", "DelaySend", 0, false},
        {"Settings", "DelaySend", 2, true},
        {"Settings", "DelaySend", "", false},
        {"Settings", "DelaySend", "false", true},
        {"Settings", "DelaySend", Value::null(), false},
        {"Settings", "DelaySend", object, true},
        {"Group", "Name", 3, "3"},
        {"Group", "Name", 1.5, "1.5"},
        {"Group", "Name", true, "true"},
        {"Group", "Name", "", ""},
        {"Group", "Name", Value::null(), Value::null()},
        {"Group", "Name", Value(), Value::null()},
        {"Group", "Name", object, "[object Object]"},
        {"TextMessage", "Time", Value::date(86400000.0), Value::date(86400000.0)},
        {"TextMessage", "Time", Value::null(), Value::null()},
        {"Asset", "ScreenPosition", object, object},
        {"Asset", "ScreenPosition", 7, 7},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field + " = " + c.given.toDebugString().toStdString());
        // A new row for each case, so no result depends on a value stored by the case before.
        auto row = tableSchema(QString::fromLatin1(c.table))->create();
        row->UpdateProperty(QString::fromLatin1(c.field), c.given);
        EXPECT_EQ(row->field(QString::fromLatin1(c.field)), c.stored);
    }
}

TEST(Conversion, NullAndEmptyTextAreDifferentValuesOfAStringField) {
    auto row = tableSchema("Group")->create();
    int reports = 0;
    row->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {&reports, "n"},
                          [&reports](platform::Event&) { ++reports; });
    // The first write and the change to null are reported, the repeated null is not, which makes
    // 2. Comparing with QString's own == would miss the step from empty to null, because Qt treats
    // a null and an empty string as equal.
    row->UpdateProperty("Name", "");
    row->UpdateProperty("Name", Value::null());
    row->UpdateProperty("Name", Value::null());
    EXPECT_EQ(reports, 2);
}

TEST(DynamicObj, IsACopyOfTheRecordThatUpdatesAreWrittenInto) {
    // This object is placed in the record twice, directly and inside the list, so the copy has an
    // alias to preserve.
    Value nested = rec({{"x", 1}});
    Value list = Value::array({1, nested});
    Value record = rec({{"ID", 1}, {"ScreenPosition", nested}, {"Points", list}});
    record.set("Self", record); // a record that holds itself: copied without looping or leaking
    auto row = tableSchema("Asset")->create();
    row->ReadFromObject(record);
    // The originals are changed after the row has read them. The copy must still show x as 1 and
    // two points, which proves that nested values were copied too and are not shared.
    nested.set("x", 2);
    list.append(3);
    const Value copy = row->DynamicObj();
    EXPECT_EQ(copy.keys(), (QStringList{"ID", "ScreenPosition", "Points", "Self"}));
    EXPECT_EQ(copy["ScreenPosition"]["x"], Value(1));
    EXPECT_EQ(copy["Points"].size(), 2);
    EXPECT_TRUE(copy["Points"][1].isSameNode(copy["ScreenPosition"])) << "aliases stay aliases";
    EXPECT_TRUE(copy["Self"].isSameNode(copy));
    // Self has to lead to the copy, not back to the record that was read; otherwise later updates
    // and the source would be tied together.
    EXPECT_FALSE(copy.isSameNode(record));
    row->UpdateProperty("Name", "slide");
    EXPECT_EQ(row->DynamicObj()["Name"], Value("slide"));
    EXPECT_FALSE(record.contains("Name"));
    record.set("Self", Value::null()); // break the test's own cycle
}

// A queue with the user's member ID 10 and two others, set up through the database.
class Queue : public ::testing::Test {
protected:
    void SetUp() override {
        // The user's member ID is known before any rows arrive. The key frame then brings the
        // queue and its stream, and clearing the Speaker table leaves the queue empty for each
        // test to fill.
        owner.setRoomMemberID(10);
        feed(db, smallRoomKeyFrame());
        feed(db, clearTable("Speaker"));
        queue = db.DefaultSpeakersQueue();
        stream = owner.stream(1);
        // Emptied after the setup, and the listener is added after it too, so log and changes hold
        // only what a test itself causes.
        owner.log.clear();
        queue->addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {this, "q"},
                                [this](platform::Event& e) {
                                    changes << static_cast<platform::PropertyChangeEvent&>(e).property;
                                });
    }
    // Adds a speaker to queue 1, the default queue of the fixture. Position 0 is the current
    // speaker and position 1 the next.
    void speaker(int id, int member, int position) {
        feed(db, addRow("Speaker", rec({{"ID", id},
                                        {"SpeakersQueueID", 1},
                                        {"RoomMemberID", member},
                                        {"SpeakerPosition", position}})));
    }

    // Must stay declared before db, which is given its address: members are built in this order
    // and destroyed in reverse, so the owner outlives the database.
    FakeOwner owner;
    RoomState db{&owner};
    SpeakersQueue* queue = nullptr;
    FakeStream* stream = nullptr;
    QStringList changes;
};

// A user who is speaking must not receive the queue's stream. Member 10 at position 0 switches
// audio and video off, and both return once another member holds that position.
TEST_F(Queue, TheUserFirstStopsReceivingAndGetsItBackWhenDone) {
    speaker(1, 10, 0);
    speaker(2, 11, 1);
    EXPECT_TRUE(queue->AmISpeaking());
    EXPECT_TRUE(queue->InSpeakersQueue());
    EXPECT_FALSE(stream->audio);
    EXPECT_FALSE(stream->video);
    EXPECT_FALSE(queue->isReceiving());
    EXPECT_EQ(queue->CurrentSpeaker()->ID(), 1);
    EXPECT_EQ(queue->NextSpeaker()->ID(), 2);
    // The first add sets the current speaker and the second sets the next one. Neither add may
    // report the other property again, so each count is 1.
    EXPECT_EQ(changes.count("CurrentSpeaker"), 1);
    EXPECT_EQ(changes.count("NextSpeaker"), 1) << "only when it refers to another row";

    // Removing the first speaker does not renumber the rest, so the second is moved from position
    // 1 to 0 by an update of its own.
    feed(db, removeRow("Speaker", 1));
    feed(db, updateRow("Speaker", 2, "SpeakerPosition", 0));
    EXPECT_TRUE(stream->audio);
    EXPECT_TRUE(stream->video);
    EXPECT_FALSE(queue->AmISpeaking());
    EXPECT_FALSE(queue->InSpeakersQueue());
    EXPECT_EQ(queue->CurrentSpeaker()->ID(), 2);
    EXPECT_EQ(queue->NextSpeaker(), nullptr);
    // The exact log also rules out repeated switching: one off and one on for audio and for video
    // across four feeds.
    EXPECT_EQ(owner.log, (QStringList{"audio 1 off", "video 1 off", "audio 1 on", "video 1 on"}));
}

// Waiting in the queue is not speaking. At position 2 the user still receives, and the empty log
// shows that the stream was not even told to stay on.
TEST_F(Queue, TheUserFurtherBackKeepsReceiving) {
    speaker(1, 11, 0);
    speaker(2, 12, 1);
    speaker(3, 10, 2);
    EXPECT_TRUE(queue->InSpeakersQueue());
    EXPECT_FALSE(queue->AmISpeaking());
    EXPECT_TRUE(stream->audio);
    EXPECT_TRUE(owner.log.isEmpty());
}

TEST_F(Queue, DestroyEndsTheStreamAndKeepsTheOwner) {
    speaker(1, 10, 0);
    // The queue pointer is still used after its row has left the table. That works because removed
    // rows are deleted from the event loop, which this test does not run.
    feed(db, removeRow("SpeakersQueue", 1));
    // Nothing is switched back on before the stream is destroyed, even though the user was
    // speaking.
    EXPECT_EQ(owner.log, (QStringList{"audio 1 off", "video 1 off", "destroy 1"}));
    EXPECT_EQ(queue->PlayStream(), nullptr);
    EXPECT_EQ(queue->HXAPI(), &owner);
    EXPECT_FALSE(queue->isReceiving());
    // A speaker still in the gone queue's list may move; there is no stream left to switch.
    feed(db, updateRow("Speaker", 1, "SpeakerPosition", 3));
    feed(db, updateRow("Speaker", 1, "RoomMemberID", 0));
    EXPECT_EQ(owner.log.size(), 3);
    // With queue 1 gone, the default moves on to the queue with ID 2.
    EXPECT_EQ(db.DefaultSpeakersQueue()->ID(), 2);
}

TEST(Ownership, RowsThatReferToEachOtherAreReleasedWithTheirDatabase) {
    // Weak pointers watch the rows without keeping them alive; a shared pointer here would itself
    // prevent the release being tested.
    std::vector<std::weak_ptr<EntityBase>> rows;
    QPointer<QObject> member;
    {
        // The inner scope ends the database before its owner, and both before the checks on the
        // rows.
        FakeOwner owner;
        RoomState db(&owner);
        feed(db, smallRoomKeyFrame());
        // A failed add leaves its speaker in Cid's list, pointing back at Cid; then Cid leaves.
        EXPECT_ANY_THROW(
            feed(db, addRow("Speaker", rec({{"ID", 9}, {"RoomMemberID", 12}, {"SpeakersQueueID", 4}}))));
        auto* cid = row<RoomMember>(db, "RoomMember", 12);
        member = cid;
        // The speakers go in first, so rows[0] is a row from Cid's list, the one the later
        // assertion looks at.
        for (const auto& r : cid->SpeakerList()->rows())
            rows.push_back(r);
        rows.push_back(cid->shared());
        rows.push_back(db.DefaultRoom()->shared());
        feed(db, removeRow("RoomMember", 12));
        // Taking Cid out of the table does not free this speaker yet. Without this check the test
        // could pass on rows that had already gone before the database was destroyed.
        ASSERT_FALSE(rows[0].expired());
    }
    // Rows go on the event loop; each one's child lists let go of the rows they hold as it goes.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Expects the speakers, the removed member and the default room to be gone. One reference left
    // between two rows would keep both alive and fail here, with the index telling which row it
    // was.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_TRUE(rows[i].expired()) << i;
    EXPECT_TRUE(member.isNull());
}

} // namespace
