#pragma once

#include <QLoggingCategory>

namespace foundation {
// Errors that reached the global handler, "{id}. {message}\n {stack}".
Q_DECLARE_LOGGING_CATEGORY(lcUncaughtException)
} // namespace foundation
