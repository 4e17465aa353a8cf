#pragma once

#include "platform/amf/Value.h"
#include "platform/rtmp/protocol/CommandMessage.h"

#include <QString>

namespace platform::rtmp::server {

// The protocol layer's command and data messages, as the server side writes them for a client:
// `amf3` is the client's objectEncoding 3.
using Command = rtmp::Command;
using Data = rtmp::DataMessage;

using rtmp::decodeCommand;
using rtmp::decodeData;

inline Message encodeCommand(const Command& c, bool amf3, quint32 streamId, quint32 chunkStream) {
    return rtmp::encodeCommand(c, amf3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0, streamId, chunkStream);
}
inline Message encodeData(const Data& d, bool amf3, quint32 streamId, quint32 chunkStream,
                          quint32 timestamp = 0) {
    return rtmp::encodeData(d, amf3 ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0, streamId, chunkStream,
                            timestamp);
}

// {level, code, description[, details][, clientid]}.
amf::Value statusInfo(const QString& level, const QString& code, const QString& description,
                      const QString& details = {}, const QString& clientId = {});

} // namespace platform::rtmp::server
