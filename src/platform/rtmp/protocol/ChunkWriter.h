#pragma once

#include "platform/rtmp/protocol/Message.h"

#include <QByteArray>
#include <QHash>

namespace platform::rtmp {

// Splits outgoing messages into chunks of the outgoing chunk size, choosing for each message the
// smallest header its chunk stream allows: type 0 for the first message, a new message stream or a
// timestamp that goes backwards; type 1 when length or type changes; type 3 when the delta of the
// last type 1/2 header repeats; type 2 otherwise. Extended timestamps go on every chunk that needs
// them.
class ChunkWriter {
public:
    // Appends the chunks of `m` to `out`. m.csid must lie in 2..65599 (ArgumentError otherwise).
    void write(QByteArray& out, const Message& m);
    QByteArray write(const Message& m) {
        QByteArray out;
        write(out, m);
        return out;
    }

    quint32 chunkSize() const { return m_chunkSize; }
    // Takes effect for the next message; callers send Set Chunk Size first (ProtocolSession does).
    void setChunkSize(quint32 size);

private:
    struct ChunkStream {
        quint32 timestamp = 0;
        quint32 delta = 0;        // of the last type 1/2 header (after type 0: its absolute time)
        bool deltaHeader = false; // the last header with a time field was type 1 or 2
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
        bool extended = false;
        quint32 extendedValue = 0;
    };

    static void basicHeader(QByteArray& out, int fmt, quint32 csid);

    quint32 m_chunkSize = kDefaultChunkSize;
    QHash<quint32, ChunkStream> m_streams;
};

} // namespace platform::rtmp
