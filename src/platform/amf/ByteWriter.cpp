/*
 * Converts each number to big-endian in a small stack buffer and appends it whole, so the result
 * is the same on any host.
 */
#include "platform/amf/ByteWriter.h"

#include "platform/core/Error.h"

#include <QtEndian>
#include <cstring>

namespace platform::amf {

void ByteWriter::writeU16(quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    m_data.append(b, 2);
}

void ByteWriter::writeU32(quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    m_data.append(b, 4);
}

void ByteWriter::writeDouble(double v) {
    quint64 bits;
    // Copies the bit pattern of the double, so NaN payloads and negative zero are kept.
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    m_data.append(b, 8);
}

void ByteWriter::writeStr16(const QString& s) {
    writeStr16Utf8(s.toUtf8());
}

void ByteWriter::writeStr16Utf8(const QByteArray& utf8) {
    // Tested before anything is appended, so a refused string adds no bytes.
    if (utf8.size() > 0xFFFF)
        throw ArgumentError(
            QStringLiteral("String of %1 bytes does not fit a 16-bit length").arg(utf8.size()));
    writeU16(quint16(utf8.size()));
    m_data.append(utf8);
}

} // namespace platform::amf
