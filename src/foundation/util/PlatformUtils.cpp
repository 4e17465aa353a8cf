#include "foundation/util/PlatformUtils.h"

#include "platform/runtime/Runtime.h"

#include <optional>

namespace foundation::util {
namespace {

struct Cache {
    std::optional<bool> ios, android, mobile, phone, desktop, mac;
};

Cache& cache() {
    static Cache c;
    return c;
}

bool platformTextContains(const char* marker) {
    return platform::Runtime::instance().device().platformText.toUpper().contains(QLatin1String(marker));
}

template <class F> bool cached(std::optional<bool>& slot, F&& compute) {
    if (!slot)
        slot = compute();
    return *slot;
}

} // namespace

bool PlatformUtils::isIOS() {
    return cached(cache().ios, [] { return platformTextContains("IOS"); });
}

bool PlatformUtils::isAndroid() {
    return cached(cache().android, [] { return platformTextContains("AND"); });
}

bool PlatformUtils::isMac() {
    return cached(cache().mac, [] { return platformTextContains("MAC"); });
}

bool PlatformUtils::isMobile() {
    return cached(cache().mobile, [] { return isAndroid() || isIOS(); });
}

bool PlatformUtils::isDesktopOrWeb() {
    return cached(cache().desktop, [] { return !isAndroid() && !isIOS(); });
}

bool PlatformUtils::isPhone() {
    // Off mobile the answer is false without working out (or storing) a phone answer.
    if (!isMobile())
        return false;
    return cached(cache().phone, [] {
        const platform::DeviceInfo d = platform::Runtime::instance().device();
        // diagonal < 7 inches, compared squared: (w/dpi)^2 + (h/dpi)^2 < 49 <=> w^2 + h^2 < 49 dpi^2,
        // which keeps a screen of exactly 7 inches from rounding into the phone range.
        const double w = d.screenWidth, h = d.screenHeight;
        return w * w + h * h < 49.0 * d.dpi * d.dpi;
    });
}

int PlatformUtils::getPlatformId() {
    if (isAndroid())
        return ANDROID;
    if (isIOS())
        return IOS;
    return DESKTOP_OR_WEB;
}

QString PlatformUtils::getPlatformName() {
    if (isAndroid())
        return QStringLiteral("Android");
    if (isIOS())
        return QStringLiteral("iOS");
    return QStringLiteral("Desktop or Web");
}

void PlatformUtils::resetForTests() {
    cache() = Cache{};
}

} // namespace foundation::util
