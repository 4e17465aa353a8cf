/*
 * Defines the log category under which the remoting client's messages appear.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcRemoting, "halvex.remoting")
