/*
 * Walks an aggregate payload as a run of FLV-style sub-messages, each an 11-byte header, a body
 * and a 4-byte back pointer, and copies each body into a message of its own.
 */
#include "platform/rtmp/protocol/Aggregate.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

QList<Message> splitAggregate(const Message& aggregate) {
    constexpr int kHeader = 11;
    constexpr int kBackPointer = 4;
    QList<Message> out;
    const QByteArray& p = aggregate.payload;
    qsizetype pos = 0;
    quint32 shift = 0;
    while (pos < p.size()) {
        if (p.size() - pos < kHeader)
            throw FormatError(
                QStringLiteral("RTMP aggregate message: sub-message header cut short at byte %1").arg(pos));
        const char* h = p.constData() + pos;
        const quint32 size = bytes::u24(h + 1);
        // The fourth time byte holds the top 8 bits. The stream id in the last three header bytes
        // is not read.
        const quint32 ts = bytes::u24(h + 4) | quint32(uchar(h[7])) << 24;
        if (quint64(p.size() - pos - kHeader) < quint64(size))
            throw FormatError(
                QStringLiteral("RTMP aggregate message: sub-message of %1 bytes at byte %2 runs past the end")
                    .arg(size)
                    .arg(pos));
        // An aggregate at 5000 whose first sub-message says 200 gives a shift of 4800, so one at
        // 240 comes out at 5040. Unsigned wrap keeps this right when ts is the larger.
        if (out.isEmpty())
            shift = aggregate.timestamp - ts;
        out.append(Message{aggregate.csid, ts + shift, quint8(h[0]), aggregate.streamId,
                           p.mid(pos + kHeader, size)});
        pos += kHeader + size;
        pos +=
            qMin<qsizetype>(kBackPointer, p.size() - pos); // the back pointer may be missing at the very end
    }
    return out;
}

} // namespace platform::rtmp
