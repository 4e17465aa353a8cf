/*
 * Checks the rules that decide when the chat scrolls to its end and whether the speaker box keeps
 * its place, on RoomViewLogic alone, with no window. Each test drives the setters and counts the
 * scrollChatToBottom signals with a spy whose count keeps adding up, so the expected numbers are
 * totals.
 */
#include "ui/room/RoomViewLogic.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using ui::room::RoomViewLogic;

namespace {

class RoomViewLogicTest : public ::testing::Test {
protected:
    ~RoomViewLogicTest() override {
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }
    // The device goes in first and PlatformUtils is reset after it, so that an answer kept from
    // the previous device cannot decide the next case.
    void runOn(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }
};

} // namespace

// The phone's keyboard: only iOS takes the speaker box out while it is open; closing it puts the box
// back and scrolls the chat everywhere. The tablet's screen has none of these rules.
TEST_F(RoomViewLogicTest, PhoneKeyboardRulesByPlatform) {
    const struct {
        const char* name;
        platform::DeviceInfo device;
        bool phone;
        bool boxWhileOpen;
        int scrollsOnClose;
    } cases[] = {{"iOS phone", platform::devices::iosPhone(), true, false, 1},
                 {"Android phone", platform::devices::androidPhone(), true, true, 1},
                 {"desktop in the phone form", platform::devices::linuxDesktop(), true, true, 1},
                 {"iOS tablet screen", platform::devices::iosTablet(), false, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runOn(c.device);
        RoomViewLogic logic;
        logic.setPhone(c.phone);
        QSignalSpy scrolls(&logic, &RoomViewLogic::scrollChatToBottom);
        logic.setKeyboardOpen(true);
        EXPECT_EQ(logic.speakerBoxInLayout(), c.boxWhileOpen);
        EXPECT_EQ(scrolls.count(), 0);
        // A repeated open must change nothing: the close that follows still gives one scroll on a
        // phone form and none on the tablet screen.
        logic.setKeyboardOpen(true);
        logic.setKeyboardOpen(false);
        EXPECT_TRUE(logic.speakerBoxInLayout());
        EXPECT_EQ(scrolls.count(), c.scrollsOnClose);
        logic.setKeyboardOpen(false);
        EXPECT_EQ(scrolls.count(), c.scrollsOnClose) << "only a change closes the keyboard";
    }
}

TEST_F(RoomViewLogicTest, TabClicksAndTheTabletFlagScrollTheChat) {
    RoomViewLogic logic;
    QSignalSpy scrolls(&logic, &RoomViewLogic::scrollChatToBottom);
    logic.tabBarClicked(1);
    EXPECT_EQ(scrolls.count(), 0);
    // Of the two tabs clicked here, index 0 scrolls the chat and index 1 leaves it alone.
    logic.tabBarClicked(0);
    EXPECT_EQ(scrolls.count(), 1);

    EXPECT_TRUE(logic.chatOutputFirst());
    // Setting the flag moves the chat output out of first place without a scroll; clearing it
    // restores the order and scrolls, which brings the total from 1 to 2.
    logic.setOnKeyboardActivate(true);
    EXPECT_FALSE(logic.chatOutputFirst());
    EXPECT_EQ(scrolls.count(), 1);
    logic.setOnKeyboardActivate(false);
    EXPECT_TRUE(logic.chatOutputFirst());
    EXPECT_EQ(scrolls.count(), 2);
}
