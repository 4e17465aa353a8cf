#include "platform/amf/ByteReader.h"

#include "platform/amf/DecodeError.h"

#include <QtEndian>
#include <cstring>

namespace platform::amf {

ByteReader::ByteReader(QByteArray data, qsizetype position) : m_data(std::move(data)), m_pos(position) {
    if (m_pos < 0 || m_pos > m_data.size())
        m_pos = m_data.size();
}

void ByteReader::seek(qsizetype position) {
    if (position < 0 || position > m_data.size())
        fail(QStringLiteral("seek to %1 outside the %2-byte buffer").arg(position).arg(m_data.size()));
    m_pos = position;
}

void ByteReader::require(qsizetype n, const char* what) const {
    if (n < 0 || n > remaining())
        fail(QStringLiteral("%1 needs %2 bytes but only %3 are left")
                 .arg(QLatin1String(what))
                 .arg(n)
                 .arg(remaining()));
}

void ByteReader::fail(const QString& what) const {
    throw DecodeError(what, m_pos);
}

void ByteReader::failAt(qsizetype offset, const QString& what) const {
    throw DecodeError(what, offset);
}

quint8 ByteReader::peekU8(const char* what) const {
    require(1, what);
    return *cur();
}

quint8 ByteReader::readU8(const char* what) {
    require(1, what);
    const quint8 v = *cur();
    ++m_pos;
    return v;
}

quint16 ByteReader::readU16(const char* what) {
    require(2, what);
    const quint16 v = qFromBigEndian<quint16>(cur());
    m_pos += 2;
    return v;
}

qint16 ByteReader::readS16(const char* what) {
    return qint16(readU16(what));
}

quint32 ByteReader::readU32(const char* what) {
    require(4, what);
    const quint32 v = qFromBigEndian<quint32>(cur());
    m_pos += 4;
    return v;
}

qint32 ByteReader::readS32(const char* what) {
    return qint32(readU32(what));
}

double ByteReader::readDouble(const char* what) {
    require(8, what);
    const quint64 bits = qFromBigEndian<quint64>(cur());
    m_pos += 8;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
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
