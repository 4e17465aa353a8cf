/*
 * Checks how a sender's video description is encoded, read back and turned into a layout on the
 * receiving side. A message enters through onVideoInfo, directly or by operation name, and
 * calculate then derives box size, video size, rotation and position for a given width. New
 * descriptions raise the ACTIVATE notification, new layout results raise property change events.
 * The layout cases set a process-wide device, which ReceiverTest clears again after each test.
 */
#include "ui/room/NetStreamSizeInfo.h"

#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

using platform::amf::Value;
using ui::room::NetStreamSizeInfo;

namespace {

// Width comes first in the arguments but h first in the object, the key order the first test
// expects. The flags o and c are passed as the integers 1 and 0, not as booleans.
Value message(int w, int h, int o, int p, int c) {
    return Value::object({{"h", h}, {"w", w}, {"o", o}, {"p", p}, {"c", c}});
}

// Counts the change notifications the stream display listens for.
struct Notifications {
    // The listener captures this, so a counter must stay at one address, and info must not notify
    // once the counter is gone.
    explicit Notifications(NetStreamSizeInfo& info) {
        info.addEventListener(NetStreamSizeInfo::ACTIVATE, {this, "n"},
                              [this](platform::Event&) { ++count; });
    }
    int count = 0;
};

class ReceiverTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }
    // Can be called several times in one test: the new device replaces the last, and PlatformUtils
    // is reset only once that device is in place.
    void receiveOn(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }
};

} // namespace

TEST(NetStreamSizeInfoTest, MessageCarriesTheSenderDescriptionInOrder) {
    NetStreamSizeInfo sender(180, 320, true, 1, false);
    const Value m = sender.createMetaDataObject();
    QStringList keys;
    for (const auto& [key, value] : m.members())
        keys << key;
    EXPECT_EQ(keys, QStringList({"h", "w", "o", "p", "c"}));
    EXPECT_EQ(m, message(180, 320, 1, 1, 0)) << m.toDebugString().toStdString();
}

TEST(NetStreamSizeInfoTest, NotifiesOnlyWhenTheDescriptionChanges) {
    NetStreamSizeInfo info;
    Notifications seen(info);
    EXPECT_FALSE(info.isInitialized());
    ASSERT_TRUE(info.hasOperation("onVideoInfo"));
    info.invoke("onVideoInfo", {message(180, 320, 1, 0, 1)});
    EXPECT_EQ(seen.count, 1);
    EXPECT_TRUE(info.isInitialized());
    info.invoke("onVideoInfo", {message(180, 320, 1, 0, 1)}); // the sender repeats itself
    EXPECT_EQ(seen.count, 1);
    // Only o differs from the message before, and that one field is enough for a new notification.
    info.onVideoInfo(message(180, 320, 0, 0, 1)); // turned to landscape
    EXPECT_EQ(seen.count, 2);
    // After a reset the last description counts as new again, so the identical message takes the
    // count from 2 to 3.
    info.reset();
    EXPECT_FALSE(info.isInitialized());
    info.onVideoInfo(message(180, 320, 0, 0, 1));
    EXPECT_EQ(seen.count, 3);
}

// Outside input of the wrong shape reads as zeros and "no", and never throws.
TEST(NetStreamSizeInfoTest, MalformedMessagesReadAsEmptyFields) {
    NetStreamSizeInfo info;
    Notifications seen(info);
    info.invoke("onVideoInfo", {});
    info.onVideoInfo(Value("not an object"));
    // Types are not converted: the string "1" does not switch o on, and true does not switch c on.
    // All three bad messages read alike, so the count stays at 1.
    info.onVideoInfo(Value::object({{"w", "wide"}, {"h", Value::null()}, {"o", "1"}, {"c", true}}));
    // The first one changes the platform from "none" (-1) to the 0 a missing field reads as.
    EXPECT_EQ(seen.count, 1);
    EXPECT_FALSE(info.isInitialized());
    // 640.7 is cut to 640, 1.0 counts as 1 and the missing c reads as 0.
    info.onVideoInfo(Value::object({{"w", 640.7}, {"h", 480}, {"o", 1.0}, {"p", 2}}));
    EXPECT_EQ(seen.count, 2);
    EXPECT_TRUE(info.isInitialized());
    EXPECT_EQ(info.createMetaDataObject(), message(640, 480, 1, 2, 0));
}

