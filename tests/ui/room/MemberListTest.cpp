/*
 * Checks MemberList, a list model showing one group of a room's members, against a session fed
 * with server events. Group_RoomMember rows decide who is listed, RoomMember and Speaker rows
 * decide what a row's text says, and the participants' list also hands its selection to the
 * session's RoomServices. The tests share the fixture's entry and controller, call enter() before
 * they build a list, and compare all row texts as one string.
 */
#include "RoomViewFixture.h"

#include "platform/core/PropertyChangeEvent.h"
#include "services/RoomServices.h"
#include "services/events/RoomMemberEvent.h"
#include "ui/room/MemberList.h"

#include <QSignalSpy>

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::removeRow;
using roomtest::updateRow;
using ui::room::MemberList;

namespace {

// The rows' texts, joined with "/".
QString texts(const MemberList& list) {
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out.append(list.data(list.index(i), MemberList::TextRole).toString());
    return out.join(QLatin1Char('/'));
}

class MemberListTest : public RoomViewTest {
protected:
    // The group is chosen before the controller is attached, so it is known by the time the
    // controller can bring in rows. The caller owns the list, and resetting the pointer is how the
    // tests check that a list lets go of its members.
    std::unique_ptr<MemberList> makeList(MemberList::Group group) {
        auto list = std::make_unique<MemberList>();
        list->setGroup(group);
        list->setController(&controller);
        return list;
    }
    // Goes through the server's update path, so lists are notified as they are for any other
    // change of a row.
    void setMember(int id, const char* field, const Value& value) {
        entry.feed(updateRow(QStringLiteral("RoomMember"), id, QString::fromLatin1(field), value));
    }
};

} // namespace

TEST_F(MemberListTest, EachListShowsItsGroup) {
    enter();
    EXPECT_EQ(texts(*makeList(MemberList::Group::Administrators)), "Dee");
    EXPECT_EQ(texts(*makeList(MemberList::Group::Moderators)), "");
    // Bob is the current speaker.
    EXPECT_EQ(texts(*makeList(MemberList::Group::Participants)), "Ann/Bob | <roomStatusSpeaking>/Cid");
}

// The row text by row kind, the member's fields and whether the viewer (member 10) is privileged.
TEST_F(MemberListTest, RowTextFollowsTheTable) {
    // The viewer's type is written to member 10 and the other fields to member 12, whose text is
    // checked. The cases show that a room status such as Away appears to a moderator or an
    // administrator but not to a participant, and that an administrators' row omits the help and
    // muted marks even when both are set.
    struct Case {
        const char* what;
        bool administratorRow;
        const char* viewerType;
        bool speaking, handRaised, muted, needsHelp;
        const char* status;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", false, "Participant", false, false, false, false, "", "Cid"},
        {"speaks, hand up, seen by a participant, away", false, "Participant", true, true, false, false,
         "Away", "Cid | <roomStatusSpeaking> | Hand Raised"},
        {"the same seen by a moderator", false, "Moderator", true, true, false, false, "Away",
         "Cid | <roomStatusSpeaking> | <roomStatusAway> | Hand Raised"},
        {"vacant, seen by an administrator", false, "Administrator", false, false, false, false, "Vacant",
         "Cid | <roomStatusVacant>"},
        {"muted, needs help", false, "Participant", false, false, true, true, "",
         "Cid | <roomStatusNeedsHelp> | Muted"},
        {"administrators' row leaves out help and muted", true, "Moderator", false, true, true, true, "Away",
         "Cid | <roomStatusAway> | Hand Raised"},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each field is written again for each case, so no value is left over from the case
        // before.
        setMember(10, "Type", QString::fromLatin1(c.viewerType));
        setMember(12, "HandRaised", c.handRaised);
        setMember(12, "Muted", c.muted);
        setMember(12, "NeedsLiveSupport", c.needsHelp);
        setMember(12, "RoomStatus", QString::fromLatin1(c.status));
        // Cid speaks when first in the queue.
        entry.feed(
            updateRow(QStringLiteral("Speaker"), 2, QStringLiteral("SpeakerPosition"), c.speaking ? 0 : 2));
        auto* cid = entry.row<roomapi::RoomMember>(QStringLiteral("RoomMember"), 12);
        // Confirms the speaker queue first, so that a wrong text below can't stem from the setup.
        ASSERT_EQ(cid->IsSpeaking(), c.speaking);
        EXPECT_EQ(MemberList::rowText(*cid, c.administratorRow), QString::fromLatin1(c.expected));
    }
}

