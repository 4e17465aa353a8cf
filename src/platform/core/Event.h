#pragma once

#include <QString>

namespace platform {

class EventDispatcher;

// Base of every event the system dispatches. Subclasses add their payload as public fields and
// define their type texts as constants.
class Event {
public:
    explicit Event(QString type, bool bubbles = false, bool cancelable = false)
        : type(std::move(type)), bubbles(bubbles), cancelable(cancelable) {}
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    QString type;
    bool bubbles;
    bool cancelable;
    // Set by the dispatcher while the event is being dispatched.
    EventDispatcher* target = nullptr;

    void preventDefault() {
        if (cancelable)
            m_defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_defaultPrevented; }

private:
    bool m_defaultPrevented = false;
};

} // namespace platform
