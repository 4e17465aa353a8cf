#pragma once

#include "ui/room/Dim.h"

#include <QObject>
#include <QSize>
#include <QtQml/qqml.h>
#include <functional>

namespace ui::room {

// Fits a box of a given aspect ratio into limits given in pixels or in percent of the application.
class ComponentSizingUtils : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // aspectRatio is content width / content height. With percent set, width and height are
    // percentages of the application's size.
    static Dim calculateExtents(int width, int height, double aspectRatio = 1, bool percent = false);
    Q_INVOKABLE ui::room::Dim extents(int width, int height, double aspectRatio = 1,
                                      bool percent = false) const {
        return calculateExtents(width, height, aspectRatio, percent);
    }

    // Where the application's size comes from: by default the first top-level window.
    static QSize applicationSize();
    static void setApplicationSizeProvider(std::function<QSize()> provider); // empty: the default
};

} // namespace ui::room