TEST_F(MemberListTest, RowsChangeInPlace) {
    enter();
    auto list = makeList(MemberList::Group::Participants);
    QSignalSpy reset(list.get(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(list.get(), &QAbstractItemModel::dataChanged);
    // Bob's speaker row goes first, which leaves plain names to start from. The signals this
    // raises are cleared below, so the counts cover only the member changes.
    entry.feed(removeRow(QStringLiteral("Speaker"), 1));
    ASSERT_EQ(texts(*list), "Ann/Bob/Cid");
    changed.clear();

    setMember(11, "HandRaised", true);
    EXPECT_EQ(texts(*list), "Ann/Bob | Hand Raised/Cid");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
    // A field the row does not show, or the name alone, leaves it.
    setMember(11, "Volume", 3);
    // The new name is not taken up: the texts expected further down still read Bob.
    setMember(11, "Name", QStringLiteral("Robert"));
    EXPECT_EQ(changed.count(), 1);

    // Eve joins, Cid leaves.
    entry.feed(
        addRow(QStringLiteral("RoomMember"), Value::object({{"ID", 14}, {"Name", "Eve"}, {"RoomID", 1}})));
    // Membership is a row of its own. Row 5 puts Eve (14) into group 3, and removing row 4 takes
    // Cid (12) out of the list while the RoomMember row stays, which is why it can still be looked
    // up below.
    entry.feed(addRow(QStringLiteral("Group_RoomMember"),
                      Value::object({{"ID", 5}, {"GroupID", "3"}, {"RoomMemberID", 14}})));
    entry.feed(removeRow(QStringLiteral("Group_RoomMember"), 4));
    EXPECT_EQ(texts(*list), "Ann/Bob | Hand Raised/Eve");
    EXPECT_EQ(reset.count(), 0);
    // The row that left stops following its member.
    auto* cid = entry.row<roomapi::RoomMember>(QStringLiteral("RoomMember"), 12);
    EXPECT_FALSE(cid->hasEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE));
    setMember(12, "HandRaised", true);
    // The three rows are Ann, Bob and Eve; Cid's raised hand brings no row back.
    EXPECT_EQ(list->rowCount(), 3);

    // Rows of a member who leaves and comes back many times keep one listener.
    for (int i = 0; i < 1000; ++i) {
        // Each round removes and adds the same membership row 5. A listener left behind in one of
        // them would show at the end of the test, where Eve must have none.
        entry.feed(removeRow(QStringLiteral("Group_RoomMember"), 5));
        entry.feed(addRow(QStringLiteral("Group_RoomMember"),
                          Value::object({{"ID", 5}, {"GroupID", "3"}, {"RoomMemberID", 14}})));
    }
    auto* eve = entry.row<roomapi::RoomMember>(QStringLiteral("RoomMember"), 14);
    setMember(14, "Muted", true);
    EXPECT_EQ(texts(*list), "Ann/Bob | Hand Raised/Eve | Muted");

    // A row moved to another member shows and follows that one (the first row, far from the last
    // one looked for).
    changed.clear();
    // Group row 2 belonged to Ann (10) and is the first row of the list. Pointed at member 12 it
    // shows Cid with a raised hand, because the hand went up while Cid was not listed and the text
    // is made from the member's present state.
    entry.feed(updateRow(QStringLiteral("Group_RoomMember"), 2, QStringLiteral("RoomMemberID"), 12));
    EXPECT_EQ(texts(*list), "Cid | Hand Raised/Bob | Hand Raised/Eve | Muted");
    ASSERT_FALSE(changed.isEmpty());
    // How many signals the move raises is left open; they just have to concern row 0.
    for (const QList<QVariant>& c : std::as_const(changed))
        EXPECT_EQ(c[0].value<QModelIndex>().row(), 0);
    changed.clear();
    setMember(10, "HandRaised", true); // no longer shown
    EXPECT_TRUE(changed.isEmpty());
    setMember(12, "Muted", true);
    EXPECT_EQ(texts(*list), "Cid | Muted | Hand Raised/Bob | Hand Raised/Eve | Muted");
    // Destroying the list must take its listeners off the members, which live on in the session.
    // Both pointers therefore stay usable for the two checks that follow.
    list.reset();
    EXPECT_FALSE(eve->hasEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE));
    EXPECT_FALSE(cid->hasEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE));
}

