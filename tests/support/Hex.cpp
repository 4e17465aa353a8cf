/*
 * Turns hex text into bytes in a single pass, and bytes back into spaced upper-case text. hex()
 * holds the first digit of a pair until its second arrives, copies quoted text whole, and hands
 * anything it can't read to fail(), which throws with the offset.
 */
#include "support/Hex.h"

#include <cctype>
#include <stdexcept>
#include <string>

namespace testsupport {

namespace {
// Gives -1 for a character that is no hex digit, as 0 is a valid value.
int digitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The argument at must point into text, since the offset is the difference of the two.
[[noreturn]] void fail(const char* text, const char* at, const char* why) {
    throw std::invalid_argument(std::string("hex vector \"") + text + "\" at offset " +
                                std::to_string(at - text) + ": " + why);
}
} // namespace

QByteArray hex(const char* text) {
    QByteArray out;
    int high = -1; // first digit of a pair, waiting for its second
    for (const char* p = text; *p; ++p) {
        if (*p == '\'') {
            if (high >= 0)
                fail(text, p, "text inside a byte");
            // Points just after the opening quote, so start - 1 names that quote in the error. The
            // scan stops on the closing quote, which the outer loop then steps over.
            const char* start = ++p;
            while (*p && *p != '\'')
                ++p;
            if (!*p)
                fail(text, start - 1, "unclosed quote");
            out.append(start, p - start);
            continue;
        }
        // The cast is needed because isspace is undefined for negative values, which a char above
        // 0x7F can be.
        if (std::isspace(static_cast<unsigned char>(*p)))
            continue;
        const int v = digitValue(*p);
        if (v < 0)
            fail(text, p, "not a hex digit");
        if (high < 0) {
            high = v;
        } else {
            // For "B7", high is 11 and v is 7: 11 << 4 | 7 = 183.
            out.append(char(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0)
        fail(text, text + std::char_traits<char>::length(text), "odd number of digits");
    return out;
}

QString toHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}

} // namespace testsupport
