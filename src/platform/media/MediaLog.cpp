/*
 * Defines the media layer's log category, enabled from info level up by default.
 */
#include "platform/media/MediaLog.h"

Q_LOGGING_CATEGORY(lcMedia, "halvex.media", QtInfoMsg)
