#pragma once

// A remoting connection reports failures of its transport ({level:"error",
// code:"NetConnection.Call.Failed", description, details:<gateway address>}) with the same status
// event as the RTMP connection, so an owner records both kinds alike.
#include "platform/rtmp/NetStatusEvent.h"

namespace platform::remoting {
using rtmp::NetStatusEvent;
} // namespace platform::remoting
