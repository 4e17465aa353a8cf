#pragma once

#include <QByteArray>
#include <QString>

namespace platform::amf {

// A bounds-checked big-endian cursor over one buffer. Every read that would pass the end throws a
// DecodeError naming the item and offset; nothing is read partially.
class ByteReader {
public:
    explicit ByteReader(QByteArray data = {}, qsizetype position = 0);

    const QByteArray& data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    void seek(qsizetype position);

    quint8 peekU8(const char* what) const;
    quint8 readU8(const char* what);
    quint16 readU16(const char* what);
    qint16 readS16(const char* what);
    quint32 readU32(const char* what);
    qint32 readS32(const char* what);
    double readDouble(const char* what);
    QByteArray readBytes(qsizetype n, const char* what);
    QString readUtf8(qsizetype n, const char* what);
    QString readStr16(const char* what); // U16 length + UTF-8
    QString readStr32(const char* what); // U32 length + UTF-8
    void skip(qsizetype n, const char* what);

    // Throws unless n more bytes are there.
    void require(qsizetype n, const char* what) const;
    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void failAt(qsizetype offset, const QString& what) const;

private:
    const uchar* cur() const { return reinterpret_cast<const uchar*>(m_data.constData()) + m_pos; }

    QByteArray m_data;
    qsizetype m_pos = 0;
};

} // namespace platform::amf
