#pragma once

#include <QLoggingCategory>

namespace roomapi {
// Development traces of the room API, named after the operation.
Q_DECLARE_LOGGING_CATEGORY(lcRoomApi)
} // namespace roomapi
