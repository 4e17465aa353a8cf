#pragma once

#include "platform/core/Event.h"

namespace services::events {

// Whether the older room application's hand poll is on.
class PollingEvent : public platform::Event {
public:
    static inline const QString POLLING_ENABLED_CHANGED = QStringLiteral("PollingEnabledChanged");

    explicit PollingEvent(QString type, bool pollingEnabled = false, bool bubbles = false,
                          bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), PollingEnabled(pollingEnabled) {}

    bool PollingEnabled;
};

} // namespace services::events
