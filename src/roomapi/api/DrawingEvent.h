/*
 * Carries one whiteboard point to listeners as an event, with its position, colour and start flag
 * in public fields.
 */
#pragma once

#include "platform/core/Event.h"

namespace roomapi {

// A point of the whiteboard's drawing.
class DrawingEvent : public platform::Event {
public:
    static inline const QString DRAWING_UPDATE = QStringLiteral("drawingUpdate");
    static inline const QString VISIBLE_CHANGE = QStringLiteral("visibleChange");

    DrawingEvent(const QString& type, int x, int y, int color, bool startDrawing, bool bubbles = false,
                 bool cancelable = false)
        : Event(type, bubbles, cancelable), X(x), Y(y), Color(color), StartDrawing(startDrawing) {}

    // Set from the constructor arguments as they are; no range is checked here.
    int X;
    int Y;
    int Color;
    bool StartDrawing;
};

} // namespace roomapi