struct LayoutCase {
    const char* name;
    int w, h, o, p, c;
    int width;
    double parentW, parentH, videoW, videoH;
    int rotation, x, y;
};

const LayoutCase LAYOUTS[] = {
    {"ios_portrait", 180, 320, 1, 0, 1, 320, 320, 180, 180, 320, 90, 320, 0},
    {"android_front_camera_portrait", 180, 320, 1, 1, 0, 320, 320, 180, 180, 320, 270, 0, 180},
    {"android_default_camera_portrait", 180, 320, 1, 1, 1, 320, 320, 180, 180, 320, 90, 320, 0},
    {"landscape_any_sender", 640, 480, 0, 1, 0, 320, 320, 240, 320, 240, 0, 0, 0},
    {"desktop_portrait", 180, 320, 1, 2, 1, 320, 320, 180, 320, 180, 0, 0, 0},
    {"unknown_platform_portrait", 180, 320, 1, 7, 0, 320, 320, 180, 320, 180, 0, 0, 0},
    {"fractions_dropped_from_position", 333, 500, 1, 1, 0, 250, 250, 166.5, 166.5, 250, 270, 0, 166},
    {"zero_width", 180, 320, 1, 0, 1, 0, 0, 0, 0, 0, 90, 0, 0},
};

class LayoutTest : public ReceiverTest, public ::testing::WithParamInterface<LayoutCase> {};

// The same message lays out the same way on every kind of receiver, including a portrait sender
// that is neither iOS nor Android (shown unturned instead of being turned out of its box).
TEST_P(LayoutTest, RotationTableOnEveryReceiver) {
    const LayoutCase& c = GetParam();
    const platform::DeviceInfo receivers[] = {
        platform::devices::linuxDesktop(), platform::devices::iosPhone(), platform::devices::androidTablet()};
    for (const auto& receiver : receivers) {
        receiveOn(receiver);
        NetStreamSizeInfo info;
        info.onVideoInfo(message(c.w, c.h, c.o, c.p, c.c));
        info.calculate(c.width);
        SCOPED_TRACE(receiver.platformText.toStdString());
        EXPECT_DOUBLE_EQ(info.targetParentWidth(), c.parentW);
        EXPECT_DOUBLE_EQ(info.targetChildWidth(), c.parentW);
        EXPECT_DOUBLE_EQ(info.targetParentHeight(), c.parentH);
        EXPECT_DOUBLE_EQ(info.targetChildHeight(), c.parentH);
        EXPECT_DOUBLE_EQ(info.targetVideoWidth(), c.videoW);
        EXPECT_DOUBLE_EQ(info.targetVideoHeight(), c.videoH);
        EXPECT_EQ(info.targetRotation(), c.rotation);
        EXPECT_EQ(info.targetX(), c.x);
        EXPECT_EQ(info.targetY(), c.y);
    }
}

// The name becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Senders, LayoutTest, ::testing::ValuesIn(LAYOUTS),
                         [](const auto& info) { return std::string(info.param.name); });

// A reset keeps the last layout; the next calculate replaces every result, reporting each change.
TEST(NetStreamSizeInfoTest, ResetKeepsTheLayoutUntilTheNextCalculate) {
    NetStreamSizeInfo info;
    info.onVideoInfo(message(180, 320, 1, 0, 1));
    info.calculate(320);
    info.reset();
    EXPECT_EQ(info.targetRotation(), 90);
    EXPECT_DOUBLE_EQ(info.targetVideoHeight(), 320);

    QStringList changed;
    // Added after the first calculate, so the list records only what the second layout changes.
    info.addEventListener(
        platform::PropertyChangeEvent::PROPERTY_CHANGE, {&changed, "p"},
        [&](platform::Event& e) { changed << static_cast<platform::PropertyChangeEvent&>(e).property; });
    info.onVideoInfo(message(640, 480, 0, 1, 0));
    info.calculate(320);
    changed.sort();
    // The box widths stay 320 and targetY stays 0, so they are not reported. The rest change, such
    // as rotation from 90 to 0 and targetX from 320 to 0, and each is reported exactly once.
    EXPECT_EQ(changed, QStringList({"targetChildHeight", "targetParentHeight", "targetRotation",
                                    "targetVideoHeight", "targetVideoWidth", "targetX"}));
}
