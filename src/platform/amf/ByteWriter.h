/*
 * Collects the output in one QByteArray, with the signed writes reduced to the unsigned ones of
 * the same width.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::amf {

// Appends big-endian fields to a growing buffer.
class ByteWriter {
public:
    const QByteArray& data() const { return m_data; }
    // Hands over the bytes and leaves an empty buffer, so the writer can go on with a new output.
    QByteArray take() { return std::exchange(m_data, QByteArray()); }
    qsizetype size() const { return m_data.size(); }
    void clear() { m_data.clear(); }
    void reserve(qsizetype n) { m_data.reserve(n); }

    void writeU8(quint8 v) { m_data.append(char(v)); }
    void writeU16(quint16 v);
    // The cast keeps the two's complement bits: -2 is written as 0xFFFE.
    void writeS16(qint16 v) { writeU16(quint16(v)); }
    void writeU32(quint32 v);
    void writeS32(qint32 v) { writeU32(quint32(v)); }
    void writeDouble(double v);
    void writeBytes(const QByteArray& b) { m_data.append(b); }
    void writeBytes(const char* p, qsizetype n) { m_data.append(p, n); }
    // U16 length + UTF-8; throws ArgumentError above 65535 bytes.
    void writeStr16(const QString& s);
    // For text already encoded; the limit counts its bytes.
    void writeStr16Utf8(const QByteArray& utf8);

private:
    QByteArray m_data;
};

} // namespace platform::amf
