/*
 * Defines the log category for uncaught errors that the header declares.
 */
#include "Logging.h"

namespace foundation {
Q_LOGGING_CATEGORY(lcUncaughtException, "UncaughtException")
} // namespace foundation
