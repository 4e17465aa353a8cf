#pragma once

// The RTMP protocol layer: pure, no sockets, no event loop. Every class is a push parser or a
// builder, so it is tested byte by byte and used by the client (NetConnection), the server side
// (platform/rtmp/server) and RTMPT alike.
//
//   Message          one whole message: csid, timestamp, type, message stream id, payload.
//   Handshake        C0/C1/C2 and S0/S1/S2 as a state machine, client or server role.
//   ChunkReader      feed(bytes), then next() -> whole messages; applies Set Chunk Size and Abort;
//                    limits::kMaxMessageSize, kMaxChunkStreams, kMaxPendingBytes.
//   ChunkWriter      write(message) -> chunks; chooses header types 0/1/2/3, extended timestamps.
//   ControlMessages  builders/readers of types 1, 2, 3, 5, 6 (control::) and user control events
//                    (UserControlEvent); AckCounter for acknowledgement windows.
//   ProtocolSession  all of the above for one connection end: receive(bytes); next(); send(m);
//                    takeOutput(). Answers pings, acknowledges, applies window and bandwidth.
//   CommandMessage   commands (types 20/17), data messages (18/15) as AMF values, with the
//                    leading 00 of the AMF3 forms.
//   SharedObjectMessage  the type 19/16 payloads of remote shared objects.
//
// Every parser throws platform::FormatError with a message naming what was wrong and where;
// an owner that gets one closes the connection. None keeps more than its named limits in memory.

#include "platform/rtmp/protocol/ChunkReader.h"
#include "platform/rtmp/protocol/ChunkWriter.h"
#include "platform/rtmp/protocol/ControlMessages.h"
#include "platform/rtmp/protocol/Handshake.h"
#include "platform/rtmp/protocol/Message.h"
#include "platform/rtmp/protocol/ProtocolSession.h"
