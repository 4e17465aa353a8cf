#pragma once

#include "platform/core/Event.h"

namespace platform::media {

// A microphone became active (its level rose above the silence level) or fell silent (stayed at or
// below it for the silence time-out).
class ActivityEvent : public Event {
public:
    static inline const QString ACTIVITY = QStringLiteral("activity");

    explicit ActivityEvent(bool activating) : Event(ACTIVITY), activating(activating) {}

    bool activating;
};

} // namespace platform::media
