/*
 * Feeds small texts to parseProperties and compares the whole resulting hash, so a surplus key
 * fails a case just as a missing one does. The first test holds the accepted syntax as a table,
 * and the second shows that one bad escape empties the result and names the line.
 */
#include "platform/resources/PropertiesParser.h"

#include <gtest/gtest.h>

using platform::parseProperties;

namespace {

struct Case {
    // Printed when a check fails, to tell which row of the table broke.
    const char* what;
    QString text;
    QHash<QString, QString> expected;
};

TEST(PropertiesParser, ReadsTheFormat) {
    // C++ unescapes these literals before the parser sees them. "a=x\\\\\nb=y" arrives as a=x, two
    // backslashes, a line break and b=y; the pair becomes one backslash and b starts a new entry.
    const Case cases[] = {
        {"key=value and key:value", "a=1\nb:2\n", {{"a", "1"}, {"b", "2"}}},
        {"blank separator", "a 1\nb\t2", {{"a", "1"}, {"b", "2"}}},
        {"blanks around the separator belong to neither side", "  a  =  one two  ", {{"a", "one two  "}}},
        {"only the first separator splits", "url=http://h:80/a=b", {{"url", "http://h:80/a=b"}}},
        {"comments and blank lines", "# c\n! c\n\n   \n  # indented\na=1", {{"a", "1"}}},
        {"a comment ending in a backslash does not continue", "# c \\\na=1", {{"a", "1"}}},
        {"continuation drops the next line's leading blanks",
         "a=one \\\n    two \\\n\tthree",
         {{"a", "one two three"}}},
        {"an even run of backslashes does not continue", "a=x\\\\\nb=y", {{"a", "x\\"}, {"b", "y"}}},
        {"escapes", "a=1\\t2\\n3\\r4\\f5", {{"a", "1\t2\n3\r4\f5"}}},
        {"unicode escapes, a surrogate pair too",
         "a=caf\\u00e9 \\uD83D\\uDE00",
         {{"a", QString::fromUtf8("café 😀")}}},
        {"escaped separators inside a key", "a\\=b\\:c\\ d=v", {{"a=b:c d", "v"}}},
        {"other escaped characters stand for themselves", "a=\\#\\!\\q", {{"a", "#!q"}}},
        {"empty value and key without value", "a=\nb", {{"a", ""}, {"b", ""}}},
        {"later duplicate wins", "a=1\na=2", {{"a", "2"}}},
        {"CRLF and CR line ends", "a=1\r\nb=2\rc=3", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"byte order mark", QString(QChar(0xFEFF)) + "a=1", {{"a", "1"}}},
        {"continuation on the last line", "a=1\\", {{"a", "1"}}},
        {"placeholders kept as text", "msg=Hello {0}, {1}!", {{"msg", "Hello {0}, {1}!"}}},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so the check below proves that a successful parse clears the string.
        QString error = "unset";
        EXPECT_EQ(parseProperties(c.text, &error), c.expected) << c.what;
        EXPECT_TRUE(error.isEmpty()) << c.what;
    }
}

TEST(PropertiesParser, RefusesAMalformedUnicodeEscapeWhole) {
    for (const QString& text : {QStringLiteral("a=1\nb=\\u12G4"), QStringLiteral("a=1\nb=\\u12")}) {
        QString error;
        EXPECT_TRUE(parseProperties(text, &error).isEmpty()) << text.toStdString();
        EXPECT_TRUE(error.contains("line 2")) << error.toStdString();
    }
}

} // namespace
