/*
 * Returns fixed device descriptions, each in the order platform text, width, height, dpi; the
 * phones and tablets are portrait, the desktop landscape.
 */
#include "DeviceInfo.h"

namespace platform::devices {

DeviceInfo iosPhone() {
    return {QStringLiteral("IOS 17.0"), 750, 1334, 326};
}
DeviceInfo iosTablet() {
    return {QStringLiteral("IOS 17.0"), 1536, 2048, 264};
}
DeviceInfo androidPhone() {
    return {QStringLiteral("AND 14"), 1080, 1920, 441};
}
DeviceInfo androidTablet() {
    return {QStringLiteral("AND 14"), 1200, 1920, 224};
}
DeviceInfo linuxDesktop() {
    return {QStringLiteral("LNX 12"), 1920, 1080, 96};
}

} // namespace platform::devices
