/*
 * Records tags through one QFile: open() either starts the file from a fresh header or places it
 * after the last indexed tag, and write() adds the shift that open() worked out to each timestamp.
 * A failed open() leaves the file closed, so write() returns false until another open() succeeds.
 */
#include "FlvWriter.h"

#include "FlvFile.h"

namespace platform::rtmp {

bool FlvWriter::open(const QString& path, Mode mode) {
    close();
    m_error.clear();
    m_offset = 0;
    m_file.setFileName(path);
    if (mode == Mode::Append && QFile::exists(path)) {
        FlvFile existing;
        if (existing.open(path)) {
            // Cut a truncated last tag so the appended ones stay readable.
            qint64 end = flv::kFileHeaderSize + flv::kPreviousSizeSize;
            if (!existing.index().empty()) {
                // A last tag at offset 1000 with 50 bytes of data ends at 1000 + 11 + 50 + 4 =
                // 1065; a duration of 5000 makes a new tag stamped 0 come out at 5001.
                const auto& last = existing.index().back();
                end = last.offset + flv::kTagHeaderSize + last.size + flv::kPreviousSizeSize;
                m_offset = existing.duration() + 1;
            }
            existing.close();
            // ReadWrite keeps the old tags, where WriteOnly alone would empty the file.
            if (!m_file.open(QIODevice::ReadWrite) || !m_file.resize(end) || !m_file.seek(end)) {
                m_error = m_file.errorString();
                m_file.close();
                return false;
            }
            return true;
        }
    }
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = m_file.errorString();
        return false;
    }
    if (m_file.write(flv::encodeFileHeader(true, true)) < 0) {
        m_error = m_file.errorString();
        m_file.close();
        return false;
    }
    return true;
}

bool FlvWriter::write(const FlvTag& tag) {
    if (!m_file.isOpen())
        return false;
    FlvTag shifted = tag;
    shifted.timestamp += m_offset;
    if (m_file.write(flv::encodeTag(shifted)) < 0) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void FlvWriter::close() {
    if (m_file.isOpen())
        m_file.close();
}

} // namespace platform::rtmp
