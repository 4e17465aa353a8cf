#include "RoomClients.h"

#include "platform/resources/ResourceManager.h"
#include "ui/room/AskToSpeakButton.h"
#include "ui/room/ChatOutputList.h"
#include "ui/room/ChatSendGroup.h"
#include "ui/room/MemberList.h"
#include "ui/room/RaiseHandButton.h"
#include "ui/room/RoomScreenFlow.h"
#include "ui/room/SpeakerController.h"
#include "ui/room/SpeakerStage.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::amf::Value;
using roomclients::Client;
using testsupport::waitFor;
using ui::room::ChatOutputList;

namespace {

// Reads the rows through the model interface, as a view would, so row order and the text given by
// data() are both under test.
QStringList lineTexts(const ChatOutputList& list) {
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out.append(list.data(list.index(i), Qt::DisplayRole).toString());
    return out;
}

class TwoClientRoomTest : public roomclients::RoomClientsTest {
protected:
    // Maps each key to itself in angle brackets, so a button text such as "<raiseHandLabel>" shows
    // which key was looked up, whatever the real wording is.
    TwoClientRoomTest() {
        QHash<QString, QString> texts;
        for (const char* key : {"askToSpeakAskLabel", "askToSpeakLeaveLabel", "askToSpeakStopLabel",
                                "raiseHandLabel", "lowerHandLabel", "roomStatusSpeaking", "roomStatusAway",
                                "roomStatusVacant", "roomStatusNeedsHelp"})
            texts.insert(QString::fromLatin1(key), QStringLiteral("<%1>").arg(QString::fromLatin1(key)));
        platform::ResourceManager::instance().addResourceBundle(QStringLiteral("en_US"),
                                                                QStringLiteral("Room"), texts);
    }
    // The clients go first, while the resource manager and everything the base fixture owns still
    // exist. The manager is shared by the whole process, so it is reset to keep these texts out of
    // the next test.
    ~TwoClientRoomTest() override {
        a.reset();
        b.reset();
        platform::ResourceManager::resetInstance();
    }
    // Picks the recorded calls by name and by first argument, which is the acting member's ID. The
    // isEmpty() test has to come before args[0]. Each result keeps the ID, so an expected list
    // starts with it too.
    QList<QList<Value>> argsOf(const char* call, int member) const {
        QList<QList<Value>> out;
        for (const auto& c : standin.callsNamed(QString::fromLatin1(call)))
            if (!c.args.isEmpty() && c.args[0] == Value(member))
                out.append(c.args);
        return out;
    }

    std::unique_ptr<Client> a = std::make_unique<Client>(QStringLiteral("session-a"));
    std::unique_ptr<Client> b = std::make_unique<Client>(QStringLiteral("session-b"));
};

} // namespace

