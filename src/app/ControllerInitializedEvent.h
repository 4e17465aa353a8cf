/*
 * An event with the type string "controllerInitialized"; construction is inherited unchanged from
 * its base.
 */
#pragma once

#include "platform/core/Event.h"

namespace app {

class ControllerInitializedEvent : public platform::Event {
public:
    static inline const QString INITIALIZED = QStringLiteral("controllerInitialized");
    using Event::Event;
};

} // namespace app
