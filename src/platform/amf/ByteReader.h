#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>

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

    // The fixed-size reads are inline: a decoder calls them once or more per value.
    quint8 peekU8(const char* what) const {
        require(1, what);
        return *cur();
    }
    quint8 readU8(const char* what) {
        require(1, what);
        const quint8 v = *cur();
        ++m_pos;
        return v;
    }
    quint16 readU16(const char* what) {
        require(2, what);
        const quint16 v = qFromBigEndian<quint16>(cur());
        m_pos += 2;
        return v;
    }
    qint16 readS16(const char* what) { return qint16(readU16(what)); }
    quint32 readU32(const char* what) {
        require(4, what);
        const quint32 v = qFromBigEndian<quint32>(cur());
        m_pos += 4;
        return v;
    }
    qint32 readS32(const char* what) { return qint32(readU32(what)); }
    double readDouble(const char* what) {
        require(8, what);
        const quint64 bits = qFromBigEndian<quint64>(cur());
        m_pos += 8;
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QByteArray readBytes(qsizetype n, const char* what);
    QString readUtf8(qsizetype n, const char* what);
    QString readStr16(const char* what); // U16 length + UTF-8
    QString readStr32(const char* what); // U32 length + UTF-8
    void skip(qsizetype n, const char* what);
    // True when the next n bytes are plain ASCII spelling `text`, so that reading them as UTF-8
    // would give `text` again: a decoder that expects a name can share the one it has.
    bool nextIsAscii(qsizetype n, QStringView text) const {
        if (n != text.size() || n > remaining())
            return false;
        const uchar* p = cur();
        const char16_t* t = text.utf16();
        for (qsizetype i = 0; i < n; ++i)
            if (p[i] >= 0x80 || p[i] != t[i])
                return false;
        return true;
    }

    // Throws unless n more bytes are there.
    void require(qsizetype n, const char* what) const {
        if (n < 0 || n > remaining()) [[unlikely]]
            failShort(n, what);
    }
    [[noreturn]] void fail(const QString& what) const;
    [[noreturn]] void failAt(qsizetype offset, const QString& what) const;

private:
    [[noreturn]] void failShort(qsizetype n, const char* what) const;
    const uchar* cur() const { return reinterpret_cast<const uchar*>(m_data.constData()) + m_pos; }

    QByteArray m_data;
    qsizetype m_pos = 0;
};

} // namespace platform::amf
