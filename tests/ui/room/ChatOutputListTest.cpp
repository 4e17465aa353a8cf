#include "RoomViewFixture.h"

#include "support/Wait.h"
#include "ui/room/ChatOutputList.h"

#include <QSignalSpy>

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::removeRow;
using roomtest::updateRow;
using ui::room::ChatOutputList;

namespace {

QStringList texts(const ChatOutputList& chat) {
    QStringList out;
    for (int i = 0; i < chat.rowCount(); ++i)
        out.append(chat.data(chat.index(i), ChatOutputList::TextRole).toString());
    return out;
}

Value line(int id, const QString& name, const QString& message) {
    return Value::object({{"ID", id}, {"Name", name}, {"Message", message}, {"ChatChannelID", 1}});
}

class ChatOutputListTest : public RoomViewTest {};

} // namespace

TEST_F(ChatOutputListTest, StartsOnlyOnceTheControllerIsInitialised) {
    entry.join(clock);
    controller.setSession(entry.session);
    ChatOutputList chat;
    chat.setController(&controller);
    EXPECT_EQ(chat.rowCount(), 0);
    controller.setInitialized(true);
    EXPECT_EQ(texts(chat), (QStringList{"<b>Bob</b>: hello", "<b>Cid</b>: hi"}));
}

TEST_F(ChatOutputListTest, KeyFrameShowsEveryLineInOrderAndScrollsOnceToTheEnd) {
    enter();
    ChatOutputList chat;
    QSignalSpy scrolled(&chat, &ChatOutputList::scrollToBottomRequested);
    chat.setController(&controller);
    // A second key frame of 50 lines replaces the channel's lines one by one.
    for (int i = 1; i <= 2; ++i)
        entry.feed(removeRow(QStringLiteral("TextMessage"), i));
    for (int i = 1; i <= 50; ++i)
        entry.feed(addRow(QStringLiteral("TextMessage"), line(100 + i, "N", QString::number(i))));
    ASSERT_EQ(chat.rowCount(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(texts(chat)[i], QStringLiteral("<b>N</b>: %1").arg(i + 1));
    EXPECT_TRUE(testsupport::waitFor([&] { return scrolled.count() > 0; }));
    testsupport::runFor(20);
    EXPECT_EQ(scrolled.count(), 1); // the scroll requests of one update coalesce
}

TEST_F(ChatOutputListTest, LinesChangeInPlace) {
    enter();
    ChatOutputList chat;
    chat.setController(&controller);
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
