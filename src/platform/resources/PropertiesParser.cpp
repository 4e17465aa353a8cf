/*
 * Reads key/value text with comments, continued lines and backslash escapes into a hash.
 * parseProperties() evens out line ends, skips blank and comment lines and joins continued ones;
 * splitEntry() then divides each joined line and resolves its escapes. Escapes must stay untouched
 * until then, because continues() counts raw backslashes.
 */
#include "PropertiesParser.h"

#include <QStringList>

namespace platform {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\f';
}

// Whether the line ends in an odd number of backslashes, i.e. continues on the next line.
bool continues(const QString& line) {
    int n = 0;
    for (qsizetype i = line.size() - 1; i >= 0 && line[i] == u'\\'; --i)
        ++n;
    // Pairs are escaped backslashes: two at the end are text and end the line, three are one such
    // pair plus a continuation mark.
    return n % 2 == 1;
}

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Splits a logical line into key and value and resolves escapes in both. False on a malformed \u.
bool splitEntry(const QString& line, QString& key, QString& value) {
    key.clear();
    value.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    QString* out = &key;
    bool inKey = true;
    while (i < n) {
        QChar c = line[i];
        // Only the first unescaped separator counts: "a == b" gives key "a" and value "= b".
        if (inKey && (c == u'=' || c == u':' || isBlank(c))) {
            // Blanks around one separator belong to neither side.
            while (i < n && isBlank(line[i]))
                ++i;
            if (i < n && (line[i] == u'=' || line[i] == u':'))
                ++i;
            while (i < n && isBlank(line[i]))
                ++i;
            inKey = false;
            out = &value;
            continue;
        }
        ++i;
        if (c != u'\\') {
            out->append(c);
            continue;
        }
        if (i >= n)
            break; // a lone trailing backslash (the last line of the text)
        // The escaped character is consumed here and never reaches the separator test, so "a\=b=c"
        // has the key "a=b".
        QChar e = line[i++];
        switch (e.unicode()) {
        case 't':
            out->append(u'\t');
            break;
        case 'n':
            out->append(u'\n');
            break;
        case 'r':
            out->append(u'\r');
            break;
        case 'f':
            out->append(u'\f');
            break;
        case 'u': {
            if (i + 4 > n)
                return false;
            int code = 0;
            for (int k = 0; k < 4; ++k) {
                int h = hexValue(line[i + k]);
                if (h < 0)
                    return false;
                code = code * 16 + h;
            }
            i += 4;
            // Appends one UTF-16 unit; a character beyond U+FFFF takes two escapes in a row.
            out->append(QChar(char16_t(code)));
            break;
        }
        default:
            out->append(e);
            break;
        }
    }
    return true;
}

} // namespace

QHash<QString, QString> parseProperties(const QString& text, QString* error) {
    QHash<QString, QString> result;
    QString normalized = text;
    // Pairs go first, otherwise "\r\n" would become two line ends and upset continuations and line
    // numbers.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // A byte order mark left in place would become part of the first key.
    if (normalized.startsWith(QChar(0xFEFF)))
        normalized.remove(0, 1);
    const QStringList lines = normalized.split(u'\n');

    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Remembered because joining advances i; errors name the line where the entry starts.
        const qsizetype firstLine = i + 1;
        QString line = lines[i];
        qsizetype start = 0;
        while (start < line.size() && isBlank(line[start]))
            ++start;
        if (start == line.size())
            continue;
        if (line[start] == u'#' || line[start] == u'!')
            continue; // comment lines never continue
        QString logical = line.mid(start);
        while (continues(logical) && i + 1 < lines.size()) {
            // Drops the mark and the next line's indentation: "a=b\" followed by "   c" becomes
            // "a=bc".
            logical.chop(1);
            const QString& next = lines[++i];
            qsizetype s = 0;
            while (s < next.size() && isBlank(next[s]))
                ++s;
            logical += next.mid(s);
        }
        if (continues(logical))
            logical.chop(1);
        QString key, value;
        if (!splitEntry(logical, key, value)) {
            if (error)
                *error = QStringLiteral("malformed \\uXXXX escape on line %1").arg(firstLine);
            // One bad escape discards the entries read so far as well.
            return {};
        }
        // A repeated key keeps its last value, and a line without a separator gets an empty one.
        result.insert(key, value);
    }
    if (error)
        error->clear();
    return result;
}

} // namespace platform
