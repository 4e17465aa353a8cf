/*
 * Holds the cursor's variable-length reads, its moves and its error exits. The reads and skip()
 * call require() before they touch the buffer, so m_pos still marks the start of the bytes that
 * were missing when the exception is built.
 */
#include "platform/amf/ByteReader.h"

#include "platform/amf/DecodeError.h"

#include <QtEndian>
#include <cstring>

namespace platform::amf {

// A start position outside the buffer becomes the end, which keeps remaining() from going
// negative.
ByteReader::ByteReader(QByteArray data, qsizetype position) : m_data(std::move(data)), m_pos(position) {
    if (m_pos < 0 || m_pos > m_data.size())
        m_pos = m_data.size();
}

void ByteReader::seek(qsizetype position) {
    // The position just past the last byte is allowed and means the end.
    if (position < 0 || position > m_data.size())
        fail(QStringLiteral("seek to %1 outside the %2-byte buffer").arg(position).arg(m_data.size()));
    m_pos = position;
}

void ByteReader::failShort(qsizetype n, const char* what) const {
    fail(QStringLiteral("%1 needs %2 bytes but only %3 are left")
             .arg(QLatin1String(what))
             .arg(n)
             .arg(remaining()));
}

void ByteReader::fail(const QString& what) const {
    throw DecodeError(what, m_pos);
}

// For a problem found after the cursor has already moved past it.
void ByteReader::failAt(qsizetype offset, const QString& what) const {
    throw DecodeError(what, offset);
}

QByteArray ByteReader::readBytes(qsizetype n, const char* what) {
    require(n, what);
    QByteArray out(m_data.constData() + m_pos, n);
    m_pos += n;
    return out;
}

QString ByteReader::readUtf8(qsizetype n, const char* what) {
    require(n, what);
    QString out = QString::fromUtf8(m_data.constData() + m_pos, n);
    m_pos += n;
    return out;
}

QString ByteReader::readStr16(const char* what) {
    // The length is consumed first, so text that is cut short is reported at its first byte.
    return readUtf8(readU16(what), what);
}

QString ByteReader::readStr32(const char* what) {
    const quint32 n = readU32(what);
    require(qsizetype(n), what);
    return readUtf8(qsizetype(n), what);
}

void ByteReader::skip(qsizetype n, const char* what) {
    require(n, what);
    m_pos += n;
}

} // namespace platform::amf
