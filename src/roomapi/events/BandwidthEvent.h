#pragma once

#include "platform/core/Event.h"

namespace roomapi {

// The end of the server's bandwidth check, dispatched by the incoming call set (InAPI).
class BandwidthEvent : public platform::Event {
public:
    // The same text as the login success type; the two come from different dispatchers.
    static inline const QString DONE = QStringLiteral("loginSuccess");

    explicit BandwidthEvent(QString type, int bandwidth = 0, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Bandwidth(bandwidth) {}

    int Bandwidth; // kilobits per second
};

} // namespace roomapi
