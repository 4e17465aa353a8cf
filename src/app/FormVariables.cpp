/*
 * Turns URL-encoded text into name/value pairs and back, and reads integers out of such values.
 * Decoding splits the raw bytes at "&" and "=" before any escape is undone, so an escaped
 * separator stays part of its name or value. A failure in one part discards the pairs read so far
 * and returns nothing, with a message if the caller passed a place for it.
 */
#include "app/FormVariables.h"

#include <QStringDecoder>
#include <QUrl>

namespace app {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Collects raw bytes first and converts them as a whole, since one character may span several
// escapes: "%C3%A9" becomes two bytes, then the single letter "é".
std::optional<QString> decodePart(const QByteArray& part, QString* error) {
    QByteArray bytes;
    bytes.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part.at(i);
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%') {
            // An escape cut off by the end of the part counts as a bad digit, so "%4" fails like
            // "%zz" and nothing is read past the end.
            const int hi = i + 1 < part.size() ? hexValue(part.at(i + 1)) : -1;
            const int lo = i + 2 < part.size() ? hexValue(part.at(i + 2)) : -1;
            if (hi < 0 || lo < 0) {
                if (error)
                    *error =
                        QStringLiteral("broken escape in \"%1\"").arg(QString::fromLatin1(part.left(64)));
                return std::nullopt;
            }
            bytes.append(char(hi * 16 + lo));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        if (error)
            *error = QStringLiteral("text that is not UTF-8");
        return std::nullopt;
    }
    return text;
}

} // namespace

std::optional<FormPairs> FormVariables::decode(const QByteArray& text, QString* error) {
    FormPairs pairs;
    const QList<QByteArray> parts = text.split('&');
    for (const QByteArray& part : parts) {
        if (part.isEmpty())
            continue;
        if (pairs.size() >= MAX_PAIRS) {
            if (error)
                *error = QStringLiteral("more than %1 variables").arg(MAX_PAIRS);
            return std::nullopt;
        }
        const qsizetype eq = part.indexOf('=');
        // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c", and "a="
        // is a pair with an empty value.
        if (eq <= 0) {
            if (error)
                *error = eq < 0 ? QStringLiteral("a part without \"=\"")
                                : QStringLiteral("a value without a name");
            return std::nullopt;
        }
        auto name = decodePart(part.left(eq), error);
        if (!name)
            return std::nullopt;
        auto value = decodePart(part.mid(eq + 1), error);
        if (!value)
            return std::nullopt;
        pairs.append({*name, *value});
    }
    return pairs;
}

QByteArray FormVariables::encode(const FormPairs& pairs) {
    QByteArray out;
    for (const auto& [name, value] : pairs) {
        if (!out.isEmpty())
            out.append('&');
        out.append(QUrl::toPercentEncoding(name));
        out.append('=');
        out.append(QUrl::toPercentEncoding(value));
    }
    return out;
}

std::optional<QString> FormVariables::value(const FormPairs& pairs, const QString& name) {
    for (const auto& [n, v] : pairs)
        if (n == name)
            return v;
    return std::nullopt;
}

quint32 FormVariables::parseInteger(const QString& text, bool* ok) {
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
    quint32 value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The range check must come before the narrowing to char: U+0131 would otherwise shrink to
        // 0x31 and pass for the digit "1".
        const int d = c.unicode() < 128 ? hexValue(char(c.unicode())) : -1;
        if (d < 0 || d >= base)
            break;
        value = value * quint32(base) + quint32(d); // wraps modulo 2^32 by design
        digits = true;
    }
    if (ok)
        *ok = digits;
    // Negation wraps too: "-1" gives 4294967295, which a cast to qint32 turns back into -1.
    return negative ? quint32(0) - value : value;
}

} // namespace app
