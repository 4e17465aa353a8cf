/*
 * Turns readable hex text, with quoted ASCII runs, into bytes and prints bytes back as spaced
 * upper-case hex, so expected and actual data can be compared as text.
 */
#pragma once

#include <QByteArray>
#include <QString>

// "0A 0B 01" -> bytes; quoted text inside is taken as ASCII ("06 0B 'hello'").
inline QByteArray hex(const char* text) {
    QByteArray out;
    QByteArray digits;
    for (const char* p = text; *p; ++p) {
        if (*p == '\'') {
            for (++p; *p && *p != '\''; ++p)
                out.append(*p);
            if (!*p)
                break;
            // p rests on the closing quote here, and the loop's own increment steps past it.
            continue;
        }
        if (*p == ' ')
            continue;
        digits.append(*p);
        if (digits.size() == 2) {
            out.append(char(digits.toInt(nullptr, 16)));
            digits.clear();
        }
    }
    return out;
}

inline QString spaced(const QByteArray& b) {
    return QString::fromLatin1(b.toHex(' ')).toUpper();
}
