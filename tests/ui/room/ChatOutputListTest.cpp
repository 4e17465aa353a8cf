/*
 * Feeds chat lines into a room session as server events and checks what ChatOutputList makes of
 * them. The events change TextMessage rows, the model follows these through the shared controller,
 * and the tests read it back through its text role while signal spies count how it announced the
 * changes. A room starts with two lines, Bob's with ID 1 and Cid's with ID 2, on which the
 * expected texts build.
 */
#include "RoomViewFixture.h"

#include "platform/core/Error.h"
#include "support/Wait.h"
#include "ui/room/ChatOutputList.h"

#include <QSignalSpy>

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::removeRow;
using roomtest::updateRow;
using ui::room::ChatOutputList;

namespace {

// Reads the rows through rowCount and data, as a view does, so one comparison covers number, order
// and text.
QStringList texts(const ChatOutputList& chat) {
    QStringList out;
    for (int i = 0; i < chat.rowCount(); ++i)
        out.append(chat.data(chat.index(i), ChatOutputList::TextRole).toString());
    return out;
}

Value line(int id, const QString& name, const QString& message) {
    return Value::object({{"ID", id}, {"Name", name}, {"Message", message}, {"ChatChannelID", 1}});
}

// The records of one "UpdateEventBulk", as the server sends them.
Value bulk(const std::vector<roomtest::RowEvent>& events) {
    // Record order is event order: EventID counts up from 1 in each bulk, following the position
    // in the list.
    QList<Value> records;
    int n = 1;
    for (const roomtest::RowEvent& e : events)
        records.append(Value::object(
            {{"EventID", n++}, {"TableName", e.table}, {"ID", e.id}, {"Key", e.key}, {"Value", e.value}}));
    return Value::array(records);
}

class ChatOutputListTest : public RoomViewTest {};

} // namespace

TEST_F(ChatOutputListTest, StartsOnlyOnceTheControllerIsInitialised) {
    entry.join(clock);
    controller.setSession(entry.session);
    ChatOutputList chat;
    chat.setController(&controller);
    // The session already holds two lines here, yet the model stays empty. It fills when the
    // controller is initialised, with no further call on the chat itself.
    EXPECT_EQ(chat.rowCount(), 0);
    controller.setInitialized(true);
    EXPECT_EQ(texts(chat), (QStringList{"<b>Bob</b>: hello", "<b>Cid</b>: hi"}));
}

