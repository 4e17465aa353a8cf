/*
 * Drives the ask-to-speak and raise-hand buttons and the list of next speakers against a test
 * server. A click only sends a call; the label and the enabled state follow the rows that are fed
 * back, so the tests play both sides in turn. The shared controller carries the session, and
 * replacing that session moves its users to another room. The recorded calls pile up over a whole
 * test, so expected lists include earlier clicks.
 */
#include "RoomViewFixture.h"

#include "ui/room/AskToSpeakButton.h"
#include "ui/room/RaiseHandButton.h"
#include "ui/room/SpeakerController.h"

#include "support/CollectUncaught.h"

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::removeRow;
using roomtest::updateRow;
using ui::room::AskToSpeakButton;
using ui::room::RaiseHandButton;
using ui::room::SpeakerController;

namespace {

class QueueButtonsTest : public RoomViewTest {
protected:
    // Pumps first so that calls still under way reach the server, then returns the arguments of
    // every call with that name since the start of the test, not just the new ones.
    QList<QList<Value>> sent(const char* name) {
        pump();
        QList<QList<Value>> out;
        for (const auto& call : entry.server.callsNamed(QString::fromLatin1(name)))
            out.append(call.args);
        return out;
    }
    // Member 10 joins the default queue at a position.
    void queueMe(int position) {
        // The row always gets ID 7, which the tests use later to update or remove it. Position -1
        // means the member is speaking, 5 that he is waiting.
        entry.feed(addRow(
            QStringLiteral("Speaker"),
            Value::object(
                {{"ID", 7}, {"SpeakersQueueID", 1}, {"RoomMemberID", 10}, {"SpeakerPosition", position}})));
    }
    // Must be declared before the collector, which is built on a reference to it and has to be
    // destroyed first.
    QStringList uncaught;
    testsupport::CollectUncaught collectUncaught{uncaught};
};

} // namespace

TEST_F(QueueButtonsTest, AskButtonEntersAndLeavesTheQueueWithItsLabelFollowingTheRows) {
    enter();
    AskToSpeakButton ask;
    ask.setController(&controller);
    // The expected texts are label keys in angle brackets, not the wording the app shows.
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
    EXPECT_TRUE(ask.enabled());

    ask.onClick();
    EXPECT_EQ(sent("AddSpeakerToQueue"), (QList<QList<Value>>{{10, 1, -1, Value::null()}}));
    // The label changes only when the row comes back.
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
    queueMe(5);
    EXPECT_EQ(ask.text(), "<askToSpeakLeaveLabel>");
    // The same click now leaves the queue, because the member's row exists.
    ask.onClick();
    EXPECT_EQ(sent("RemoveRoomMemberFromQueue"), (QList<QList<Value>>{{10, 1}}));
    // Moving the existing row to -1 turns the waiting member into the speaker, so the label
    // changes from leaving to stopping.
    entry.feed(updateRow(QStringLiteral("Speaker"), 7, QStringLiteral("SpeakerPosition"), -1));
    EXPECT_EQ(ask.text(), "<askToSpeakStopLabel>");
    entry.feed(removeRow(QStringLiteral("Speaker"), 7));
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
}

TEST_F(QueueButtonsTest, AskButtonMadeWhileQueuedShowsItsPlace) {
    // Each round uses a room of its own whose Speaker row is there before the button is made. The
    // label must therefore come from the current state, not from a row change seen later.
    for (int position : {-1, 5}) {
        SCOPED_TRACE(position);
        RoomEntry room;
        room.join(clock);
        roomtest::feed(*room.api->Room(),
                       addRow(QStringLiteral("Speaker"), Value::object({{"ID", 7},
                                                                        {"SpeakersQueueID", 1},
                                                                        {"RoomMemberID", 10},
                                                                        {"SpeakerPosition", position}})));
        controller.setSession(room.session);
        controller.setInitialized(true);
        AskToSpeakButton ask;
        ask.setController(&controller);
        EXPECT_EQ(ask.text(), position < 0 ? "<askToSpeakStopLabel>" : "<askToSpeakLeaveLabel>");
        // Detaches the controller while the button and the room still exist, so that it does not
        // keep the session of a room that ends with this round.
        controller.setSession(nullptr);
    }
}

TEST_F(QueueButtonsTest, AskButtonIsEnabledWhileTheUserMayQueue) {
    enter();
    AskToSpeakButton ask;
    ask.setController(&controller);
    ASSERT_TRUE(ask.enabled());
    entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("Muted"), true));
    EXPECT_FALSE(ask.enabled());
    entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("Muted"), false));
    EXPECT_TRUE(ask.enabled());
    // Here the queue itself is closed, while the member is unmuted and could otherwise ask.
    entry.feed(updateRow(QStringLiteral("SpeakersQueue"), 1, QStringLiteral("Enabled"), false));
    EXPECT_FALSE(ask.enabled());
}

TEST_F(QueueButtonsTest, LiveSupportChatTakesTheUserOutOfTheQueue) {
    enter();
    AskToSpeakButton ask;
    ask.setController(&controller);
    queueMe(5);
    // Set on the member directly, without a row from the server; this alone must make the button
    // send the removal.
    entry.api->Room()->Me()->setInLiveSupportChat(true);
    EXPECT_EQ(sent("RemoveRoomMemberFromQueue"), (QList<QList<Value>>{{10, 1}}));
    EXPECT_FALSE(ask.enabled());
    // Only on entering it.
    entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("Muted"), true));
    // The mute is another change to the same member while the chat flag is still set. The total
    // stays at 1, so such an update does not send the removal again.
    EXPECT_EQ(sent("RemoveRoomMemberFromQueue").size(), 1);
}

