/*
 * Offers an error that nobody caught to the listeners of one shared dispatcher, then logs it
 * unless a listener prevented the default.
 */
#include "UncaughtErrors.h"

#include "Error.h"

#include <QDebug>

namespace platform {

EventDispatcher& uncaughtErrorEvents() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

// The error must not be null, as rethrowing needs one. Error is caught before its base
// std::exception, so it keeps its name and id, as in "ArgumentError #0: text".
QString describeError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return QStringLiteral("%1 #%2: %3").arg(e.name()).arg(e.errorID()).arg(e.message());
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (const QString& s) {
        return s;
    } catch (...) {
        return QStringLiteral("(a value that is no error)");
    }
}

void reportUncaught(std::exception_ptr error, const char* where) noexcept {
    try {
        UncaughtErrorEvent event(error, QString::fromLatin1(where));
        if (uncaughtErrorEvents().dispatchEvent(event))
            qCritical().noquote() << "Uncaught error in" << where << ":" << describeError(error);
    } catch (...) {
        // An exception leaving a noexcept function ends the program, so even a failure to log is
        // swallowed.
        try {
            qCritical().noquote() << "Error in the uncaught-error handler, while handling one from" << where;
        } catch (...) {
        }
    }
}

} // namespace platform
