#pragma once

#include "platform/rtmp/protocol/Message.h"

namespace platform::rtmp {

enum class BandwidthLimit : quint8 { Hard = 0, Soft = 1, Dynamic = 2 };

enum class UserControlType : quint16 {
    StreamBegin = 0,
    StreamEOF = 1,
    StreamDry = 2,
    SetBufferLength = 3,
    StreamIsRecorded = 4,
    PingRequest = 6,
    PingResponse = 7,
    BufferEmpty = 31, // seen from some servers, undocumented
    BufferReady = 32,
};

// A user control event (message type 4). `value` is the stream id for the stream events and
// Set Buffer Length, the time for the pings; `bufferMs` is Set Buffer Length's second field.
// Unknown events keep their type and raw data.
struct UserControlEvent {
    quint16 type = 0;
    quint32 value = 0;
    quint32 bufferMs = 0;
    QByteArray raw; // the event data as received

    UserControlType eventType() const { return UserControlType(type); }
    bool is(UserControlType t) const { return type == quint16(t); }

    static UserControlEvent make(UserControlType t, quint32 value, quint32 bufferMs = 0) {
        UserControlEvent e;
        e.type = quint16(t);
        e.value = value;
        e.bufferMs = bufferMs;
        return e;
    }
    static UserControlEvent streamBegin(quint32 streamId) {
        return make(UserControlType::StreamBegin, streamId);
    }
    static UserControlEvent streamEof(quint32 streamId) { return make(UserControlType::StreamEOF, streamId); }
    static UserControlEvent streamDry(quint32 streamId) { return make(UserControlType::StreamDry, streamId); }
    static UserControlEvent streamIsRecorded(quint32 streamId) {
        return make(UserControlType::StreamIsRecorded, streamId);
    }
    static UserControlEvent setBufferLength(quint32 streamId, quint32 ms) {
        return make(UserControlType::SetBufferLength, streamId, ms);
    }
    static UserControlEvent pingRequest(quint32 time) { return make(UserControlType::PingRequest, time); }
    static UserControlEvent pingResponse(quint32 time) { return make(UserControlType::PingResponse, time); }

    // Throws FormatError for a payload too short for its event.
    static UserControlEvent parse(const QByteArray& payload);
    QByteArray encode() const;
};

// Builders of the protocol control messages (csid 2, message stream 0, timestamp 0) and readers of
// their payloads. Readers throw FormatError naming the message when the payload is too short.
namespace control {
Message setChunkSize(quint32 size);
Message abort(quint32 csid);
Message acknowledgement(quint32 sequenceNumber);
Message windowAckSize(quint32 window);
Message setPeerBandwidth(quint32 window, BandwidthLimit limit);
Message userControl(const UserControlEvent& event);

quint32 readU32(const Message& m); // Set Chunk Size, Abort, Acknowledgement, Window Ack Size
struct PeerBandwidth {
    quint32 window = 0;
    BandwidthLimit limit = BandwidthLimit::Hard;
};
PeerBandwidth readPeerBandwidth(const Message& m);
bool isProtocolControl(quint8 type); // types 1, 2, 3, 5, 6
} // namespace control

// Acknowledgement accounting of the receiving side: counts bytes read and says when an
// Acknowledgement is due. The sequence number wraps at 2^32 as the wire field does.
class AckCounter {
public:
    void setWindow(quint32 window) { m_window = window; }
    quint32 window() const { return m_window; }
    // Adds `n` received bytes; returns true when an Acknowledgement is due now.
    bool received(quint64 n);
    quint32 sequenceNumber() const { return quint32(m_total); }
    quint64 total() const { return m_total; }
    // Marks an Acknowledgement as sent for the current count.
    void acknowledged() { m_lastAck = m_total; }

private:
    quint32 m_window = 0; // 0: the peer asked for none
    quint64 m_total = 0;
    quint64 m_lastAck = 0;
};

} // namespace platform::rtmp
