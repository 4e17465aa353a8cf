/*
 * Defines the logging category whose output is filtered under halvex.rtmp.
 */
#include "platform/rtmp/RtmpLog.h"

Q_LOGGING_CATEGORY(lcRtmp, "halvex.rtmp")
