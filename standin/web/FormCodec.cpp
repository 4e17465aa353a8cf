#include "FormCodec.h"

namespace standin::web {

namespace {

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QByteArray encodeFormValue(const QString& value) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c)) {
            out += c;
        } else if (c == ' ') {
            out += '+';
        } else {
            const auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

QByteArray encodeForm(const FormPairs& pairs) {
    QByteArray out;
    for (const auto& [name, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += encodeFormValue(name);
        out += '=';
        out += encodeFormValue(value);
    }
    return out;
}

QString decodeFormValue(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text.at(i + 1)) >= 0 &&
                   hexDigit(text.at(i + 2)) >= 0) {
            bytes += static_cast<char>(hexDigit(text.at(i + 1)) * 16 + hexDigit(text.at(i + 2)));
            i += 2;
        } else {
            bytes += c;
        }
    }
    return QString::fromUtf8(bytes);
}

FormPairs decodeForm(const QByteArray& text) {
    FormPairs pairs;
    for (const QByteArray& part : text.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({decodeFormValue(part), QString()});
        else
            pairs.append({decodeFormValue(part.left(eq)), decodeFormValue(part.mid(eq + 1))});
    }
    return pairs;
}

std::optional<QString> formValue(const FormPairs& pairs, const QString& name) {
    for (auto it = pairs.crbegin(); it != pairs.crend(); ++it) {
        if (it->first == name)
            return it->second;
    }
    return std::nullopt;
}

quint32 parseFormInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    }
    quint32 value = 0; // unsigned arithmetic wraps modulo 2^32 as wanted
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const int d = c < 128 ? hexDigit(static_cast<char>(c)) : -1;
        if (d < 0 || d >= base)
            break;
        value = value * static_cast<quint32>(base) + static_cast<quint32>(d);
    }
    return negative ? 0u - value : value;
}

} // namespace standin::web
