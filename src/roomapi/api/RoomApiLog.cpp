/*
 * Defines the logging category, with debug traces off unless logging rules enable them.
 */
#include "roomapi/api/RoomApiLog.h"

namespace roomapi {
Q_LOGGING_CATEGORY(lcRoomApi, "halvex.roomapi", QtInfoMsg)
} // namespace roomapi
