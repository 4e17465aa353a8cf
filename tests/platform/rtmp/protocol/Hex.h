#pragma once

#include <QByteArray>
#include <QString>

// "02 00 04" -> bytes, and back, for test vectors written as in the wire reference.
inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
inline QString toHex(const QByteArray& b) {
    return QString::fromLatin1(b.toHex(' ')).toUpper();
}
