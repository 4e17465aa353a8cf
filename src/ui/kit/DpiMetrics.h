#pragma once

#include <QObject>
#include <QtQml/qqml.h>

namespace ui::kit {

// The kit's sizes by application DPI. The app runs at 160; the 240 and 320 rows belong to the
// components' design and keep them right if that ever changes.
class DpiMetrics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static int titleBorderSizeFor(int dpi) { return dpi == 320 ? 2 : 1; }
    static int titleAreaHeightFor(int dpi) { return dpi == 320 ? 48 : dpi == 240 ? 36 : 29; }
    static int titleFontSizeFor(int dpi) { return dpi == 320 ? 18 : dpi == 240 ? 16 : 14; }
    static int busyIndicatorSizeFor(int dpi) {
        return dpi == 320 ? 52 : dpi == 240 ? 40 : dpi == 160 ? 26 : 20;
    }

    Q_INVOKABLE int titleBorderSize(int dpi) const { return titleBorderSizeFor(dpi); }
    Q_INVOKABLE int titleAreaHeight(int dpi) const { return titleAreaHeightFor(dpi); }
    Q_INVOKABLE int titleFontSize(int dpi) const { return titleFontSizeFor(dpi); }
    Q_INVOKABLE int busyIndicatorSize(int dpi) const { return busyIndicatorSizeFor(dpi); }
};

} // namespace ui::kit
