#pragma once

#include "platform/core/Event.h"

namespace foundation::util {

// What an alert's close handler receives: `detail` is the flag of the button that closed the alert
// (Alert::OK, YES, CANCEL or NO).
class CloseEvent : public platform::Event {
public:
    static inline const QString CLOSE = QStringLiteral("close");

    explicit CloseEvent(const QString& type, quint32 detail = 0, bool bubbles = false,
                        bool cancelable = false)
        : Event(type, bubbles, cancelable), detail(detail) {}

    quint32 detail;
};

} // namespace foundation::util
