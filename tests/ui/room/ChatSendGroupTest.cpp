/*
 * Drives ChatSendGroup, which holds the typed chat line, and checks what reaches the server. A
 * line leaves through send(), through the chat service's notification or through the closing of
 * the soft keyboard, and ends as a SendTextMessage call that sentTexts reads back. The fixture
 * puts the chat service on the session before a test calls enter().
 */
#include "RoomViewFixture.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "services/TextChatServices.h"
#include "ui/room/ChatSendGroup.h"

using namespace roomviewtest;
using roomtest::updateRow;
using ui::room::ChatSendGroup;

namespace {

class ChatSendGroupTest : public RoomViewTest {
protected:
    ChatSendGroupTest() {
        chat = std::make_shared<services::TextChatServices>();
        chat->Initialize(*entry.session);
        entry.session->setTextChatServices(chat);
    }
    // Pumps first, so that calls still on their way are recorded before they are read. The text is
    // the third argument of a call. The list covers the whole test so far, so callers compare it
    // with a growing list or with an earlier size.
    QStringList sentTexts() {
        pump();
        QStringList out;
        for (const auto& call : entry.server.callsNamed(QStringLiteral("SendTextMessage")))
            out.append(call.args.value(2).toString());
        return out;
    }
    std::shared_ptr<services::TextChatServices> chat;
};

} // namespace

TEST_F(ChatSendGroupTest, SendsTheTrimmedLineAndEmptiesTheInput) {
    enter();
    ChatSendGroup group;
    group.setController(&controller);
    // Whitespace at both ends goes, inner blanks stay: tab, line feed, form feed, "a b", CR LF is
    // sent as "a b". A line of blanks alone sends nothing.
    const struct {
        const char* typed;
        const char* sent; // nullptr: nothing
    } cases[] = {{"  hello  ", "hello"}, {"   ", nullptr}, {"\t\n\fa b\r\n", "a b"}, {"", nullptr}};
    QStringList expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        group.setText(QString::fromLatin1(c.typed));
        group.send();
        // Holds for the rows that send nothing too: three typed blanks are cleared as well.
        EXPECT_EQ(group.text(), "");
        if (c.sent)
            expected.append(QString::fromLatin1(c.sent));
        EXPECT_EQ(sentTexts(), expected);
    }
    const auto calls = entry.server.callsNamed(QStringLiteral("SendTextMessage"));
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls[0].args.mid(0, 2), (QList<Value>{10, 1}));
    // The service's notification sends what is typed.
    group.setText(QStringLiteral("from the service"));
    chat->SendPublicMessage();
    EXPECT_EQ(sentTexts().last(), "from the service");
}

TEST_F(ChatSendGroupTest, EnabledWhileTheUserMayChat) {
    enter();
    ChatSendGroup group;
    group.setController(&controller);
    EXPECT_TRUE(group.enabled());
    const struct {
        const char* table;
        int id;
        const char* field;
    } blockers[] = {{"RoomMember", 10, "Muted"}, {"ChatChannel", 1, "TextChatEnabled"}};
    for (const auto& b : blockers) {
        SCOPED_TRACE(b.field);
        // The two fields block in opposite ways, Muted when true and TextChatEnabled when false.
        // Feeding the blocking value disables the group, and feeding its opposite enables it
        // again.
        const bool blockingValue = QByteArray(b.field) == "Muted";
        entry.feed(
            updateRow(QString::fromLatin1(b.table), b.id, QString::fromLatin1(b.field), blockingValue));
        EXPECT_FALSE(group.enabled());
        entry.feed(
            updateRow(QString::fromLatin1(b.table), b.id, QString::fromLatin1(b.field), !blockingValue));
        EXPECT_TRUE(group.enabled());
    }
    // Set on the member directly, not through a server update; the group must notice this as well.
    entry.api->Room()->Me()->setInLiveSupportChat(true);
    EXPECT_FALSE(group.enabled());
}

// Closing the soft keyboard sends on Android only; the enter key's own send has emptied the input
// first, so the keyboard closing after it sends nothing more.
TEST_F(ChatSendGroupTest, KeyboardClosingSendsOnAndroid) {
    enter();
    const struct {
        const char* name;
        platform::DeviceInfo device;
        bool sends;
    } cases[] = {{"Android", platform::devices::androidPhone(), true},
                 {"iOS", platform::devices::iosPhone(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Runtime::instance().setDevice(c.device);
        // The reset follows the change of device and comes before the group is built, so the group
        // starts out under the device of its case.
        foundation::util::PlatformUtils::resetForTests();
        ChatSendGroup group;
        group.setController(&controller);
        // The server keeps its calls over both passes, so each pass counts from here.
        const qsizetype before = sentTexts().size();
        group.setSoftKeyboardOpen(true);
        group.setText(QStringLiteral(" hi "));
        group.setSoftKeyboardOpen(false);
        EXPECT_EQ(sentTexts().size() - before, c.sends ? 1 : 0);
        EXPECT_EQ(group.text(), c.sends ? "" : " hi ");
        group.setText(QStringLiteral("typed"));
        group.send();
        group.setSoftKeyboardOpen(true);
        group.setSoftKeyboardOpen(false);
        // Android: one send from closing the keyboard and one from send() make 2. iOS: send()
        // alone makes 1. Opening and closing the keyboard afterwards adds nothing in either case,
        // as the input is empty by then.
        EXPECT_EQ(sentTexts().size() - before, c.sends ? 2 : 1);
    }
    // The Runtime instance is shared by the whole process, so the device is cleared again for the
    // tests that follow.
    platform::Runtime::instance().clearDevice();
    foundation::util::PlatformUtils::resetForTests();
}
