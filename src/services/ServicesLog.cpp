#include "services/ServicesLog.h"

namespace services {
Q_LOGGING_CATEGORY(lcLogger, "halvex.services.logger")
Q_LOGGING_CATEGORY(lcErrors, "halvex.services.errors")
Q_LOGGING_CATEGORY(lcResources, "halvex.services.resources")
Q_LOGGING_CATEGORY(lcAssets, "halvex.services.assets")
} // namespace services