// Rows are found wherever they are, whatever the order in which members change and leave.
TEST_F(MemberListTest, RowsLeaveAndChangeInAnyOrder) {
    enter();
    auto list = makeList(MemberList::Group::Participants);
    // The test's own copy of a row: member is the ID in RoomMember, groupRow the ID in
    // Group_RoomMember. Changing a member needs the first, taking the row out of the list the
    // second.
    struct Shown {
        QString name;
        int member, groupRow;
    };
    QList<Shown> rows{{"Ann", 10, 2}, {"Bob", 11, 3}, {"Cid", 12, 4}};
    for (int i = 0; i < 6; ++i) {
        // Gives M0 to M5 the member IDs 20 to 25 and the group rows 30 to 35, nine rows together
        // with Ann, Bob and Cid.
        const Shown added{QStringLiteral("M%1").arg(i), 20 + i, 30 + i};
        entry.feed(addRow(QStringLiteral("RoomMember"),
                          Value::object({{"ID", added.member}, {"Name", added.name}, {"RoomID", 1}})));
        entry.feed(addRow(
            QStringLiteral("Group_RoomMember"),
            Value::object({{"ID", added.groupRow}, {"GroupID", "3"}, {"RoomMemberID", added.member}})));
        rows << added;
    }
    // Bob would otherwise carry the speaking mark, which the expected texts don't build.
    entry.feed(removeRow(QStringLiteral("Speaker"), 1));
    // Captures rows by reference, so it follows each erase below. The default -1 matches no
    // member, as the IDs start at 10, and then no hand is shown.
    const auto expected = [&rows](int raised = -1) {
        QStringList out;
        for (const Shown& r : rows)
            out << (r.member == raised ? r.name + QStringLiteral(" | Hand Raised") : r.name);
        return out.join(QLatin1Char('/'));
    };
    ASSERT_EQ(texts(*list), expected());
    // Each raises a hand, then leaves: in the middle, first, last, and back and forth.
    for (const char* leaving : {"M1", "Ann", "M5", "Bob", "M3", "Cid", "M0"}) {
        SCOPED_TRACE(leaving);
        const auto at =
            std::find_if(rows.begin(), rows.end(), [&](const Shown& r) { return r.name == leaving; });
        // Stops the test before the end iterator could be dereferenced.
        ASSERT_NE(at, rows.end());
        setMember(at->member, "HandRaised", true);
        EXPECT_EQ(texts(*list), expected(at->member));
        entry.feed(removeRow(QStringLiteral("Group_RoomMember"), at->groupRow));
        // The iterator is invalid after the erase, so both IDs are read from it before. After all
        // seven have left, M2 and M4 remain.
        rows.erase(at);
        EXPECT_EQ(texts(*list), expected());
    }
}

// The participants' selection goes to the session's member selection and follows its row; the
// service's clearing deselects without a report back; the other lists keep theirs to themselves.
TEST_F(MemberListTest, ParticipantSelectionGoesToTheMemberSelection) {
    // The service is initialised with the session and set on it before enter(), so it is in place
    // when the lists are built.
    auto selection = std::make_shared<services::RoomServices>();
    selection->Initialize(*entry.session);
    entry.session->setRoomServices(selection);
    int reports = 0;
    selection->addEventListener(services::events::RoomMemberEvent::SELECTED_ROOMMEMBER_CHANGE, {this, "spy"},
                                [&](platform::Event&) { ++reports; });
    enter();
    auto list = makeList(MemberList::Group::Participants);
    auto admins = makeList(MemberList::Group::Administrators);
    ASSERT_EQ(list->rowCount(), 3);

    list->select(1);
    EXPECT_EQ(list->selectedRow(), 1);
    ASSERT_NE(selection->SelectedRoomMember(), nullptr);
    EXPECT_EQ(selection->SelectedRoomMember(), list->memberAt(1));
    // Selecting the row already selected must not reach the service again, so the count stays at
    // 1.
    list->select(1);
    EXPECT_EQ(reports, 1) << "the same row again is no change";

    // A member who joins: the selection stays with its member's row.
    entry.feed(
        addRow(QStringLiteral("RoomMember"), Value::object({{"ID", 14}, {"Name", "Eve"}, {"RoomID", 1}})));
    roomapi::RoomMember* chosen = list->memberAt(1);
    entry.feed(addRow(QStringLiteral("Group_RoomMember"),
                      Value::object({{"ID", 5}, {"GroupID", "3"}, {"RoomMemberID", 14}})));
    // The row number may shift when Eve joins, so the test compares the member found at the
    // selected row with the one noted before.
    const int at = list->selectedRow();
    EXPECT_EQ(list->memberAt(at), chosen);

    selection->ClearRoomMemberSelection();
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_EQ(reports, 1) << "the cleared list hands nothing back";

    list->select(at);
    // Row -1 means no selection, and the service is handed a null member for it.
    list->select(-1);
    EXPECT_EQ(selection->SelectedRoomMember(), nullptr);
    // One report for selecting a row again and one for deselecting it bring the count from 1 to 3.
    EXPECT_EQ(reports, 3);

    admins->select(0);
    EXPECT_EQ(admins->selectedRow(), 0);
    EXPECT_EQ(reports, 3) << "only the participants' list reports";

    // The selected row leaving drops the list's selection (the service keeps its member).
    list->select(0);
    // Maps member ID to Group_RoomMember ID, as the row to remove is known only by the member
    // shown in it.
    const QHash<int, int> groupRowOf{{10, 2}, {11, 3}, {12, 4}, {14, 5}};
    entry.feed(removeRow(QStringLiteral("Group_RoomMember"), groupRowOf.value(list->memberAt(0)->ID())));
    EXPECT_EQ(list->selectedRow(), -1);
    EXPECT_NE(selection->SelectedRoomMember(), nullptr);
    // Taken afresh because the selection made since the last check may have been reported too.
    const int before = reports;
    list.reset();
    selection->ClearRoomMemberSelection(); // the gone list no longer listens
    EXPECT_EQ(reports, before);
}
