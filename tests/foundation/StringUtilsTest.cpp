/*
 * Checks the text helpers of two classes that share a name but live in different namespaces. They
 * differ in the accepted length of a room address, so those tests run the same inputs through
 * both, while the remaining rules are checked through one of them. The load address is shared by
 * the two classes and outlives a test, so the test that sets it clears it at the end.
 */
#include "foundation/util/StringUtils.h"
#include "foundation/utils/StringUtils.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

using Narrow = foundation::util::StringUtils; // 7 to 18 letters
using Wide = foundation::utils::StringUtils;  // 5 to 30 letters

namespace {

// Repeats the alphabet to reach the length, so letters(28) ends in "zab". The result holds
// lower-case letters alone, which leaves the length as the one thing that can make it invalid.
QString letters(int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'a' + i % 26));
    return s;
}

} // namespace

TEST(StringUtils, RoomAddressBoundsDifferBetweenTheTwoClasses) {
    struct Case {
        QString text;
        bool wide, narrow;
    };
    // The lengths sit on both sides of each limit. The texts with a digit, a capital, a blank or
    // an accented letter have 8 or 9 characters, which suits both classes, so they fail for the
    // character alone.
    const Case cases[] = {
        {letters(4), false, false},
        {letters(5), true, false},
        {letters(7), true, true},
        {letters(18), true, true},
        {letters(19), true, false},
        {letters(30), true, false},
        {letters(31), false, false},
        {"roomname7", false, false},
        {"Roomname", false, false},
        {"room name", false, false},
        {QStringLiteral("ro\u00e9mname"), false, false},
        {"", false, false},
        {QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Wide::isValidFbAppSuffix(c.text), c.wide);
        EXPECT_EQ(Narrow::isValidFbAppSuffix(c.text), c.narrow);
    }
}

TEST(StringUtils, SuggestionsKeepTheLettersAndCutByClass) {
    struct Case {
        QString name;
        QString wide, narrow;
    };
    // Longer than either limit, so both classes have to cut it, to 30 and to 18.
    const QString forty = letters(26) + letters(14);
    // Capitals become small letters and whatever is not a letter is dropped before the cut. A name
    // without letters gives an empty suggestion, which is itself no valid address.
    const Case cases[] = {
        // Eleven letters among capitals, blanks, punctuation and digits.
        {" Ab1c,De Fg.HIJ k 9 ", "abcdefghijk", "abcdefghijk"},
        {"  My Great-Room 2024, Inc! ", "mygreatroominc", "mygreatroominc"},
        {" Tea & Talk 42 ", "teatalk", "teatalk"},
        {forty, forty.left(30), forty.left(18)},
        {letters(25), letters(25), letters(18)},
        {letters(19), letters(19), letters(18)},
        {"12 34 !!", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(Wide::suggestFbAppSuffix(c.name), c.wide);
        EXPECT_EQ(Narrow::suggestFbAppSuffix(c.name), c.narrow);
    }
}

TEST(StringUtils, IsValidString) {
    EXPECT_FALSE(Narrow::isValidString(QString()));
    EXPECT_FALSE(Narrow::isValidString(""));
    // Blanks, tabs and line breaks do not count as content.
    EXPECT_FALSE(Narrow::isValidString(" \t\n "));
    EXPECT_TRUE(Narrow::isValidString("  a  "));
}

TEST(StringUtils, IsValidURL) {
    // The scheme must be http or https in small letters, and a slash must follow a host that is
    // not empty. Blanks around the address are ignored.
    const std::pair<QString, bool> cases[] = {
        {"http://example.com/", true},
        {"https://example.com/path?q=1", true},
        {"  http://example.com/  ", true},
        {"http://example.com", false},
        {"HTTP://example.com/", false},
        {"ftp://example.com/", false},
        {"http:///", false},
        {"", false},
        {QString(), false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Wide::isValidURL(text), valid);
    }
}

TEST(StringUtils, IsValidEmailAddress) {
    // Case and surrounding blanks do not matter, but doubled dots do. An ending of one or five
    // letters fails, while the longer "museum" and "travel" are accepted.
    const std::pair<QString, bool> cases[] = {
        {"jane.doe@example.com", true},
        {"Jane.Doe@Example.COM", true},
        {" o'brien+rooms@mail.example.museum ", true},
        {"a_b%c-d@host.travel", true},
        {"jane..doe@example.com", false},
        {"jane@example..com", false},
        {"jane@example", false},
        {"jane@example.c", false},
        {"jane@example.abcde", false},
        {"jane doe@example.com", false},
        {"@example.com", false},
        {"   ", false},
        {QString(), false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Narrow::isValidEmailAddress(text), valid);
    }
}

TEST(StringUtils, EncodeEscapesOnlyTheFirstOfEachExtraCharacter) {
    // The first "(" and the first ")" are escaped, and the second pair stays as it is.
    EXPECT_EQ(Wide::encodeURL("f(a)(b)"), "f%28a%29(b)");
    EXPECT_EQ(Wide::encodeURL("it's ~ok~! *yes*"), "it%27s%20%7Eok~%21%20%2Ayes*");
    // The accented letter is escaped as its two UTF-8 bytes, C3 and A9.
    EXPECT_EQ(Wide::encodeURL(QStringLiteral("a b&c=d/\u00e9")), "a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_EQ(Wide::encodeURL("-_."), "-_.");
}

TEST(StringUtils, DecodeRestoresTheExtraCharacters) {
    EXPECT_EQ(Wide::decodeURL("a%20b%26c%3Dd%2F%C3%A9"), QStringLiteral("a b&c=d/\u00e9"));
    // Undoes the encoding above: the escaped pair is restored and the plain pair passes through.
    EXPECT_EQ(Wide::decodeURL("f%28a%29(b)"), "f(a)(b)");
    // A doubly escaped parenthesis: the first %2528 decodes to %28, which then becomes "(".
    EXPECT_EQ(Wide::decodeURL("%2528%2528"), "(%28");
    // Broken escapes stay as written.
    EXPECT_EQ(Wide::decodeURL("100%"), "100%");
}

TEST(StringUtils, AddHTTPProtocol) {
    // The prefix is added only where no scheme is present; another scheme such as mailto is left
    // alone, and so is an empty text.
    const std::pair<QString, QString> cases[] = {
        {"example.com/room", "http://example.com/room"},
        {"http://example.com", "http://example.com"},
        {"https://example.com", "https://example.com"},
        {"mailto://someone", "mailto://someone"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Narrow::addHTTPProtocol(text), expected);
    // A null text stays null and does not turn into an empty one, which a plain comparison would
    // not tell apart.
    EXPECT_TRUE(Narrow::addHTTPProtocol(QString()).isNull());
}

TEST(StringUtils, FullyQualifiedURLCutsAtTheApplicationFolder) {
    Wide::setLoadAddress("http://host.example/app/bin-release/Halvex.swf");
    EXPECT_EQ(Wide::getFullyQualifiedURL("/images/logo.png"), "http://host.example/app/images/logo.png");
    // One load address for both classes.
    EXPECT_EQ(Narrow::getFullyQualifiedURL("/x"), "http://host.example/app/x");

    Wide::setLoadAddress("file:///opt/halvex/halvex");
    try {
        Wide::getFullyQualifiedURL("/x");
        // Reached when nothing was thrown; without it the test would then pass unnoticed.
        ADD_FAILURE() << "no error raised";
    } catch (const platform::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), "Invalid host URL");
    }
    // The address is static, so it is cleared to keep it from reaching later tests.
    Wide::setLoadAddress(QString());
}
