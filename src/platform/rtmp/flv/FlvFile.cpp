/*
 * Indexes an FLV file by walking its tag headers, then serves tags from that index. open() fills
 * m_index and picks out the metadata and codec configurations on the way; seek() places m_cursor
 * on an entry, and next() loads that entry's body with readAt() and advances. Scanning and reading
 * share the position of m_file, so each seeks before it reads. A failed open() leaves the object
 * closed with only the error text set.
 */
#include "platform/rtmp/flv/FlvFile.h"

#include "platform/rtmp/protocol/Bytes.h"

#include <algorithm>

namespace platform::rtmp {

using bytes::u24;
using bytes::u32;

bool FlvFile::fail(const QString& message) {
    // close() does not touch m_error, so the message survives it.
    m_error = message;
    close();
    return false;
}

void FlvFile::close() {
    m_file.close();
    m_index.clear();
    m_cursor = 0;
    m_duration = 0;
    m_hasAudio = m_hasVideo = false;
    m_metadata.reset();
    m_videoConfig.reset();
    m_audioConfig.reset();
}

bool FlvFile::open(const QString& path) {
    close();
    m_error.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot open %1: %2").arg(path, m_file.errorString()));
    const QByteArray header = m_file.read(flv::kFileHeaderSize);
    if (header.size() < flv::kFileHeaderSize || !header.startsWith("FLV"))
        return fail(QStringLiteral("%1 is not an FLV file").arg(path));
    const quint32 headerSize = u32(header.constData() + 5);
    if (headerSize < quint32(flv::kFileHeaderSize))
        return fail(QStringLiteral("Bad FLV header size in %1").arg(path));

    const qint64 fileSize = m_file.size();
    // The first tag follows the header and one previous-size field. With a 9-byte header it starts
    // at 9 + 4 = 13.
    qint64 pos = qint64(headerSize) + flv::kPreviousSizeSize;
    bool sawFrame = false;
    while (pos + flv::kTagHeaderSize <= fileSize) {
        // Needed in each round, because peeking into a body or readAt() has moved the file
        // position.
        if (!m_file.seek(pos))
            break;
        const QByteArray h = m_file.read(flv::kTagHeaderSize);
        if (h.size() < flv::kTagHeaderSize)
            break;
        Entry e;
        e.offset = pos;
        e.type = quint8(h[0]) & 0x1F;
        e.size = u24(h.constData() + 1);
        // The low 24 bits come first and the high 8 bits in a separate byte: 00 00 10 followed by
        // 01 gives 0x01000010.
        e.timestamp = u24(h.constData() + 4) | (quint32(quint8(h[7])) << 24);
        if (pos + flv::kTagHeaderSize + e.size > fileSize)
            break; // truncated last tag
        // Advanced before the checks below, so a skipped tag type cannot stall the loop. A tag at
        // 13 with 100 body bytes puts the next one at 13 + 11 + 100 + 4 = 128.
        pos += flv::kTagHeaderSize + e.size + flv::kPreviousSizeSize;
        if (quint8(h[0]) & 0x20)
            return fail(QStringLiteral("Encrypted FLV tags are not supported"));
        if (e.type != FlvTag::Audio && e.type != FlvTag::Video && e.type != FlvTag::Script)
            continue;
        if (qsizetype(m_index.size()) >= kMaxTags)
            return fail(QStringLiteral("%1 has more than %2 tags").arg(path).arg(kMaxTags));

        if (e.type == FlvTag::Video) {
            m_hasVideo = true;
            if (e.size > 0) {
                const QByteArray first = m_file.read(qMin<quint32>(e.size, 2));
                // The high four bits are the frame type (1 is a key frame), the low four the codec
                // (7 is AVC), and a second byte of 0 marks a sequence header. So 0x17 0x01 is a
                // seek point, while 0x17 0x00 is a configuration and not one.
                const bool key = (quint8(first[0]) >> 4) == 1;
                const bool config = (quint8(first[0]) & 0x0F) == 7 && first.size() > 1 && first[1] == 0;
                e.seekPoint = key && !config;
                if (config && !m_videoConfig && !sawFrame)
                    m_videoConfig = readAt(e);
                if (!config)
                    sawFrame = true;
            }
        } else if (e.type == FlvTag::Audio) {
            m_hasAudio = true;
            if (e.size > 1) {
                const QByteArray first = m_file.read(2);
                // Sound format 10 is AAC, and packet type 0 is its sequence header.
                const bool config = (quint8(first[0]) >> 4) == 10 && first[1] == 0;
                if (config && !m_audioConfig && !sawFrame)
                    m_audioConfig = readAt(e);
            }
        } else if (!m_metadata && e.size < 1 << 20) {
            // Only script bodies below 1 MiB get here, which bounds what is loaded during the
            // scan.
            auto tag = readAt(e);
            if (tag && tag->data.contains("onMetaData"))
                m_metadata = std::move(tag);
        }
        // The maximum, so a tag with an earlier time than its predecessors does not shorten the
        // duration.
        m_duration = std::max(m_duration, e.timestamp);
        m_index.push_back(e);
    }
    // Audio-only files seek on any audio frame.
    if (!m_hasVideo)
        for (Entry& e : m_index)
            e.seekPoint = e.type == FlvTag::Audio;
    return true;
}

std::optional<FlvTag> FlvFile::readAt(const Entry& e) {
    if (!m_file.seek(e.offset + flv::kTagHeaderSize))
        return std::nullopt;
    FlvTag tag;
    tag.type = e.type;
    tag.timestamp = e.timestamp;
    tag.data = m_file.read(e.size);
    // A short read counts as a failure, so a partial body is not handed out.
    if (quint32(tag.data.size()) != e.size)
        return std::nullopt;
    return tag;
}

// Scans forward, remembering the latest seek point. With seek points at 0, 2000 and 4000,
// seek(3000) stops at 4000 and returns 2000, and seek(2000) stops at 2000 itself.
quint32 FlvFile::seek(quint32 ms) {
    m_cursor = 0;
    size_t best = m_index.size();
    for (size_t i = 0; i < m_index.size(); ++i) {
        const Entry& e = m_index[i];
        if (!e.seekPoint)
            continue;
        // Leaves only if an earlier seek point was found; otherwise this first one is taken
        // although it lies after ms.
        if (e.timestamp > ms && best != m_index.size())
            break;
        best = i;
        if (e.timestamp >= ms)
            break;
    }
    // No seek point at all: playback starts at the first tag, and an empty index gives 0.
    if (best == m_index.size())
        return m_index.empty() ? 0 : m_index.front().timestamp;
    m_cursor = best;
    // Frames written just before the key frame with the same time (audio interleaved) belong to it.
    while (m_cursor > 0 && m_index[m_cursor - 1].timestamp == m_index[best].timestamp &&
           m_index[m_cursor - 1].type != FlvTag::Script)
        --m_cursor;
    return m_index[best].timestamp;
}

std::optional<FlvTag> FlvFile::next() {
    if (atEnd())
        return std::nullopt;
    // The cursor advances even if the read fails, so the following call tries the next tag.
    return readAt(m_index[m_cursor++]);
}

} // namespace platform::rtmp
