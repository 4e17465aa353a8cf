/*
 * Defines the logging categories that the header declares, so each area's output can be filtered
 * by its category name through Qt's logging rules.
 */
#include "services/ServicesLog.h"

namespace services {
Q_LOGGING_CATEGORY(lcLogger, "halvex.services.logger")
Q_LOGGING_CATEGORY(lcErrors, "halvex.services.errors")
Q_LOGGING_CATEGORY(lcResources, "halvex.services.resources")
Q_LOGGING_CATEGORY(lcAssets, "halvex.services.assets")
Q_LOGGING_CATEGORY(lcSession, "halvex.services.session")
Q_LOGGING_CATEGORY(lcReconnect, "halvex.services.reconnect")
Q_LOGGING_CATEGORY(lcLegacy, "halvex.services.legacy")
} // namespace services
