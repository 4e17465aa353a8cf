/*
 * Turns input cut at arbitrary places into messages with a state machine: next() goes through
 * basic header, message header, optional extended timestamp and payload until a message is whole
 * or the bytes run out. Each header step consumes nothing until all its bytes are there, so the
 * next call resumes at the same step. Chunks of different streams may interleave, so unfinished
 * payloads and last headers live per csid in m_streams, while m_csid, m_fmt and m_chunkRemaining
 * describe the current chunk.
 */
#include "platform/rtmp/protocol/ChunkReader.h"

#include "platform/core/Error.h"
#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

namespace {
constexpr int kMessageHeaderSize[4] = {11, 7, 3, 0};
// Consumed input is dropped from the buffer once this much has piled up in front of it.
constexpr qsizetype kCompactThreshold = 64 * 1024;
} // namespace

// The text stored in m_error doubles as the failed flag, so it must not be empty.
void ChunkReader::fail(const QString& what) {
    m_error = QStringLiteral("RTMP chunk stream: %1 (at input byte %2)").arg(what).arg(m_consumed);
    m_input.clear();
    m_pos = 0;
    throw FormatError(m_error);
}

void ChunkReader::feed(QByteArrayView data) {
    if (failed())
        throw FormatError(m_error);
    // Removing the front moves the unread tail, so it waits until at least half the buffer is used
    // up: 70000 of 100000 bytes moves 30000, while 70000 of 200000 stays put.
    if (m_pos >= kCompactThreshold && m_pos * 2 >= m_input.size()) {
        m_input.remove(0, m_pos);
        m_pos = 0;
    }
    m_input.append(data.data(), data.size());
}

// Pointers from at() must be read before this call, because using up the last byte clears the
// buffer.
void ChunkReader::consume(qsizetype n) {
    m_pos += n;
    m_consumed += n;
    if (m_pos == m_input.size()) {
        m_input.clear();
        m_pos = 0;
    }
}

// A new size counts from the next chunk on, since m_chunkRemaining is already fixed for the one in
// progress.
void ChunkReader::setChunkSize(quint32 size) {
    if (size == 0 || size > 0x7FFFFFFF)
        fail(QStringLiteral("invalid chunk size %1").arg(size));
    m_chunkSize = qMin(size, kMaxEffectiveChunkSize);
}

void ChunkReader::abortMessage(quint32 csid) {
    auto it = m_streams.find(csid);
    if (it == m_streams.end() || !it->inMessage)
        return;
    // m_pendingBytes is the sum of the partial sizes over all chunk streams, so the discarded
    // bytes come off it.
    m_pendingBytes -= it->partial.size();
    it->partial.clear();
    it->inMessage = false;
    // An abort between the chunks of one message leaves the parser at a chunk boundary.
    if (m_state == State::Payload && m_csid == csid)
        m_state = State::BasicHeader;
}

ChunkReader::ChunkStream& ChunkReader::streamFor(quint32 csid) {
    auto it = m_streams.find(csid);
    if (it != m_streams.end())
        return *it;
    // Entries are never removed, so the limit counts each csid seen so far, idle ones included.
    if (m_streams.size() >= limits::kMaxChunkStreams)
        fail(QStringLiteral("more than %1 chunk streams in use (csid %2)")
                 .arg(limits::kMaxChunkStreams)
                 .arg(csid));
    return *m_streams.insert(csid, ChunkStream{});
}

std::optional<Message> ChunkReader::next() {
    if (failed())
        throw FormatError(m_error);
    for (;;) {
        switch (m_state) {
        case State::BasicHeader:
            if (!readBasicHeader())
                return std::nullopt;
            break;
        case State::MessageHeader:
            if (!readMessageHeader())
                return std::nullopt;
            break;
        case State::ExtendedTimestamp:
            if (!readExtendedTimestamp())
                return std::nullopt;
            break;
        case State::Payload: {
            // A message of length 0 has nothing to wait for and goes on to readPayload(), which
            // returns it without input.
            if (available() == 0 && m_chunkRemaining > 0)
                return std::nullopt;
            auto m = readPayload();
            if (m) {
                // Applied before the message is returned, so a new chunk size already holds for
                // the next chunk in the buffer.
                applyControl(*m);
                return m;
            }
            if (m_state == State::Payload)
                return std::nullopt; // waiting for more payload bytes
            break;
        }
        }
    }
}

bool ChunkReader::readBasicHeader() {
    if (available() < 1)
        return false;
    const auto first = uchar(*at());
    const int low = first & 0x3F;
    // The values 0 and 1 are escapes for longer ids: 0 reaches 64 to 319 with one more byte, 1
    // reaches 65599 with two, low byte first. After an escape of 1, bytes 10 and 01 (hex) give
    // 0x0110 + 64 = 336.
    const int size = low == 0 ? 2 : low == 1 ? 3 : 1;
    if (available() < size)
        return false;
    const auto* u = reinterpret_cast<const uchar*>(at());
    m_fmt = first >> 6;
    if (low == 0)
        m_csid = u[1] + 64u;
    else if (low == 1)
        m_csid = (quint32(u[2]) << 8 | u[1]) + 64u;
    else
        m_csid = quint32(low);
    consume(size);
    m_state = State::MessageHeader;
    return true;
}

