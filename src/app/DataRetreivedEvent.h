/*
 * An event with the type string "dataRetrieved", constructed exactly like its base.
 */
#pragma once

#include "platform/core/Event.h"

namespace app {

class DataRetreivedEvent : public platform::Event {
public:
    static inline const QString RETREIVED = QStringLiteral("dataRetrieved");
    using Event::Event;
};

} // namespace app
