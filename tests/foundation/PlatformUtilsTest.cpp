/*
 * Checks how the platform, the form factor, the id and the name are derived from a device
 * description, and that the answers are cached. A test puts a device into Runtime and then queries
 * PlatformUtils, which keeps what it first found. The cache therefore has to be emptied before a
 * test and whenever a new device should count, and the device is cleared at the end because
 * Runtime is shared.
 */
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

using foundation::util::PlatformUtils;

namespace {

struct PlatformCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    platform::DeviceInfo device;
    // In the table mobile is true exactly for iOS and Android, and desktop is its opposite. A Mac
    // is therefore both mac and desktop.
    bool ios, android, mac, mobile, desktop, phone;
    int id;
    const char* platformName;
};

class PlatformUtilsTest : public ::testing::TestWithParam<PlatformCase> {
protected:
    void SetUp() override { PlatformUtils::resetForTests(); }
    void TearDown() override {
        platform::Runtime::instance().clearDevice();
        PlatformUtils::resetForTests();
    }
};

// The device lists its platform text, width, height and dpi. A phone is a mobile device whose
// diagonal is under 7 inches: 1536 by 2048 pixels have a diagonal of 2560, which at 264 dpi is
// about 9.7 inches and makes a tablet. Without screen data no size can be worked out, so the
// device is mobile but no phone.
const PlatformCase CASES[] = {
    {"iosPhone", {"IOS 17.2", 750, 1334, 326}, true, false, false, true, false, true, 0, "iOS"},
    {"iosTablet", {"IOS 17.2", 1536, 2048, 264}, true, false, false, true, false, false, 0, "iOS"},
    {"androidPhone", {"AND 14", 1080, 1920, 441}, false, true, false, true, false, true, 1, "Android"},
    {"androidTablet", {"AND 14", 1200, 1920, 224}, false, true, false, true, false, false, 1, "Android"},
    // 1024 x 600 at 170 dpi: a diagonal of about 6.98 inches is still a phone.
    {"justUnderSevenInches",
     {"AND 4.4", 1024, 600, 170},
     false,
     true,
     false,
     true,
     false,
     true,
     1,
     "Android"},
    // 840 x 1120 at 200 dpi: exactly 7 inches is a tablet.
    {"exactlySevenInches", {"AND 4.4", 840, 1120, 200}, false, true, false, true, false, false, 1, "Android"},
    {"lowerCaseText", {"ios 12", 640, 1136, 326}, true, false, false, true, false, true, 0, "iOS"},
    // A small screen makes no phone off mobile.
    {"macSmallScreen",
     {"MAC 14.1", 640, 480, 200},
     false,
     false,
     true,
     false,
     true,
     false,
     2,
     "Desktop or Web"},
    {"linuxDesktop",
     {"LNX 6.1", 1920, 1080, 96},
     false,
     false,
     false,
     false,
     true,
     false,
     2,
     "Desktop or Web"},
    {"windows", {"WIN 10", 1280, 800, 120}, false, false, false, false, true, false, 2, "Desktop or Web"},
    {"noScreen", {"AND 14", 0, 0, 0}, false, true, false, true, false, false, 1, "Android"},
};

} // namespace

TEST_P(PlatformUtilsTest, AnswersForTheInjectedDevice) {
    const PlatformCase& c = GetParam();
    // Has to come before the first query, which would otherwise fix the answer for another device.
    platform::Runtime::instance().setDevice(c.device);
    EXPECT_EQ(PlatformUtils::isIOS(), c.ios);
    EXPECT_EQ(PlatformUtils::isAndroid(), c.android);
    EXPECT_EQ(PlatformUtils::isMac(), c.mac);
    EXPECT_EQ(PlatformUtils::isMobile(), c.mobile);
    EXPECT_EQ(PlatformUtils::isDesktopOrWeb(), c.desktop);
    EXPECT_EQ(PlatformUtils::isPhone(), c.phone);
    EXPECT_EQ(PlatformUtils::getPlatformId(), c.id);
    EXPECT_EQ(PlatformUtils::getPlatformName(), QString::fromLatin1(c.platformName));
}

INSTANTIATE_TEST_SUITE_P(Devices, PlatformUtilsTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlatformUtilsCache, AnswersStayFixedUntilReset) {
    PlatformUtils::resetForTests();
    auto& runtime = platform::Runtime::instance();
    runtime.setDevice({"AND 14", 1080, 1920, 441});
    // These two queries fix the answers for Android and for a phone of about 5 inches.
    ASSERT_TRUE(PlatformUtils::isAndroid());
    ASSERT_TRUE(PlatformUtils::isPhone());

    // Differs in both respects, being an iOS tablet, so a fresh query could not give the old
    // answers by chance.
    runtime.setDevice({"IOS 17", 1536, 2048, 264});
    EXPECT_TRUE(PlatformUtils::isAndroid());
    // Each answer is fixed at its own first query: isIOS() was never asked, so it reads the new device.
    EXPECT_TRUE(PlatformUtils::isIOS());
    EXPECT_TRUE(PlatformUtils::isPhone());
    // isAndroid() and isIOS() are both true at this point, and the id still comes out as Android
    // although it was not asked for before the change.
    EXPECT_EQ(PlatformUtils::getPlatformId(), PlatformUtils::ANDROID);

    // With the cache empty, the answers come from the second device.
    PlatformUtils::resetForTests();
    EXPECT_TRUE(PlatformUtils::isIOS());
    EXPECT_FALSE(PlatformUtils::isPhone());

    runtime.clearDevice();
    PlatformUtils::resetForTests();
}

TEST(PlatformUtilsCache, DetectedTextOfThisMachineIsNoMobilePlatform) {
    PlatformUtils::resetForTests();
    // Without an injected device the answers rest on the machine running the test, which is
    // expected to be a desktop.
    platform::Runtime::instance().clearDevice();
    EXPECT_FALSE(PlatformUtils::isMobile());
    EXPECT_FALSE(PlatformUtils::isPhone());
    EXPECT_EQ(PlatformUtils::getPlatformId(), PlatformUtils::DESKTOP_OR_WEB);
    PlatformUtils::resetForTests();
}