TEST_F(TwoClientRoomTest, ATrimmedChatLineReachesBothChatsAndALaterMemberGetsTheHistoryInOrder) {
    a->joinAnonymous(QStringLiteral("Ann"));
    b->joinAnonymous(QStringLiteral("Bob"));
    ASSERT_TRUE(a->ready());
    ASSERT_TRUE(b->ready());
    ui::room::ChatSendGroup entry;
    entry.setController(&a->controller);
    ChatOutputList chatA;
    chatA.setController(&a->controller);
    ChatOutputList chatB;
    chatB.setController(&b->controller);
    ASSERT_TRUE(entry.enabled());
    // The spies are attached before anything is sent, so a scroll request that comes early is
    // still counted.
    QSignalSpy scrolledA(&chatA, &ChatOutputList::scrollToBottomRequested);
    QSignalSpy scrolledB(&chatB, &ChatOutputList::scrollToBottomRequested);

    const int ann = a->api().RoomMemberID();
    const int channel = a->room().DefaultChatChannel()->ID();
    entry.setText(QStringLiteral("  hello  "));
    entry.send();
    EXPECT_EQ(entry.text(), "");
    const QString line = ChatOutputList::lineText(QStringLiteral("Ann"), QStringLiteral("hello"));
    // Has to be an ASSERT: the last() calls below need at least one row in each list.
    ASSERT_TRUE(waitFor([&] { return chatA.count() == 1 && chatB.count() == 1; }));
    // The blanks are already gone in the recorded call, so the trimming happens before the text
    // leaves A. The arguments are member, channel, text.
    EXPECT_EQ(argsOf("SendTextMessage", ann), (QList<QList<Value>>{{ann, channel, QStringLiteral("hello")}}));
    EXPECT_EQ(lineTexts(chatA).last(), line);
    EXPECT_EQ(lineTexts(chatB).last(), line);
    // Both views are asked to show the newest line.
    EXPECT_TRUE(waitFor([&] { return !scrolledA.isEmpty() && !scrolledB.isEmpty(); }));

    // A line of blanks only sends nothing: a marker line sent after it is the next call.
    for (const char* blanks : {"   ", " \t\r\n\f "}) {
        entry.setText(QString::fromLatin1(blanks));
        entry.send();
        // The field is emptied even when nothing was sent.
        EXPECT_EQ(entry.text(), "");
    }
    entry.setText(QStringLiteral("marker"));
    entry.send();
    ASSERT_TRUE(waitFor([&] { return chatB.count() == 2; }));
    // "hello" and "marker" make two; a blank line that was sent would have made three or more.
    EXPECT_EQ(argsOf("SendTextMessage", ann).size(), 2);
    EXPECT_EQ(lineTexts(chatB).last(),
              ChatOutputList::lineText(QStringLiteral("Ann"), QStringLiteral("marker")));

    // 48 more lines make 50; a member who joins now gets them in the key frame, in order, with
    // the markup characters of a line escaped.
    QStringList expected{line, lineTexts(chatB).last()};
    for (int i = 0; i < 48; ++i) {
        const QString text = QStringLiteral("line %1 <i>&").arg(i);
        entry.setText(text);
        entry.send();
        expected.append(ChatOutputList::lineText(QStringLiteral("Ann"), text));
    }
    ASSERT_TRUE(waitFor([&] { return chatB.count() == 50; }));
    EXPECT_EQ(lineTexts(chatB), expected);

    Client c(QStringLiteral("session-c"));
    c.joinAnonymous(QStringLiteral("Cat"));
    ASSERT_TRUE(c.ready());
    ChatOutputList chatC;
    chatC.setController(&c.controller);
    // There is no wait here: once the client is ready, setting the controller has to fill the list
    // with the whole history at once.
    EXPECT_EQ(lineTexts(chatC), expected);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(TwoClientRoomTest, AskToSpeakAndRaiseHandAreSeenByTheOtherMember) {
    a->joinAnonymous(QStringLiteral("Ann"));
    b->joinWithTicket(QStringLiteral("moderator-ticket"));
    ASSERT_TRUE(a->ready());
    ASSERT_TRUE(b->ready());
    const int ann = a->api().RoomMemberID();
    const int bob = b->api().RoomMemberID();
    const int queue = a->room().DefaultSpeakersQueue()->ID();

    // B speaks first, so A waits next in the queue.
    b->api().OutAPI()->EnterSpeakersQueue(bob, queue);
    ui::room::SpeakerController nextAtB(&b->controller);
    // Waits on A's copy of the room, not B's, because A's button works from that copy. The current
    // speaker can still be null, so it is tested before its ID is read.
    ASSERT_TRUE(waitFor([&] {
        return a->room().DefaultSpeakersQueue()->CurrentSpeaker() &&
               a->room().DefaultSpeakersQueue()->CurrentSpeaker()->RoomMemberID() == bob;
    }));

    ui::room::AskToSpeakButton ask;
    ask.setController(&a->controller);
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
    ASSERT_TRUE(ask.enabled());
    ask.onClick();
    // The label waits for the row to come back.
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
    ASSERT_TRUE(waitFor([&] { return !argsOf("AddSpeakerToQueue", ann).isEmpty(); }));
    EXPECT_EQ(argsOf("AddSpeakerToQueue", ann), (QList<QList<Value>>{{ann, queue, -1, Value::null()}}));
    ASSERT_TRUE(waitFor([&] { return ask.text() == "<askToSpeakLeaveLabel>"; }));
    // The label above proves only that A saw its row; this waits until B has it as well.
    ASSERT_TRUE(waitFor([&] { return nextAtB.nextSpeakers() == QStringList{QStringLiteral("Ann")}; }));
    EXPECT_EQ(nextAtB.nextSpeaker(), "Ann");

    // The moderator turns the hand poll on; A raises its hand and B's participants list shows it.
    ui::room::MemberList participantsAtB;
    participantsAtB.setGroup(ui::room::MemberList::Group::Participants);
    participantsAtB.setController(&b->controller);
    // Finds Ann by ID, so her position in the list does not matter. An empty result means that she
    // is not listed yet, which the first wait relies on.
    auto annRow = [&]() -> QString {
        for (int i = 0; i < participantsAtB.rowCount(); ++i)
            if (participantsAtB.memberAt(i) && participantsAtB.memberAt(i)->ID() == ann)
                return participantsAtB.data(participantsAtB.index(i), ui::room::MemberList::TextRole)
                    .toString();
        return QString();
    };
    ASSERT_TRUE(waitFor([&] { return !annRow().isEmpty(); }));
    const QString before = annRow();
    EXPECT_EQ(before, "Ann");
    // Attached only once Ann's row exists, so the row's own arrival is not counted, just what the
    // hand poll and the raised hand do to the list.
    QSignalSpy resets(&participantsAtB, &QAbstractItemModel::modelReset);
    QSignalSpy removals(&participantsAtB, &QAbstractItemModel::rowsRemoved);
    ui::room::RaiseHandButton hand;
    hand.setController(&a->controller);
    b->api().OutAPI()->SetHandPollEnabled(b->room().DefaultRoom()->ID(), true);
    // The poll is switched on by B and has to travel to A before the button can be clicked.
    ASSERT_TRUE(waitFor([&] { return hand.enabled(); }));
    EXPECT_EQ(hand.text(), "<raiseHandLabel>");
    hand.onClick();
    ASSERT_TRUE(waitFor([&] { return hand.text() == "<lowerHandLabel>"; }));
    ASSERT_TRUE(waitFor([&] { return annRow() != before; }));
    const auto* bAnn = qobject_cast<roomapi::RoomMember*>(b->room().RoomMemberList()->GetEntityByID(ann));
    ASSERT_NE(bAnn, nullptr);
    EXPECT_TRUE(bAnn->HandRaised());
    EXPECT_EQ(annRow(), "Ann | Hand Raised");
    // The row changed in place.
    EXPECT_EQ(resets.count() + removals.count(), 0);
    EXPECT_EQ(argsOf("SetRoomMemberHandRaised", ann), (QList<QList<Value>>{{ann, true}}));

    // Leaving the queue takes A out of B's next speakers and gives the ask label back.
    ask.onClick();
    ASSERT_TRUE(waitFor([&] { return nextAtB.nextSpeakers().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return ask.text() == "<askToSpeakAskLabel>"; }));
    EXPECT_EQ(argsOf("RemoveRoomMemberFromQueue", ann), (QList<QList<Value>>{{ann, queue}}));

    // Clicks once A's connection is gone send nothing and raise nothing.
    const auto callsBefore = standin.calls().size();
    a->api().Disconnect();
    // B no longer listing Ann shows that the server has let her go, so the clicks surely come
    // after the disconnect.
    ASSERT_TRUE(waitFor([&] { return !b->room().RoomMemberList()->GetEntityByID(ann); }));
    ask.onClick();
    hand.onClick();
    // A call that must not happen gives nothing to wait for, so a stray one gets 100 ms to arrive.
    testsupport::runFor(100);
    // Calls of other members may still appear. value(0) yields a default value for a call without
    // arguments, where [0] would be out of range.
    for (qsizetype i = callsBefore; i < standin.calls().size(); ++i)
        EXPECT_NE(standin.calls()[i].args.value(0), Value(ann)) << standin.calls()[i].name.toStdString();
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}

TEST_F(TwoClientRoomTest, BackLeavesTheQueuesThenEjectsThenDisconnectsAndDeactivationSendsNothingMore) {
    a->joinAnonymous(QStringLiteral("Ann"));
    b->joinWithTicket(QStringLiteral("moderator-ticket"));
    ASSERT_TRUE(a->ready());
    ASSERT_TRUE(b->ready());
    const int ann = a->api().RoomMemberID();
    const int bob = b->api().RoomMemberID();
    const int queue = a->room().DefaultSpeakersQueue()->ID();
    b->api().OutAPI()->SetHandPollEnabled(b->room().DefaultRoom()->ID(), true);
    b->api().OutAPI()->EnterSpeakersQueue(bob, queue);
    a->api().OutAPI()->EnterSpeakersQueue(ann, queue);
    a->api().OutAPI()->SetHandRaised(ann, true);
    // back() acts on what A knows about itself, so A's own member has to show the raised hand and
    // its one queue entry first.
    ASSERT_TRUE(waitFor([&] {
        const roomapi::RoomMember* me = a->room().Me();
        return me && me->HandRaised() && me->SpeakerList()->count() == 1;
    }));

    ui::room::SpeakerStage stage;
    ui::room::AskToSpeakButton ask;
    ui::room::RaiseHandButton hand;
    ui::room::RoomScreenFlow flow;
    // The controller is set by property name because the loop sees the three parts as plain
    // QObjects.
    for (auto* part : std::initializer_list<QObject*>{&stage, &ask, &hand})
        part->setProperty("controller", QVariant::fromValue<QObject*>(&a->controller));
    flow.setController(&a->controller);
    flow.setPhone(true);
    flow.setStage(&stage);
    flow.setAskToSpeak(&ask);
    flow.setRaiseHand(&hand);
    QSignalSpy popped(&flow, &ui::room::RoomScreenFlow::popRequested);

    const qsizetype before = standin.calls().size();
    // Lists the names of Ann's calls since `before`, in the order recorded, which leaves out the
    // calls of the setup above.
    auto annCalls = [&] {
        QStringList out;
        for (qsizetype i = before; i < standin.calls().size(); ++i)
            if (standin.calls()[i].args.value(0) == Value(ann))
                out.append(standin.calls()[i].name);
        return out;
    };
    flow.back();
    // Checked without waiting: the flow is disabled and the pop requested by the time back()
    // returns, while the server's side follows later.
    EXPECT_FALSE(flow.enabled());
    EXPECT_EQ(popped.count(), 1);
    ASSERT_TRUE(waitFor([&] { return standin.room(QStringLiteral("lobby"))->members().size() == 1; }));
    // Ann stands in one queue, yet two removals are expected below: one from the stage and one
    // from the walk through her speaker list.
    EXPECT_FALSE(a->api().Connected());
    // The default queue (the stage), then each queue of the member's speaker list, then the eject.
    EXPECT_EQ(annCalls(),
              (QStringList{"RemoveRoomMemberFromQueue", "RemoveRoomMemberFromQueue", "EjectRoomMember"}));
    EXPECT_TRUE(waitFor([&] { return !b->room().RoomMemberList()->GetEntityByID(ann); }));

    // Counts the whole log, not just Ann's calls, so deactivation after back() may not cause a
    // call by anyone.
    const qsizetype afterBack = standin.calls().size();
    flow.deactivate();
    testsupport::runFor(100);
    EXPECT_EQ(standin.calls().size(), afterBack);
    EXPECT_TRUE(uncaught.isEmpty()) << uncaught.join("\n").toStdString();
}
