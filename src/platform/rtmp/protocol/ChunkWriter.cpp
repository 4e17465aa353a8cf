/*
 * Serialises messages by comparing each one with what was last sent on its csid and leaving out
 * what the receiver can work out. That per-stream record has to match the receiver's, so the
 * output must be sent whole and in the order of the write() calls.
 */
#include "platform/rtmp/protocol/ChunkWriter.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

void ChunkWriter::setChunkSize(quint32 size) {
    if (size == 0 || size > 0x7FFFFFFF)
        throw ArgumentError(QStringLiteral("Invalid RTMP chunk size %1").arg(size));
    m_chunkSize = qMin(size, kMaxEffectiveChunkSize);
}

void ChunkWriter::basicHeader(QByteArray& out, int fmt, quint32 csid) {
    if (csid < 64) {
        bytes::putU8(out, quint32(fmt) << 6 | csid);
    } else if (csid < 320) {
        bytes::putU8(out, quint32(fmt) << 6);
        bytes::putU8(out, csid - 64);
    } else {
        // Csid 400 is sent as 400 - 64 = 336 = 0x0150: after the escape byte come 50 and 01 (hex),
        // low byte first.
        bytes::putU8(out, quint32(fmt) << 6 | 1);
        bytes::putU8(out, (csid - 64) & 0xFF);
        bytes::putU8(out, (csid - 64) >> 8);
    }
}

void ChunkWriter::write(QByteArray& out, const Message& m) {
    if (m.csid < kMinChunkStreamId || m.csid > kMaxChunkStreamId)
        throw ArgumentError(QStringLiteral("Invalid RTMP chunk stream id %1").arg(m.csid));
    if (quint64(m.payload.size()) > 0xFFFFFF)
        throw ArgumentError(QStringLiteral("RTMP message of %1 bytes is too long").arg(m.payload.size()));
    const quint32 length = quint32(m.payload.size());

    auto it = m_streams.find(m.csid);
    const bool known = it != m_streams.end();
    ChunkStream& cs = known ? *it : *m_streams.insert(m.csid, ChunkStream{});
    // Unsigned, so the difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is
    // 0x20.
    const quint32 delta = m.timestamp - cs.timestamp;
    int fmt;
    // Three messages alike but for their times 1000, 1040 and 1080 go out as types 0, 2 and 3.
    if (!known || m.streamId != cs.streamId || !timestampNotBefore(cs.timestamp, m.timestamp))
        fmt = 0;
    else if (length != cs.length || m.type != cs.type)
        fmt = 1;
    else if (delta != cs.delta || !cs.deltaHeader)
        // A type-3 header only repeats a delta a type 1/2 header gave. Right after a type-0 header
        // readers disagree on what it repeats (the absolute time, or nothing: nginx-rtmp's relay).
        fmt = 2;
    else
        fmt = 3;

    const quint32 field = fmt == 0 ? m.timestamp : delta;
    // A type-3 header leaves these as they were, so its extended field, if any, repeats the value
    // the receiver compares with.
    if (fmt != 3) {
        cs.extended = field >= 0xFFFFFF;
        cs.extendedValue = field;
        cs.delta = field;
        cs.deltaHeader = fmt != 0;
    }
    basicHeader(out, fmt, m.csid);
    if (fmt <= 2)
        bytes::putU24(out, cs.extended ? 0xFFFFFF : field);
    if (fmt <= 1) {
        bytes::putU24(out, length);
        bytes::putU8(out, m.type);
    }
    if (fmt == 0)
        bytes::putU32LE(out, m.streamId);
    if (cs.extended)
        bytes::putU32(out, cs.extendedValue);

    cs.timestamp = m.timestamp;
    cs.length = length;
    cs.type = m.type;
    cs.streamId = m.streamId;

    const char* data = m.payload.constData();
    quint32 offset = qMin(length, m_chunkSize);
    out.append(data, offset);
    // Later chunks carry no length, as the receiver counts the bytes itself: 300 at a chunk size
    // of 128 leaves 128 and 44 for this loop.
    while (offset < length) {
        basicHeader(out, 3, m.csid);
        if (cs.extended)
            bytes::putU32(out, cs.extendedValue);
        const quint32 n = qMin(length - offset, m_chunkSize);
        out.append(data + offset, n);
        offset += n;
    }
}

} // namespace platform::rtmp
