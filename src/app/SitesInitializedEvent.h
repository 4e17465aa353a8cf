/*
 * Names the sitesInitialized event type and takes its constructors from the base Event.
 */
#pragma once

#include "platform/core/Event.h"

namespace app {

class SitesInitializedEvent : public platform::Event {
public:
    static inline const QString INITIALIZED = QStringLiteral("sitesInitialized");
    using Event::Event;
};

} // namespace app
