#pragma once

#include <QLoggingCategory>

namespace services {
// The services layer's categories, "halvex.services.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcLogger)
Q_DECLARE_LOGGING_CATEGORY(lcErrors)
Q_DECLARE_LOGGING_CATEGORY(lcResources)
Q_DECLARE_LOGGING_CATEGORY(lcAssets)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcReconnect)
// The older media-server client and the older speaker, business-logic and page-bridge services.
Q_DECLARE_LOGGING_CATEGORY(lcLegacy)
} // namespace services