TEST_F(QueueButtonsTest, RaiseHandButtonTogglesTheHand) {
    enter();
    RaiseHandButton hand;
    hand.setController(&controller);
    EXPECT_EQ(hand.text(), "<raiseHandLabel>");
    EXPECT_TRUE(hand.enabled());
    hand.exit(); // the hand is down: nothing to lower
    hand.onClick();
    // A single entry proves that the exit before the click sent nothing.
    EXPECT_EQ(sent("SetRoomMemberHandRaised"), (QList<QList<Value>>{{10, true}}));
    entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("HandRaised"), true));
    EXPECT_EQ(hand.text(), "<lowerHandLabel>");
    // The row now says the hand is up, so this exit sends false, the second entry in the list
    // below.
    hand.exit();
    EXPECT_EQ(sent("SetRoomMemberHandRaised"), (QList<QList<Value>>{{10, true}, {10, false}}));
    // Muting does not matter; the hand poll and live support do.
    entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("Muted"), true));
    EXPECT_TRUE(hand.enabled());
    entry.feed(updateRow(QStringLiteral("Room"), 1, QStringLiteral("HandPollEnabled"), false));
    EXPECT_FALSE(hand.enabled());
}

TEST_F(QueueButtonsTest, ClicksWhileNotConnectedAreIgnoredQuietly) {
    // A room that holds the rows but whose connection is gone.
    enter();
    AskToSpeakButton ask;
    RaiseHandButton hand;
    ask.setController(&controller);
    hand.setController(&controller);
    // The pump lets the client notice the closed connection; the assertion after it makes sure
    // that the clicks really meet a disconnected room.
    entry.server.close();
    pump();
    ASSERT_FALSE(entry.api->Connected());
    const auto before = entry.server.calls().size();
    EXPECT_NO_THROW(ask.onClick());
    EXPECT_NO_THROW(hand.onClick());
    // Gives a late call or an error raised in the event loop time to show up before both are
    // checked.
    pump();
    EXPECT_EQ(entry.server.calls().size(), before);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("; ").toStdString();
    // And without any session at all.
    controller.setSession(nullptr);
    EXPECT_NO_THROW(ask.onClick());
    EXPECT_NO_THROW(hand.onClick());
    EXPECT_NO_THROW(hand.exit());
}

TEST_F(QueueButtonsTest, RebindFollowsANewSession) {
    enter();
    AskToSpeakButton ask;
    ask.setController(&controller);
    RoomEntry second;
    second.join(clock);
    // Closes the queue only in the second room. The first one stays open, so a disabled button
    // after rebind shows that it reads the new session.
    roomtest::feed(*second.api->Room(),
                   updateRow(QStringLiteral("SpeakersQueue"), 1, QStringLiteral("Enabled"), false));
    controller.setSession(second.session);
    ask.rebind();
    EXPECT_FALSE(ask.enabled());
    roomtest::feed(*second.api->Room(),
                   updateRow(QStringLiteral("SpeakersQueue"), 1, QStringLiteral("Enabled"), true));
    EXPECT_TRUE(ask.enabled());
    ask.onClick();
    pump();
    // The click must reach the second server and leave the first one without a call.
    EXPECT_EQ(second.server.callsNamed(QStringLiteral("AddSpeakerToQueue")).size(), 1);
    EXPECT_TRUE(entry.server.callsNamed(QStringLiteral("AddSpeakerToQueue")).isEmpty());
}

TEST_F(QueueButtonsTest, NextSpeakersAreTheNamedMembersAfterTheCurrentOne) {
    // Made before the room is entered, so it has to pick up the session when it arrives.
    SpeakerController next(&controller);
    enter();
    // The key frame: Bob speaks, Cid waits.
    entry.feed(updateRow(QStringLiteral("Speaker"), 2, QStringLiteral("SpeakerPosition"), 1));
    EXPECT_EQ(next.nextSpeaker(), "Cid");
    EXPECT_EQ(next.nextSpeakers(), QStringList{"Cid"});
    // A member without a name in second place: no next speaker, though later rows have names.
    entry.feed(addRow(QStringLiteral("RoomMember"), Value::object({{"ID", 20}, {"RoomID", 1}})));
    // Position 0 places the nameless member between Bob, who moves to -1 below, and Cid at 1.
    entry.feed(addRow(
        QStringLiteral("Speaker"),
        Value::object({{"ID", 8}, {"SpeakersQueueID", 1}, {"RoomMemberID", 20}, {"SpeakerPosition", 0}})));
    // Bob first, the nameless member second, Cid third.
    entry.feed(updateRow(QStringLiteral("Speaker"), 1, QStringLiteral("SpeakerPosition"), -1));
    // nextSpeaker looks only at the place right after the speaker and is empty if that member has
    // no name, while nextSpeakers skips him and still lists Cid.
    EXPECT_EQ(next.nextSpeaker(), "");
    EXPECT_EQ(next.nextSpeakers(), QStringList{"Cid"});

    // A later session is followed too.
    RoomEntry second;
    second.join(clock);
    controller.setSession(second.session);
    roomtest::feed(*second.api->Room(),
                   updateRow(QStringLiteral("Speaker"), 2, QStringLiteral("SpeakerPosition"), 1));
    EXPECT_EQ(next.nextSpeaker(), "Cid");
    // With Cid's row gone nobody is left behind the speaker, so both results are empty.
    roomtest::feed(*second.api->Room(), removeRow(QStringLiteral("Speaker"), 2));
    EXPECT_EQ(next.nextSpeaker(), "");
    EXPECT_TRUE(next.nextSpeakers().isEmpty());
}
