#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform::rtmp {

// RTMP message type ids.
enum class MessageType : quint8 {
    SetChunkSize = 1,
    Abort = 2,
    Acknowledgement = 3,
    UserControl = 4,
    WindowAckSize = 5,
    SetPeerBandwidth = 6,
    Audio = 8,
    Video = 9,
    DataAmf3 = 15,
    SharedObjectAmf3 = 16,
    CommandAmf3 = 17,
    DataAmf0 = 18,
    SharedObjectAmf0 = 19,
    CommandAmf0 = 20,
    Aggregate = 22,
};

// Conventional chunk stream ids of our writers (readers accept any).
namespace csid {
inline constexpr quint32 Control = 2;    // protocol control and user control, mandatory
inline constexpr quint32 Connection = 3; // connect, createStream, calls, results, shared objects
inline constexpr quint32 Stream = 5;     // stream commands and data messages
inline constexpr quint32 Audio = 6;
inline constexpr quint32 Video = 7;
} // namespace csid

// One whole RTMP message, as the chunk reader delivers it and the chunk writer takes it.
struct Message {
    quint32 csid = csid::Connection;
    quint32 timestamp = 0; // ms, wrapping at 2^32
    quint8 type = 0;       // a MessageType value (unknown types are kept as they came)
    quint32 streamId = 0;  // message stream id
    QByteArray payload;

    MessageType messageType() const { return MessageType(type); }
    bool is(MessageType t) const { return type == quint8(t); }
    bool operator==(const Message&) const = default;
};

// Hard limits of the reader, so hostile input cannot make memory grow without bound.
namespace limits {
// Largest message accepted (the wire allows 0xFFFFFF). The key frame of a large room is one
// message: 5,000 members with 10,000 chat lines take 4.75 MB in AMF3, so this leaves room for more.
inline constexpr quint32 kMaxMessageSize = 12 * 1024 * 1024;
// Distinct chunk stream ids a peer may use on one connection (peers use a handful).
inline constexpr int kMaxChunkStreams = 64;
// Payload bytes held in incomplete messages over all chunk streams at once (a largest message and
// the media interleaved with it).
inline constexpr qint64 kMaxPendingBytes = 16 * 1024 * 1024;
} // namespace limits

inline constexpr quint32 kDefaultChunkSize = 128;
// Set Chunk Size values above this behave alike, since no message is longer.
inline constexpr quint32 kMaxEffectiveChunkSize = 0xFFFFFF;
inline constexpr quint32 kMinChunkStreamId = 2;
inline constexpr quint32 kMaxChunkStreamId = 65599;

// Serial-number comparison of wrapping 32-bit timestamps: true when b is later than a or equal.
inline bool timestampNotBefore(quint32 a, quint32 b) {
    return qint32(b - a) >= 0;
}

} // namespace platform::rtmp