bool ChunkReader::readMessageHeader() {
    const int size = kMessageHeaderSize[m_fmt];
    if (available() < size)
        return false;
    ChunkStream& cs = streamFor(m_csid);
    // A fresh header here could set a length below what partial already holds, and the subtraction
    // for m_chunkRemaining would wrap.
    if (m_fmt != 3 && cs.inMessage)
        fail(QStringLiteral("csid %1: type-%2 header inside an incomplete message").arg(m_csid).arg(m_fmt));
    if (m_fmt >= 2 && !cs.hasHeader)
        fail(QStringLiteral("csid %1: type-%2 header without an earlier header").arg(m_csid).arg(m_fmt));
    const char* p = at();
    if (m_fmt <= 2)
        m_headerTimestamp = bytes::u24(p);
    if (m_fmt <= 1) {
        const quint32 length = bytes::u24(p + 3);
        if (length > limits::kMaxMessageSize)
            fail(QStringLiteral("csid %1: message of %2 bytes exceeds the limit of %3")
                     .arg(m_csid)
                     .arg(length)
                     .arg(limits::kMaxMessageSize));
        cs.length = length;
        cs.type = quint8(p[6]);
    }
    if (m_fmt == 0)
        cs.streamId = bytes::u32le(p + 7);
    consume(size);
    if (m_fmt <= 2)
        cs.extended = m_headerTimestamp == 0xFFFFFF;
    // With an extended field the time is not known yet, so starting the message is left to
    // readExtendedTimestamp(). Type 3 has no time field of its own and follows the flag of the
    // stream's last header.
    m_state = (m_fmt <= 2 && cs.extended) || (m_fmt == 3 && cs.extended) ? State::ExtendedTimestamp
                                                                         : State::Payload;
    if (m_state == State::Payload) {
        if (m_fmt <= 2)
            cs.extendedValue = 0;
        if (!cs.inMessage)
            startMessage(cs);
        // With a chunk size of 128, a message of 300 bytes is read as 128, 128 and 44.
        m_chunkRemaining = qMin(m_chunkSize, cs.length - quint32(cs.partial.size()));
    }
    return true;
}

bool ChunkReader::readExtendedTimestamp() {
    if (available() < 4)
        return false;
    ChunkStream& cs = m_streams[m_csid];
    const quint32 value = bytes::u32(at());
    if (m_fmt <= 2) {
        cs.extendedValue = value;
        consume(4);
    } else if (value == cs.extendedValue) {
        // Type-3 chunks repeat the extended field; some writers omit it, so it is skipped only
        // when it is there.
        consume(4);
    }
    if (!cs.inMessage)
        startMessage(cs);
    m_chunkRemaining = qMin(m_chunkSize, cs.length - quint32(cs.partial.size()));
    m_state = State::Payload;
    return true;
}

// Type 0 at 1000, then type 2 with 40, then a new type-3 message give 1000, 1040 and 1080. Runs
// once per message, on its first chunk: a second call would add the delta again and drop the
// payload collected so far.
void ChunkReader::startMessage(ChunkStream& cs) {
    const quint32 field = cs.extended ? cs.extendedValue : m_headerTimestamp;
    switch (m_fmt) {
    case 0:
        cs.timestamp = field;
        cs.delta = field;
        break;
    case 1:
        if (!cs.hasHeader) { // tolerated: a first header without stream id or base time
            cs.timestamp = 0;
            cs.streamId = 0;
        }
        [[fallthrough]];
    case 2:
        cs.delta = field;
        cs.timestamp += field;
        break;
    default: // a type-3 header that starts a new message repeats the last delta
        cs.timestamp += cs.delta;
        break;
    }
    cs.hasHeader = true;
    cs.inMessage = true;
    cs.partial.clear();
}

std::optional<Message> ChunkReader::readPayload() {
    ChunkStream& cs = m_streams[m_csid];
    const qsizetype n = qMin<qsizetype>(available(), m_chunkRemaining);
    if (n > 0) {
        if (m_pendingBytes + n > limits::kMaxPendingBytes)
            fail(QStringLiteral("csid %1: more than %2 bytes of incomplete messages")
                     .arg(m_csid)
                     .arg(limits::kMaxPendingBytes));
        cs.partial.append(at(), n);
        m_pendingBytes += n;
        consume(n);
        m_chunkRemaining -= quint32(n);
    }
    if (quint32(cs.partial.size()) == cs.length) {
        m_state = State::BasicHeader;
        Message m{m_csid, cs.timestamp, cs.type, cs.streamId, std::move(cs.partial)};
        m_pendingBytes -= m.payload.size();
        cs.partial = QByteArray();
        cs.inMessage = false;
        return m;
    }
    // The chunk is used up but the message is not whole: the state change tells next() to read
    // another header, perhaps for a different csid, instead of waiting for payload.
    if (m_chunkRemaining == 0)
        m_state = State::BasicHeader;
    return std::nullopt;
}

void ChunkReader::applyControl(const Message& m) {
    // Acted on by type wherever they come: ignoring one sent off csid 2 would lose the framing.
    if (m.is(MessageType::SetChunkSize)) {
        if (m.payload.size() < 4)
            fail(QStringLiteral("Set Chunk Size payload of %1 bytes").arg(m.payload.size()));
        setChunkSize(bytes::u32(m.payload.constData()));
    } else if (m.is(MessageType::Abort)) {
        if (m.payload.size() < 4)
            fail(QStringLiteral("Abort payload of %1 bytes").arg(m.payload.size()));
        abortMessage(bytes::u32(m.payload.constData()));
    }
}

} // namespace platform::rtmp
