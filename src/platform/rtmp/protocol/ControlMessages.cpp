/*
 * Builds and reads the small messages that steer a connection, and counts received bytes for
 * acknowledgements. The builders all go through controlMessage(), which puts them on the control
 * chunk stream with stream id 0 and timestamp 0. The readers check the length before touching the
 * payload and throw FormatError when required bytes are missing; bytes past the expected fields
 * are accepted.
 */
#include "platform/rtmp/protocol/ControlMessages.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

namespace {
Message controlMessage(MessageType type, QByteArray payload) {
    return Message{csid::Control, 0, quint8(type), 0, std::move(payload)};
}
Message u32Message(MessageType type, quint32 v) {
    QByteArray p;
    bytes::putU32(p, v);
    return controlMessage(type, std::move(p));
}
// Used just for error texts, so an unexpected type gets a general word rather than failing.
const char* controlName(quint8 type) {
    switch (MessageType(type)) {
    case MessageType::SetChunkSize:
        return "Set Chunk Size";
    case MessageType::Abort:
        return "Abort";
    case MessageType::Acknowledgement:
        return "Acknowledgement";
    case MessageType::UserControl:
        return "User Control";
    case MessageType::WindowAckSize:
        return "Window Acknowledgement Size";
    case MessageType::SetPeerBandwidth:
        return "Set Peer Bandwidth";
    default:
        return "control";
    }
}
[[noreturn]] void tooShort(quint8 type, qsizetype size) {
    throw FormatError(QStringLiteral("RTMP %1 message: payload of %2 bytes is too short")
                          .arg(QLatin1StringView(controlName(type)))
                          .arg(size));
}
} // namespace

UserControlEvent UserControlEvent::parse(const QByteArray& payload) {
    if (payload.size() < 2)
        tooShort(quint8(MessageType::UserControl), payload.size());
    UserControlEvent e;
    e.type = quint16(bytes::u16(payload.constData()));
    // Keeps all that follows the two type bytes, so encode() can pass on an event it has no layout
    // for.
    e.raw = payload.mid(2);
    switch (e.eventType()) {
    case UserControlType::SetBufferLength:
        if (e.raw.size() < 8)
            tooShort(quint8(MessageType::UserControl), payload.size());
        // After the type, the bytes 00 00 00 01 00 00 0B B8 give value 1 and bufferMs 3000.
        e.value = bytes::u32(e.raw.constData());
        e.bufferMs = bytes::u32(e.raw.constData() + 4);
        break;
    case UserControlType::StreamBegin:
    case UserControlType::StreamEOF:
    case UserControlType::StreamDry:
    case UserControlType::StreamIsRecorded:
    case UserControlType::PingRequest:
    case UserControlType::PingResponse:
    case UserControlType::BufferEmpty:
    case UserControlType::BufferReady:
        if (e.raw.size() < 4)
            tooShort(quint8(MessageType::UserControl), payload.size());
        e.value = bytes::u32(e.raw.constData());
        break;
    // An event of another type is not refused: value is filled if four bytes are there and
    // otherwise keeps its default.
    default:
        if (e.raw.size() >= 4)
            e.value = bytes::u32(e.raw.constData());
        break;
    }
    return e;
}

QByteArray UserControlEvent::encode() const {
    QByteArray p;
    bytes::putU16(p, type);
    // For these numbers the payload is rebuilt from value and bufferMs, and raw is ignored. For
    // the rest, changing value has no effect on what is sent.
    const bool known = type <= 7 || type == 31 || type == 32;
    if (!known) {
        p.append(raw); // passed on as it came
        return p;
    }
    bytes::putU32(p, value);
    if (is(UserControlType::SetBufferLength))
        bytes::putU32(p, bufferMs);
    return p;
}

namespace control {

Message setChunkSize(quint32 size) {
    // ChunkReader refuses sizes above 0x7FFFFFFF, so the top bit is cleared: 0x80001000 is sent as
    // 0x1000 = 4096.
    return u32Message(MessageType::SetChunkSize, size & 0x7FFFFFFF);
}
Message abort(quint32 csid) {
    return u32Message(MessageType::Abort, csid);
}
Message acknowledgement(quint32 sequenceNumber) {
    return u32Message(MessageType::Acknowledgement, sequenceNumber);
}
Message windowAckSize(quint32 window) {
    return u32Message(MessageType::WindowAckSize, window);
}
Message setPeerBandwidth(quint32 window, BandwidthLimit limit) {
    QByteArray p;
    bytes::putU32(p, window);
    bytes::putU8(p, quint8(limit));
    return controlMessage(MessageType::SetPeerBandwidth, std::move(p));
}
Message userControl(const UserControlEvent& event) {
    return controlMessage(MessageType::UserControl, event.encode());
}

quint32 readU32(const Message& m) {
    if (m.payload.size() < 4)
        tooShort(m.type, m.payload.size());
    return bytes::u32(m.payload.constData());
}

PeerBandwidth readPeerBandwidth(const Message& m) {
    if (m.payload.size() < 4)
        tooShort(m.type, m.payload.size());
    PeerBandwidth bw;
    bw.window = bytes::u32(m.payload.constData());
    // Some servers leave the limit type out; hard is what they mean.
    if (m.payload.size() >= 5) {
        const auto limit = quint8(m.payload[4]);
        // Only 0, 1 and 2 are cast; a limit byte of 7, say, is read as Hard.
        bw.limit = limit <= 2 ? BandwidthLimit(limit) : BandwidthLimit::Hard;
    }
    return bw;
}

// Type 4, User Control, is left out.
bool isProtocolControl(quint8 type) {
    return type == 1 || type == 2 || type == 3 || type == 5 || type == 6;
}

} // namespace control

// With a window of 1000 and the last acknowledgement at 500, this turns true at a total of 1500.
// It does not move m_lastAck itself, so it stays true until that is advanced; a window of 0 keeps
// it false.
bool AckCounter::received(quint64 n) {
    m_total += n;
    return m_window > 0 && m_total - m_lastAck >= m_window;
}

} // namespace platform::rtmp
