#include "ui/room/ComponentSizingUtils.h"

#include <QGuiApplication>
#include <QWindow>
#include <cmath>

namespace ui::room {

namespace {
std::function<QSize()>& provider() {
    static std::function<QSize()> p;
    return p;
}

// Nearest whole number, halves upward.
double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}
} // namespace

QSize ComponentSizingUtils::applicationSize() {
    if (provider())
        return provider()();
    const auto windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? QSize() : windows.constFirst()->size();
}

void ComponentSizingUtils::setApplicationSizeProvider(std::function<QSize()> p) {
    provider() = std::move(p);
}

Dim ComponentSizingUtils::calculateExtents(int width, int height, double aspectRatio, bool percent) {
    double maxW = width;
    double maxH = height;
    if (percent) {
        const QSize app = applicationSize();
        maxW = std::trunc(app.width() * double(width) / 100.0);
        maxH = std::trunc(app.height() * double(height) / 100.0);
    }
    // An aspect ratio of 0 makes the first height infinite, so the height limit takes over with
    // width 0; a NaN ratio ends the same way rather than spreading NaN into a layout.
    Dim result(maxW, aspectRatio != 0 ? roundHalfUp(maxW / aspectRatio) : INFINITY);
    if (!(result.height <= maxH)) {
        result.height = maxH;
        result.width = std::isnan(aspectRatio) ? 0 : roundHalfUp(maxH * aspectRatio);
    }
    return result;
}

} // namespace ui::room
