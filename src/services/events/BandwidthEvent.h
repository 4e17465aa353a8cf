#pragma once

#include "platform/core/Event.h"

namespace services::events {

// The older room application's bandwidth result for a stream. Not the room API's event of the
// same name: its type is "done" and the bandwidth is a real.
class BandwidthEvent : public platform::Event {
public:
    static inline const QString DONE = QStringLiteral("done");

    explicit BandwidthEvent(QString type, QString streamName = {}, double bandwidth = 0, bool bubbles = false,
                            bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), StreamName(std::move(streamName)),
          Bandwidth(bandwidth) {}

    QString StreamName;
    double Bandwidth;
};

} // namespace services::events
