// The room database as a whole: a small room's key frame and row events, Me, the derived rows and
// Clear.
#include "RoomFixture.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace roomapi;
using namespace roomtest;

namespace {

// The test framework builds a new fixture for each test, so every test starts from the same key
// frame and may change the rows freely.
class SmallRoom : public ::testing::Test {
protected:
    // The ID is set before the rows arrive, so Me is found while the key frame is being fed and
    // needs no further step.
    void SetUp() override {
        owner.setRoomMemberID(10);
        feed(db, smallRoomKeyFrame());
    }
    // The table must be one the database knows, since the collection is used without a null check.
    // A row of another type gives null, because the cast checks the class.
    template <class T> T* get(const char* table, int id) {
        return row<T>(db, QString::fromLatin1(table), id);
    }

    // Declared before db, which holds a pointer to it: members are destroyed in reverse order, so
    // the owner is still there while the database goes away.
    FakeOwner owner;
    RoomState db{&owner};
};

TEST_F(SmallRoom, KeyFrameFillsEveryTableWithItsLinks) {
    // Names all 18 tables, so a table that drops its rows is caught even if none of the link
    // checks below touches it.
    const std::map<QString, int> counts = {{"Settings", 1},
                                           {"Room", 1},
                                           {"Group", 4},
                                           {"RoomMember", 4},
                                           {"Group_RoomMember", 4},
                                           {"ChatChannel", 2},
                                           {"FMSStream", 2},
                                           {"SpeakersQueue", 2},
                                           {"Recording", 1},
                                           {"FMSStreamRecording", 1},
                                           {"Mic", 1},
                                           {"Cam", 1},
                                           {"Asset", 1},
                                           {"Cursor", 1},
                                           {"TextMessage", 2},
                                           {"Speaker", 2},
                                           {"RoomMember_ChatChannel", 1},
                                           {"Whiteboard", 1}};
    for (const auto& [table, count] : counts)
        EXPECT_EQ(db.GetCollection(table)->count(), count) << table.toStdString();

    auto* room = get<Room>("Room", 1);
    EXPECT_EQ(ids(get<Settings>("Settings", 1)->RoomList()), QList<int>{1});
    EXPECT_EQ(room->rowField("Settings"), get<Settings>("Settings", 1)); // Room declares no Settings field
    EXPECT_EQ(room->PermissionsID(), 5);
    EXPECT_EQ(ids(room->GroupList()), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(ids(room->RoomMemberList()), (QList<int>{13, 11, 12, 10})) << "sorted by RoomPosition";
    EXPECT_EQ(ids(room->ChatChannelList()), (QList<int>{1, 2}));
    EXPECT_EQ(ids(room->AssetList()), QList<int>{1});
    EXPECT_EQ(ids(room->CursorList()), QList<int>{1});
    EXPECT_EQ(ids(room->RecordingList()), QList<int>{1});
    EXPECT_EQ(ids(room->WhiteboardList()), QList<int>{1});
    // A whiteboard can have whiteboards as children; this one has none, and its place in the
    // room's list does not put it in its own.
    EXPECT_EQ(get<Whiteboard>("Whiteboard", 1)->WhiteboardList()->count(), 0);

    EXPECT_EQ(ids(get<Group>("Group", 1)->Group_RoomMemberList()), QList<int>{1});
    EXPECT_EQ(ids(get<Group>("Group", 3)->Group_RoomMemberList()), (QList<int>{2, 3, 4}));
    // This link was sent with the number 3 as GroupID. It reads back as the text "3" and still
    // finds the group whose ID is the number 3.
    auto* link = get<Group_RoomMember>("Group_RoomMember", 2);
    EXPECT_EQ(link->GroupID(), QStringLiteral("3"));
    EXPECT_EQ(link->Group(), get<Group>("Group", 3));
    EXPECT_EQ(link->RoomMember(), get<RoomMember>("RoomMember", 10));

    auto* ann = get<RoomMember>("RoomMember", 10);
    EXPECT_EQ(ann->Room(), room);
    EXPECT_EQ(ids(ann->MicList()), QList<int>{1});
    EXPECT_EQ(ids(ann->CamList()), QList<int>{1});
    EXPECT_EQ(ids(ann->Group_RoomMemberList()), QList<int>{2});
    EXPECT_EQ(ids(ann->RoomMember_ChatChannelList()), QList<int>{1});

    auto* main = get<ChatChannel>("ChatChannel", 1);
    EXPECT_EQ(ids(main->TextMessageList()), (QList<int>{1, 2}));
    EXPECT_EQ(ids(main->SpeakersQueueList()), (QList<int>{1, 2}));
    EXPECT_EQ(get<TextMessage>("TextMessage", 1)->Time(),
              QDateTime::fromMSecsSinceEpoch(qint64(1.7e12), Qt::UTC));

    // Three tables point at stream 2, and each fills a child list of its own; stream 1 has just
    // the main queue.
    auto* stream2 = get<FMSStream>("FMSStream", 2);
    EXPECT_EQ(ids(stream2->SpeakersQueueList()), QList<int>{2});
    EXPECT_EQ(ids(stream2->RecordingList()), QList<int>{1}) << "an undeclared FMSStreamID links too";
    EXPECT_EQ(ids(stream2->FMSStreamRecordingList()), QList<int>{1});
    EXPECT_EQ(get<Recording>("Recording", 1)->rowField("FMSStream"), stream2);
    EXPECT_EQ(ids(get<Recording>("Recording", 1)->FMSStreamRecordingList()), QList<int>{1});

    auto* asset = get<Asset>("Asset", 1);
    // The record's Owner entry is read by name through field(), with the value it was sent with.
    EXPECT_EQ(asset->field("Owner"), Value("Dee"));
    EXPECT_EQ(asset->ScreenPosition()["y"], Value(2));
    // The same nested object again, this time converted to a map of QVariants.
    EXPECT_EQ(asset->ScreenPositionVariant().toMap().value("x").toInt(), 1);
}

// None of these rows is named in an event: the database derives them from the owner's ID and from
// the contents of its tables.
TEST_F(SmallRoom, KeyFrameSetsMeDerivedRowsAndTheQueues) {
    EXPECT_EQ(db.Me(), get<RoomMember>("RoomMember", 10));
    EXPECT_EQ(db.DefaultRoom(), get<Room>("Room", 1));
    EXPECT_EQ(db.DefaultChatChannel(), get<ChatChannel>("ChatChannel", 1));
    EXPECT_EQ(db.DefaultSpeakersQueue(), get<SpeakersQueue>("SpeakersQueue", 1));
    EXPECT_EQ(db.AdministratorGroup(), get<Group>("Group", 1));
    EXPECT_EQ(db.ModeratorGroup(), get<Group>("Group", 2));
    EXPECT_EQ(db.ParticipantGroup(), get<Group>("Group", 3));
    EXPECT_EQ(db.ObserverGroup(), get<Group>("Group", 4));

    auto* queue = get<SpeakersQueue>("SpeakersQueue", 1);
    EXPECT_EQ(ids(queue->SpeakerList()), (QList<int>{1, 2}));
    // Current and next are the first and second rows of the sorted list. The next speaker is at
    // position 2, so the gap at 1 does not matter.
    EXPECT_EQ(queue->CurrentSpeaker(), get<Speaker>("Speaker", 1));
    EXPECT_EQ(queue->NextSpeaker(), get<Speaker>("Speaker", 2));
    // Both are about the user, member 10, who has no speaker row yet.
    EXPECT_FALSE(queue->AmISpeaking());
    EXPECT_FALSE(queue->InSpeakersQueue());
    EXPECT_EQ(queue->PlayStream(), owner.stream(1));
    EXPECT_EQ(queue->HXAPI(), &owner);
    // Bob is at position 0 and Cid at 2; being in a queue is not enough to count as speaking.
    EXPECT_TRUE(get<RoomMember>("RoomMember", 11)->IsSpeaking());
    EXPECT_FALSE(get<RoomMember>("RoomMember", 12)->IsSpeaking());
    EXPECT_EQ(owner.log, (QStringList{"create 1 queue_1", "create 2 queue_2"}))
        << "linked to its stream before Setup";
}

// Checks the state after each slice of events and not just at the end, because several fields pass
// through values that a final check would miss.
TEST_F(SmallRoom, RowEventsKeepTablesListsAndDerivedFieldsInStep) {
    auto* queue = get<SpeakersQueue>("SpeakersQueue", 1);
    auto* ann = get<RoomMember>("RoomMember", 10);
    auto* bob = get<RoomMember>("RoomMember", 11);
    auto* cid = get<RoomMember>("RoomMember", 12);
    auto* room = get<Room>("Room", 1);
    // The testers follow the model signals of both lists and abort on an inconsistent insert, move
    // or remove. They have to be attached before the events run, and they are locals, so they are
    // gone before the lists.
    QAbstractItemModelTester members(room->RoomMemberList(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester speakers(queue->SpeakerList(),
                                      QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<RowEvent> events = smallRoomEvents();
    // Feeds the half-open range from..to. The calls below must follow on from each other without a
    // gap, since each slice builds on the rows of the one before.
    auto run = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            feed(db, events[i]);
    };

    run(0, 4); // Eve joins, greets and moves to position 1
    // Eve arrives last with position 4 and is then moved to 1. Bob has 1 as well and stays ahead,
    // so the row goes to index 2, behind the one it ties with.
    EXPECT_EQ(ids(room->RoomMemberList()), (QList<int>{13, 11, 14, 12, 10}))
        << "after Bob, who has position 1 too";
    EXPECT_EQ(ids(get<Group>("Group", 3)->Group_RoomMemberList()), (QList<int>{2, 3, 4, 5}));
    EXPECT_EQ(ids(get<RoomMember>("RoomMember", 14)->TextMessageList()), QList<int>{3});

    run(4, 6); // the user queues at position 1, between Bob (0) and Cid (2)
    EXPECT_EQ(ids(queue->SpeakerList()), (QList<int>{1, 3, 2}));
    EXPECT_EQ(queue->NextSpeaker(), get<Speaker>("Speaker", 3));
    EXPECT_TRUE(queue->InSpeakersQueue());
    EXPECT_FALSE(queue->AmISpeaking());
    // Waiting in the queue does not mute the stream; that happens when the user becomes the
    // current speaker.
    EXPECT_TRUE(owner.stream(1)->audio);
    EXPECT_TRUE(bob->HandRaised());

    run(6, 7); // Bob's place goes: the user's row is first in the list
    // The queue goes by list order and the member by position number. With Bob's row gone, Ann is
    // first in the list but still has position 1, so the queue says she speaks while her own
    // IsSpeaking stays false until the next event sets her position to 0.
    EXPECT_EQ(queue->CurrentSpeaker(), get<Speaker>("Speaker", 3));
    EXPECT_TRUE(queue->AmISpeaking());
    // The queue switches off its played stream while the user is the one speaking.
    EXPECT_FALSE(owner.stream(1)->audio);
    EXPECT_FALSE(owner.stream(1)->video);
    EXPECT_FALSE(bob->IsSpeaking());
    EXPECT_FALSE(ann->IsSpeaking()) << "position 1 still";

    // Starts with the update to position 0, which brings the member's flag in line with the queue.
    run(7, 12);
    EXPECT_TRUE(ann->IsSpeaking());
    EXPECT_EQ(ids(queue->SpeakerList()), (QList<int>{3, 2}));
    EXPECT_EQ(get<Speaker>("Speaker", 3)->StartedSpeakingTime(), 1010.0);
    EXPECT_EQ(ids(get<ChatChannel>("ChatChannel", 1)->TextMessageList()), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(ann->TextMessageList()), QList<int>{5});

    run(12, 17); // assets change; Dee leaves
    EXPECT_EQ(ids(room->AssetList()), QList<int>{2});
    EXPECT_EQ(ids(room->RoomMemberList()), (QList<int>{11, 14, 12, 10}));
    EXPECT_EQ(room->CursorList()->count(), 0);
    // The removed cursor belonged to Bob and to the room, so both child lists have to drop it.
    EXPECT_EQ(bob->CursorList()->count(), 0);
    EXPECT_EQ(db.AdministratorGroup(), get<Group>("Group", 1));
    // Losing its last member link does not affect the group's role, which comes from its place in
    // the table.
    EXPECT_EQ(db.AdministratorGroup()->Group_RoomMemberList()->count(), 0);

    // The removal makes Cid the current speaker and switches the stream back on; the update to
    // position 0 is what makes his IsSpeaking true.
    run(17, 19); // the user is done, Cid speaks
    EXPECT_EQ(queue->CurrentSpeaker(), get<Speaker>("Speaker", 2));
    EXPECT_EQ(queue->NextSpeaker(), nullptr);
    EXPECT_FALSE(queue->AmISpeaking());
    EXPECT_FALSE(queue->InSpeakersQueue());
    EXPECT_TRUE(owner.stream(1)->audio);
    EXPECT_TRUE(owner.stream(1)->video);
    EXPECT_FALSE(ann->IsSpeaking());
    EXPECT_TRUE(cid->IsSpeaking());

    run(19, events.size());
    EXPECT_FALSE(bob->HandRaised());
    EXPECT_TRUE(cid->HandRaised());
    EXPECT_TRUE(ann->NeedsLiveSupport());
    // Ann and Bob both have a link row to channel 2. Ann is the Supportee and has asked for help,
    // Bob is the Supporter, and the channel is reported for Ann alone. Her Member link to channel
    // 1 is not picked.
    EXPECT_EQ(ann->LiveSupportChatChannel(), get<ChatChannel>("ChatChannel", 2));
    EXPECT_EQ(bob->LiveSupportChatChannel(), nullptr);
    EXPECT_EQ(ann->RoomStatus(), QStringLiteral("Away"));
    EXPECT_FALSE(db.DefaultChatChannel()->TextChatEnabled());
    EXPECT_EQ(get<TextMessage>("TextMessage", 3)->Message(), QStringLiteral("hey all"));
    // Each queue has a current speaker of its own, so Eve counts as speaking in the side queue
    // while Cid speaks in the main one.
    EXPECT_EQ(get<SpeakersQueue>("SpeakersQueue", 2)->CurrentSpeaker(), get<Speaker>("Speaker", 4));
    EXPECT_TRUE(get<RoomMember>("RoomMember", 14)->IsSpeaking());
    EXPECT_FALSE(db.DefaultRoom()->HandPollEnabled());
    EXPECT_FALSE(db.DefaultSpeakersQueue()->Enabled());
    EXPECT_EQ(db.Me(), ann);
    // Compares the whole log: one switch off and one on across all thirty events. Events that
    // leave the current speaker as it was must not switch the stream again, and the side queue's
    // stream is never touched.
    EXPECT_EQ(owner.log, (QStringList{"create 1 queue_1", "create 2 queue_2", "audio 1 off", "video 1 off",
                                      "audio 1 on", "video 1 on"}));
}

TEST_F(SmallRoom, ClearEmptiesEveryTableChildrenFirstAndResetsDerivedRows) {
    feed(db, smallRoomEvents());
    // These pointers are used after Clear, which relies on rows staying alive once they have left
    // their tables.
    auto* queue = get<SpeakersQueue>("SpeakersQueue", 1);
    auto* ann = db.Me();
    std::vector<QString> cleared;
    // Each listener has its own key, made from the table name. A name is noted when it differs
    // from the last one, so several removals in one table give a single entry, while a table
    // emptied in two separate goes would appear twice.
    for (const QString& table : RoomState::TopDownTableList())
        db.GetCollection(table)->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE,
                                                  {this, table.toUtf8()},
                                                  [&cleared, table](platform::Event& e) {
                                                      auto& c = static_cast<CollectionChangeEvent&>(e);
                                                      if (c.kind == CollectionChangeEvent::Kind::Remove &&
                                                          (cleared.empty() || cleared.back() != table))
                                                          cleared.push_back(table);
                                                  });
    // Set to true first, so that the false after Clear shows a real reset.
    db.setKeyFrameLoaded(true);
    // Drops the two create lines and the switches, which leaves just what Clear itself causes.
    owner.log.clear();

    db.Clear();

    for (const QString& table : RoomState::TopDownTableList())
        EXPECT_EQ(db.GetCollection(table)->count(), 0) << table.toStdString();
    // Inserting at the front turns the top-down list round, so the children are expected to go
    // before their parents. Cursor is left out because its one row was removed by the events, so
    // it has no removal to report.
    std::vector<QString> expected;
    for (const QString& table : RoomState::TopDownTableList())
        if (table != "Cursor") // already empty
            expected.insert(expected.begin(), table);
    EXPECT_EQ(cleared, expected);
    EXPECT_FALSE(db.KeyFrameLoaded());
    for (QObject* derived :
         {static_cast<QObject*>(db.DefaultSpeakersQueue()), static_cast<QObject*>(db.DefaultRoom()),
          static_cast<QObject*>(db.DefaultChatChannel()), static_cast<QObject*>(db.AdministratorGroup()),
          static_cast<QObject*>(db.ModeratorGroup()), static_cast<QObject*>(db.ParticipantGroup()),
          static_cast<QObject*>(db.ObserverGroup())})
        EXPECT_EQ(derived, nullptr);
    // The queue added last goes first. The lines lack the " (none)" ending, so each queue handed
    // back the stream it was given.
    EXPECT_EQ(owner.log, (QStringList{"destroy 2", "destroy 1"}));
    EXPECT_EQ(queue->PlayStream(), nullptr);
    EXPECT_EQ(queue->HXAPI(), &owner) << "a queue keeps its owner after Destroy";
    // This depends on the children going first: a speaker removed after its queue would have
    // stayed in the queue's list.
    EXPECT_EQ(queue->SpeakerList()->count(), 0) << "speakers left while the queue was still there";
    EXPECT_EQ(db.Me(), ann) << "Me is the owner's to reset";
    // A removed member loses its owner, unlike a removed queue.
    EXPECT_EQ(ann->HXAPI(), nullptr);

    // Changing the ID runs the lookup at once, without a row event. No row has ID -1, so Me is
    // dropped here and stays null when the second key frame brings member 10 back.
    owner.setRoomMemberID(-1);
    EXPECT_EQ(db.Me(), nullptr);
    feed(db, smallRoomKeyFrame()); // the tables take rows again
    EXPECT_EQ(db.SpeakersQueueList()->count(), 2);
    EXPECT_EQ(db.Me(), nullptr);
}

// The added speaker makes the two orders differ: the table holds 1, 2, 3 in order of arrival, the
// queue's list 1, 3, 2 by position. Clearing goes backwards through the table, so the queue sees
// 3, 2, 1 leave and not 2, 3, 1.
TEST_F(SmallRoom, ClearingTheSpeakerTableEmptiesQueuesAndMembersLastAddedFirst) {
    feed(db, addRow("Speaker",
                    Value::object(
                        {{"ID", 3}, {"SpeakersQueueID", 1}, {"RoomMemberID", 10}, {"SpeakerPosition", 1}})));
    std::vector<int> left;
    // Listens on the queue's child list and not on the table, so the order recorded is the one in
    // which the queue lets its speakers go.
    get<SpeakersQueue>("SpeakersQueue", 1)
        ->SpeakerList()
        ->addEventListener(CollectionChangeEvent::COLLECTION_CHANGE, {this, "left"},
                           [&left](platform::Event& e) {
                               auto& c = static_cast<CollectionChangeEvent&>(e);
                               if (c.kind == CollectionChangeEvent::Kind::Remove)
                                   left.push_back(c.items[0]->ID());
                           });
    feed(db, clearTable("Speaker"));
    EXPECT_EQ(left, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(db.SpeakerList()->count(), 0);
    // Each speaker is in two child lists, its queue's and its member's, and a clear has to empty
    // both.
    for (int member : {10, 11, 12})
        EXPECT_EQ(get<RoomMember>("RoomMember", member)->SpeakerList()->count(), 0);
    EXPECT_FALSE(get<RoomMember>("RoomMember", 11)->IsSpeaking());
    EXPECT_EQ(db.DefaultSpeakersQueue()->CurrentSpeaker(), nullptr);
}

// Removing a parent leaves its children alone: they keep their pointer to it, and its lists keep
// them. That is why a removed row has to stay alive.
TEST_F(SmallRoom, RemovedRowsStayReachableAndLinked) {
    auto* bob = get<RoomMember>("RoomMember", 11);
    feed(db, removeRow("RoomMember", 11));
    // The member's speaker, cursor and chat line stay in their tables, still pointing at it.
    auto* speaker = get<Speaker>("Speaker", 1);
    EXPECT_EQ(speaker->RoomMember(), bob);
    EXPECT_EQ(bob->ID(), 11);
    EXPECT_EQ(ids(bob->SpeakerList()), QList<int>{1});
    EXPECT_EQ(bob->HXAPI(), nullptr);
    // Removing the speaker now unlinks it from its queue; the gone member's list keeps it.
    feed(db, removeRow("Speaker", 1));
    // The speaker's own pointer is cleared and the live queue drops it, so the two sides of the
    // old link no longer agree: Bob's list still names a speaker that has forgotten him.
    EXPECT_EQ(speaker->RoomMember(), nullptr);
    EXPECT_EQ(ids(db.DefaultSpeakersQueue()->SpeakerList()), QList<int>{2});
    EXPECT_EQ(ids(bob->SpeakerList()), QList<int>{1});
    // Me keeps its row when the row leaves its table.
    auto* ann = db.Me();
    // Me is a remembered row, while GetMyRoomMember searches the table anew. After the removal the
    // first still gives Ann and the second gives null.
    feed(db, removeRow("RoomMember", 10));
    EXPECT_EQ(db.Me(), ann);
    EXPECT_EQ(db.GetMyRoomMember(), nullptr);
}

// The ID and the row can arrive in either order, and whichever comes second sets Me.
TEST(RoomStateMe, FoundByTheFirstRowEventAfterBothTheIDAndTheRowExist) {
    FakeOwner owner;
    RoomState db(&owner);
    EXPECT_EQ(db.Me(), nullptr);
    // FakeOwner starts with ID 0, and the row has ID 7, so the lookup after this event finds
    // nothing.
    feed(db, addRow("RoomMember", Value::object({{"ID", 7}, {"Name", "Ann"}})));
    EXPECT_EQ(db.Me(), nullptr) << "ID 0 names no member";
    owner.setRoomMemberID(8);
    EXPECT_EQ(db.Me(), nullptr);
    feed(db, addRow("RoomMember", Value::object({{"ID", 8}, {"Name", "Bea"}})));
    EXPECT_EQ(db.Me()->Name(), QStringLiteral("Bea")) << "the row event that brought the row";
    owner.setRoomMemberID(7);
    EXPECT_EQ(db.Me()->Name(), QStringLiteral("Ann")) << "the ID's arrival, the row being there";
    EXPECT_EQ(db.GetMyRoomMember(), db.Me());

    // A new ID without a matching row drops the old Me, whereas a row event whose lookup finds
    // nothing keeps it, as the removal below shows.
    owner.setRoomMemberID(9);
    EXPECT_EQ(db.Me(), nullptr);
    feed(db, addRow("RoomMember", Value::object({{"ID", 9}})));
    feed(db, removeRow("RoomMember", 9));
    EXPECT_EQ(db.Me()->ID(), 9) << "found before the removal, kept after it";
}

TEST(RoomStateMe, LookupRunsAfterEveryEventOfAKnownTableOnly) {
    FakeOwner owner;
    RoomState db(&owner);
    owner.setRoomMemberID(2);
    // Bypasses UpdateState, which leaves a matching row in the table with Me still null. The two
    // events below can then show which of them runs the lookup.
    db.RoomMemberList()->AddEntity(Value::object({{"ID", 2}})); // straight into the table: no lookup
    ASSERT_EQ(db.Me(), nullptr);
    feed(db, {"Permissions", Value("2"), Value::null(), Value::null()});
    EXPECT_EQ(db.Me(), nullptr) << "a table outside the 18 runs no lookup";
    // A key with a null value is an update, here of a name that was never set. The row stays as it
    // was, so the event alone must be what finds Me.
    feed(db, {"RoomMember", Value("2"), Value(QStringLiteral("Name")), Value::null()});
    EXPECT_EQ(db.Me()->ID(), 2) << "a record that changes nothing still looks Me up";
    EXPECT_TRUE(db.Me()->Name().isNull());
}

// IDs and names are chosen to mislead: the group called Participants comes first and so takes the
// administrator role, although its ID is the higher one.
TEST(RoomStateDerivedRows, GroupsAreToldApartByPositionInTheirTable) {
    FakeOwner owner;
    RoomState db(&owner);
    feed(db, addRow("Group", Value::object({{"ID", 8}, {"Name", "Participants"}})));
    feed(db, addRow("Group", Value::object({{"ID", 3}, {"Name", "Administrators"}})));
    EXPECT_EQ(db.AdministratorGroup()->ID(), 8);
    EXPECT_EQ(db.ModeratorGroup()->ID(), 3);
    EXPECT_EQ(db.ParticipantGroup(), nullptr);
    EXPECT_EQ(db.ObserverGroup(), nullptr);
    int reports = 0;
    // Added after both groups are in place, so the reports from their arrival are not counted.
    db.addEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE, {&reports, "n"},
                        [&reports](platform::Event&) { ++reports; });
    // Moves the remaining group up one place. The administrator changes from 8 to 3 and the
    // moderator from 3 to null, which makes two reports; the participant and observer groups were
    // null before and report nothing.
    feed(db, removeRow("Group", 8));
    EXPECT_EQ(db.AdministratorGroup()->ID(), 3);
    EXPECT_EQ(db.ModeratorGroup(), nullptr);
    EXPECT_EQ(reports, 2);
    // The rename changes a field of the row, but each role still points at the same row.
    feed(db, updateRow("Group", 3, "Name", "Admins"));
    EXPECT_EQ(reports, 2) << "same rows, no report";
}

} // namespace
