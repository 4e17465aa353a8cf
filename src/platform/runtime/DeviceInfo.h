#pragma once

#include <QString>

namespace platform {

// What the app knows of the device: the platform text, whose first letters name the operating system
// ("IOS ...", "AND ...", "MAC ...", "WIN ...", "LNX ...", "UNX ..."), and the screen's size in pixels
// and dots per inch (0 when there is no screen).
struct DeviceInfo {
    QString platformText;
    int screenWidth = 0;
    int screenHeight = 0;
    double dpi = 0;

    bool operator==(const DeviceInfo&) const = default;
};

// Ready-made devices for tests and the demo; their diagonals are well inside the phone (< 7 inches) or
// tablet range.
namespace devices {
DeviceInfo iosPhone();      // 750 x 1334 at 326 dpi, about 4.7 inches
DeviceInfo iosTablet();     // 1536 x 2048 at 264 dpi, about 9.7 inches
DeviceInfo androidPhone();  // 1080 x 1920 at 441 dpi, about 5 inches
DeviceInfo androidTablet(); // 1200 x 1920 at 224 dpi, about 10 inches
DeviceInfo linuxDesktop();  // 1920 x 1080 at 96 dpi
} // namespace devices

} // namespace platform
