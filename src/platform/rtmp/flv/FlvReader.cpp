/*
 * Parses an FLV stream that arrives in pieces of any size. feed() appends to m_buffer and runs a
 * state machine over it: header, extra header bytes, then previous size, tag header and tag body
 * in a cycle. When a step lacks bytes, the state stays as it is and the next feed() resumes there.
 * Complete tags queue in m_tags until takeTag() removes them.
 */
#include "platform/rtmp/flv/FlvReader.h"

#include "platform/rtmp/protocol/Bytes.h"

namespace platform::rtmp {

using bytes::u24;
using bytes::u32;

bool FlvReader::fail(const QString& message) {
    // Final: feed() refuses further input from here on. Tags completed before the error stay in
    // m_tags and can still be taken.
    m_state = State::Failed;
    m_error = message;
    m_buffer.clear();
    m_pos = 0;
    return false;
}

bool FlvReader::feed(const QByteArray& bytes) {
    if (m_state == State::Failed)
        return false;
    m_buffer.append(bytes);
    for (;;) {
        // Recomputed in each round, since the previous step moved m_pos.
        const char* p = m_buffer.constData() + m_pos;
        switch (m_state) {
        case State::Header: {
            if (available() < flv::kFileHeaderSize)
                goto done;
            if (p[0] != 'F' || p[1] != 'L' || p[2] != 'V')
                return fail(QStringLiteral("Not an FLV stream"));
            const quint8 flags = quint8(p[4]);
            // Flags of 0x05 mean both audio and video.
            m_hasAudio = flags & 0x04;
            m_hasVideo = flags & 0x01;
            const quint32 offset = u32(p + 5);
            // The lower bound keeps the subtraction below from wrapping around. An offset of 9
            // leaves nothing to skip, 13 leaves 4 bytes.
            if (offset < quint32(flv::kFileHeaderSize) || offset > 1024)
                return fail(QStringLiteral("Bad FLV header size %1").arg(offset));
            m_pos += flv::kFileHeaderSize;
            m_skip = offset - flv::kFileHeaderSize;
            m_state = State::SkipHeader;
            break;
        }
        case State::SkipHeader: {
            // The skip may span several calls: with 10 bytes to skip and 4 available, 6 remain for
            // the next one.
            const qsizetype n = qMin<qsizetype>(m_skip, available());
            m_pos += n;
            m_skip -= quint32(n);
            if (m_skip > 0)
                goto done;
            m_state = State::PreviousSize;
            break;
        }
        case State::PreviousSize:
            if (available() < flv::kPreviousSizeSize)
                goto done;
            m_pos += flv::kPreviousSizeSize; // informational only; writers disagree about it
            m_state = State::TagHeader;
            break;
        case State::TagHeader: {
            if (available() < flv::kTagHeaderSize)
                goto done;
            const quint8 type = quint8(p[0]);
            if (type & 0x20)
                return fail(QStringLiteral("Encrypted FLV tags are not supported"));
            // Starts afresh, as the last tag was either moved into the queue or skipped with its
            // data still in place.
            m_current = FlvTag{};
            m_current.type = type & 0x1F;
            m_currentSize = u24(p + 1);
            m_current.timestamp = u24(p + 4) | (quint32(quint8(p[7])) << 24);
            // Checked before waiting for the body, so an oversized tag is refused without
            // collecting its bytes.
            if (m_currentSize > m_maxTagSize)
                return fail(QStringLiteral("FLV tag of %1 bytes exceeds the limit of %2")
                                .arg(m_currentSize)
                                .arg(m_maxTagSize));
            m_pos += flv::kTagHeaderSize;
            m_state = State::TagData;
            break;
        }
        case State::TagData:
            // A body size of 0 passes at once and gives a tag with empty data.
            if (available() < qsizetype(m_currentSize))
                goto done;
            m_current.data = m_buffer.mid(m_pos, m_currentSize);
            m_pos += m_currentSize;
            // Unknown tag types are skipped: newer writers add some.
            if (m_current.type == FlvTag::Audio || m_current.type == FlvTag::Video ||
                m_current.type == FlvTag::Script)
                m_tags.push_back(std::move(m_current));
            // Each tag is followed by a previous-size field, so the cycle goes on there and not at
            // the next header.
            m_state = State::PreviousSize;
            break;
        case State::Failed:
            return false;
        }
    }
done:
    // Drop consumed bytes now and then rather than on every tag.
    if (m_pos > 65536 || m_pos == m_buffer.size()) {
        // The unread rest moves to the front, so m_pos must go back to 0 with it; pendingBytes()
        // stays the same.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    return true;
}

// Hands tags out in stream order, and nullopt when no complete one is waiting.
std::optional<FlvTag> FlvReader::takeTag() {
    if (m_tags.empty())
        return std::nullopt;
    FlvTag tag = std::move(m_tags.front());
    m_tags.pop_front();
    return tag;
}

} // namespace platform::rtmp
