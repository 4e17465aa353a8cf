#pragma once

#include <QObject>
#include <QtQml/qqml.h>

namespace ui::room {

// A width and a height in pixels, as the sizing helpers return them.
class Dim {
    Q_GADGET
    QML_VALUE_TYPE(dim)
    Q_PROPERTY(double width MEMBER width)
    Q_PROPERTY(double height MEMBER height)
public:
    Dim() = default;
    Dim(double width, double height) : width(width), height(height) {}

    void reset() { width = height = 0; }
    bool operator==(const Dim&) const = default;

    double width = 0;
    double height = 0;
};

} // namespace ui::room
