/*
 * Gives sub-view switching its two event types, on and off, and builds events with the base
 * constructors.
 */
#pragma once

#include "platform/core/Event.h"

namespace app {

class SubViewStateChangeEvent : public platform::Event {
public:
    static inline const QString ACTIVATED = QStringLiteral("subViewActivated");
    static inline const QString DEACTIVATED = QStringLiteral("subViewDeActivated");
    using Event::Event;
};

} // namespace app
