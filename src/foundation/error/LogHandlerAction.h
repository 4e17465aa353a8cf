#pragma once

#include "foundation/error/IGlobalExceptionHandlerAction.h"

#include <QString>

namespace foundation::error {

// Writes an uncaught error on the log category "UncaughtException" as "{0}. {1}\n {2}": its id, its
// message and its stack trace. A thrown value that is no error object (a text, a number) writes
// nothing.
class LogHandlerAction : public IGlobalExceptionHandlerAction {
public:
    void handle(const std::exception_ptr& error) override;

    // The logged line; the parts are put in in one pass, so a message that itself holds a
    // placeholder stays as it is.
    static QString formatLine(int errorID, const QString& message, const QString& stackTrace);
};

} // namespace foundation::error
