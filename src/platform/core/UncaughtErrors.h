#pragma once

#include "Event.h"
#include "EventDispatcher.h"

#include <exception>
#include <utility>

namespace platform {

// What reaches the top of the event loop: the thrown value (any type, not necessarily an error) and
// where it was caught. Cancelable: a handler calls preventDefault() to suppress the runtime's own
// display of the error (a critical line on the debug output).
class UncaughtErrorEvent : public Event {
public:
    static inline const QString UNCAUGHT_ERROR = QStringLiteral("uncaughtError");

    UncaughtErrorEvent(std::exception_ptr error, QString where)
        : Event(UNCAUGHT_ERROR, false, true), error(std::move(error)), where(std::move(where)) {}

    std::exception_ptr error;
    QString where;
};

// The application's source of uncaught-error events (one per program).
EventDispatcher& uncaughtErrorEvents();

// Hands a caught error to the uncaught-error listeners. Never throws: an error raised by a listener
// is itself only printed.
void reportUncaught(std::exception_ptr error, const char* where) noexcept;

// The one catch point: every entry from Qt into our code (timer callbacks, socket and network-reply
// handlers, deferred calls, event dispatch from Qt) runs through it, so nothing escapes into Qt's
// frames or ends in std::terminate.
template <class F> void guarded(const char* where, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportUncaught(std::current_exception(), where);
    }
}

// A readable one-line description of any thrown value, for traces.
QString describeError(const std::exception_ptr& error);

} // namespace platform
