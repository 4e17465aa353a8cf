#pragma once

#include <QString>

namespace foundation::util {

// Which platform the program runs on and whether the device counts as a phone. Each answer is worked
// out on its first query from the runtime's device report and kept for the rest of the program.
class PlatformUtils {
public:
    // The platform ids of the whole system; they travel to other members in the video metadata.
    static constexpr int IOS = 0;
    static constexpr int ANDROID = 1;
    static constexpr int DESKTOP_OR_WEB = 2;

    PlatformUtils() = delete;

    static bool isIOS();
    static bool isAndroid();
    static bool isMac();
    static bool isMobile();
    static bool isDesktopOrWeb();
    // An iOS or Android device whose screen diagonal is under 7 inches.
    static bool isPhone();

    static int getPlatformId();
    static QString getPlatformName();

    // Tests: forgets the cached answers, so the next queries read the (injected) device again.
    static void resetForTests();
};

} // namespace foundation::util
