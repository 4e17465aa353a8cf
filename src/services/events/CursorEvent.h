/*
 * Carries a cursor change to listeners, whose type string tells which fields matter.
 */
#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The presenter's shared cursor: shown or hidden, or moved.
class CursorEvent : public platform::Event {
public:
    static inline const QString VISIBLE_CHANGE = QStringLiteral("visibleChange");
    static inline const QString POSITION_CHANGE = QStringLiteral("positionChange");

    // The coordinates come after visible, so a move must pass some visible value too, and a show
    // or hide leaves X and Y at 0.
    explicit CursorEvent(QString type, bool visible = false, double x = 0, double y = 0, bool bubbles = false,
                         bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Visible(visible), X(x), Y(y) {}

    bool Visible;
    double X;
    double Y;
};

} // namespace services::events
