#pragma once

#include <QLoggingCategory>

namespace services {
// The services layer's categories, "halvex.services.<area>".
Q_DECLARE_LOGGING_CATEGORY(lcLogger)
Q_DECLARE_LOGGING_CATEGORY(lcErrors)
Q_DECLARE_LOGGING_CATEGORY(lcResources)
Q_DECLARE_LOGGING_CATEGORY(lcAssets)
} // namespace services
