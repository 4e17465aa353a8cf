#pragma once

#include "platform/rtmp/protocol/Message.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <optional>

namespace platform::rtmp {

// Push parser of the incoming chunk stream. Feed it whatever bytes arrive, then pull whole messages:
//
//   reader.feed(bytes);
//   while (auto m = reader.next()) handle(*m);
//
// It applies Set Chunk Size and Abort itself (they belong to this layer) and still returns them.
// Malformed or hostile input throws platform::FormatError naming the chunk stream and the input
// offset; the reader then stays failed and every later call throws the same error.
class ChunkReader {
public:
    ChunkReader() = default;

    void feed(QByteArrayView data);
    std::optional<Message> next();

    quint32 chunkSize() const { return m_chunkSize; }
    // For tests and for peers that agree a size out of band; Set Chunk Size messages do this too.
    void setChunkSize(quint32 size);
    // Discards the incomplete message on a chunk stream (what an Abort message does).
    void abortMessage(quint32 csid);

    // Bytes consumed by the parser so far (the offset named in errors).
    qint64 position() const { return m_consumed; }
    // Bytes fed but not yet parsed.
    qsizetype buffered() const { return m_input.size() - m_pos; }
    qint64 pendingPayloadBytes() const { return m_pendingBytes; }
    int chunkStreamCount() const { return int(m_streams.size()); }
    bool failed() const { return !m_error.isEmpty(); }

private:
    enum class State { BasicHeader, MessageHeader, ExtendedTimestamp, Payload };

    // What the last header seen on one chunk stream left behind, and the message in progress.
    struct ChunkStream {
        bool hasHeader = false;
        quint32 timestamp = 0; // of the last message started
        quint32 delta = 0;     // last delta; after a type-0 header its absolute timestamp
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
        bool extended = false; // the last type 0/1/2 header used the extended field
        quint32 extendedValue = 0;
        bool inMessage = false;
        QByteArray partial;
    };

    [[noreturn]] void fail(const QString& what);
    qsizetype available() const { return m_input.size() - m_pos; }
    const char* at() const { return m_input.constData() + m_pos; }
    void consume(qsizetype n);
    ChunkStream& streamFor(quint32 csid);
    bool readBasicHeader();
    bool readMessageHeader();
    bool readExtendedTimestamp();
    void startMessage(ChunkStream& cs);
    std::optional<Message> readPayload();
    void applyControl(const Message& m);

    QByteArray m_input;
    qsizetype m_pos = 0;
    qint64 m_consumed = 0;
    quint32 m_chunkSize = kDefaultChunkSize;
    QHash<quint32, ChunkStream> m_streams;
    qint64 m_pendingBytes = 0;
    QString m_error;

    State m_state = State::BasicHeader;
    // The chunk being parsed.
    quint32 m_csid = 0;
    int m_fmt = 0;
    quint32 m_headerTimestamp = 0; // 24-bit field (or the extended value once read)
    quint32 m_chunkRemaining = 0;
};

} // namespace platform::rtmp