TEST_F(ChatOutputListTest, KeyFrameShowsEveryLineInOrderAndScrollsOnceToTheEnd) {
    enter();
    ChatOutputList chat;
    // The spy is attached before the controller so that a scroll request raised by the first fill
    // is counted too.
    QSignalSpy scrolled(&chat, &ChatOutputList::scrollToBottomRequested);
    chat.setController(&controller);
    // A second key frame of 50 lines replaces the channel's lines one by one.
    for (int i = 1; i <= 2; ++i)
        entry.feed(removeRow(QStringLiteral("TextMessage"), i));
    // IDs 101 to 150 stay clear of the lines with IDs 1 and 2 removed just before.
    for (int i = 1; i <= 50; ++i)
        entry.feed(addRow(QStringLiteral("TextMessage"), line(100 + i, "N", QString::number(i))));
    ASSERT_EQ(chat.rowCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(texts(chat)[i], QStringLiteral("<b>N</b>: %1").arg(i + 1));
    EXPECT_TRUE(testsupport::waitFor([&] { return scrolled.count() > 0; }));
    // Goes on running after the first request, so that a second one would arrive and be counted
    // before the check below.
    testsupport::runFor(20);
    EXPECT_EQ(scrolled.count(), 1); // the scroll requests of one update coalesce
}

TEST_F(ChatOutputListTest, TheLinesOfABulkJoinTheViewOnceItIsApplied) {
    const QString table = QStringLiteral("TextMessage");
    std::vector<roomtest::RowEvent> fifty;
    for (int i = 1; i <= 50; ++i)
        fifty.push_back(addRow(table, line(100 + i, "N", QString::number(i))));
    // The bulk's lines are expected after the two the room starts with, 52 in all.
    QStringList fiftyTexts{"<b>Bob</b>: hello", "<b>Cid</b>: hi"};
    for (int i = 1; i <= 50; ++i)
        fiftyTexts.append(QStringLiteral("<b>N</b>: %1").arg(i));
    struct Case {
        const char* what;
        std::vector<roomtest::RowEvent> events;
        bool fails;
        QStringList texts;
        // Counts rowsInserted signals, not rows. Adds that follow each other share one signal:
        // fifty adds give 1. In the second case other records part the adds 101 and 102, then 103,
        // then 104, which gives 3. In the failing case 101 and 102 give 1, and 103 is never
        // reached.
        int insertions;
    };
    const std::vector<Case> cases = {
        {"fifty adds", fifty, false, fiftyTexts, 1},
        {"a line removed and one edited in the bulk",
         {addRow(table, line(101, "N", "1")), addRow(table, line(102, "N", "2")), removeRow(table, 1),
          addRow(table, line(103, "N", "3")), updateRow(table, 102, QStringLiteral("Message"), "two"),
          removeRow(table, 101), addRow(table, line(104, "N", "4"))},
         false,
         {"<b>Cid</b>: hi", "<b>N</b>: two", "<b>N</b>: 3", "<b>N</b>: 4"},
         3},
        // What was applied before the failing record shows.
        {"a bulk that fails",
         {addRow(table, line(101, "N", "1")), addRow(table, line(102, "N", "2")),
          updateRow(table, 999, QStringLiteral("Message"), "x"), addRow(table, line(103, "N", "3"))},
         true,
         {"<b>Bob</b>: hello", "<b>Cid</b>: hi", "<b>N</b>: 1", "<b>N</b>: 2"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a room of its own, so lines left by one case can't show in the next.
        RoomEntry room;
        room.join(clock);
        controller.setSession(room.session);
        controller.setInitialized(true);
        ChatOutputList chat;
        chat.setController(&controller);
        // The spies come after setController, so the two lines of the first fill are not counted.
        QSignalSpy inserted(&chat, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&chat, &QAbstractItemModel::modelReset);
        // While the bulk is applied the view is not told of its lines one by one.
        int countDuring = -1;
        // The probe keeps the largest row count seen at a change of the collection. As it starts
        // from -1, the check for 2 further down also proves that the probe ran.
        room.api->Room()->TextMessageList()->addEventListener(
            roomapi::CollectionChangeEvent::COLLECTION_CHANGE, {&chat, "probe"},
            [&](platform::Event&) { countDuring = std::max(countDuring, chat.rowCount()); });
        if (c.fails) {
            EXPECT_THROW(room.api->InAPI()->UpdateEventBulk(bulk(c.events)), platform::Error);
        } else {
            room.api->InAPI()->UpdateEventBulk(bulk(c.events));
        }
        EXPECT_EQ(texts(chat), c.texts);
        EXPECT_EQ(inserted.count(), c.insertions);
        EXPECT_EQ(reset.count(), 0);
        // With one insertion the view must still have its two starting lines at each change the
        // probe saw. The case with three insertions makes no claim about the count in between.
        if (c.insertions == 1) {
            EXPECT_EQ(countDuring, 2);
        }
        // The probe writes to a local of this pass, so it is removed before the pass ends, with
        // the same key it was added with.
        room.api->Room()->TextMessageList()->removeEventListener(
            roomapi::CollectionChangeEvent::COLLECTION_CHANGE, {&chat, "probe"});
        // The controller outlives this pass's room and is parted from it before the room goes out
        // of scope.
        controller.setSession(nullptr);
    }
}

TEST_F(ChatOutputListTest, LinesChangeInPlace) {
    enter();
    ChatOutputList chat;
    chat.setController(&controller);
    // Attached after the first fill, the spies see only the feeds below. Their counts add up over
    // the test, so a count that stays at 1 means that the step in between raised no signal.
    QSignalSpy inserted(&chat, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&chat, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&chat, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&chat, &QAbstractItemModel::rowsRemoved);

    entry.feed(addRow(QStringLiteral("TextMessage"), line(3, "Ann", "third")));
    EXPECT_EQ(texts(chat).last(), "<b>Ann</b>: third");
    EXPECT_EQ(inserted.count(), 1);

    entry.feed(
        updateRow(QStringLiteral("TextMessage"), 1, QStringLiteral("Message"), QStringLiteral("edited")));
    EXPECT_EQ(texts(chat).first(), "<b>Bob</b>: edited");
    EXPECT_EQ(changed.count(), 1);
    // A field the line does not show changes nothing.
    entry.feed(updateRow(QStringLiteral("TextMessage"), 1, QStringLiteral("RoomMemberID"), 12));
    EXPECT_EQ(changed.count(), 1);

    // A line the server deletes leaves the view, the others stay.
    entry.feed(removeRow(QStringLiteral("TextMessage"), 2));
    EXPECT_EQ(texts(chat), (QStringList{"<b>Bob</b>: edited", "<b>Ann</b>: third"}));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(ChatOutputListTest, NamesAndMessagesShowAsTyped) {
    // The bold tags around the name are the function's own and stay as markup. In the name and the
    // message the characters for less than, greater than, ampersand and double quote become
    // entities, so typed markup is shown and not interpreted.
    EXPECT_EQ(ChatOutputList::lineText("<i>Ann</i>", "a < b && c > d"),
              "<b>&lt;i&gt;Ann&lt;/i&gt;</b>: a &lt; b &amp;&amp; c &gt; d");
    EXPECT_EQ(ChatOutputList::lineText("\"Q\"", "<script>x</script>"),
              "<b>&quot;Q&quot;</b>: &lt;script&gt;x&lt;/script&gt;");
}

TEST_F(ChatOutputListTest, ANewSessionsChannelReplacesTheLines) {
    enter();
    ChatOutputList chat;
    chat.setController(&controller);
    RoomEntry second;
    second.join(clock);
    // Drops Bob's line from the second room. Otherwise both rooms would hold the same two lines
    // and the switch could not be seen in the texts.
    second.feed(removeRow(QStringLiteral("TextMessage"), 1));
    controller.setSession(second.session);
    EXPECT_EQ(texts(chat), (QStringList{"<b>Cid</b>: hi"}));
    // The old channel is no longer followed.
    entry.feed(addRow(QStringLiteral("TextMessage"), line(9, "Old", "gone")));
    EXPECT_EQ(chat.rowCount(), 1);
    // A session without a room keeps the lines shown.
    controller.setSession(nullptr);
    EXPECT_EQ(chat.rowCount(), 1);
}
