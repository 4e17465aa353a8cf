#pragma once

#include "platform/rtmp/protocol/Message.h"

#include <QList>

namespace platform::rtmp {

// Splits an aggregate message (type 22) into its sub-messages, on the aggregate's chunk and
// message stream, with timestamps moved by (aggregate time - first sub-message time). Throws
// FormatError for a sub-message that runs past the end.
QList<Message> splitAggregate(const Message& aggregate);

} // namespace platform::rtmp
