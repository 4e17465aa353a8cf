/*
 * Checks hex() on valid and broken vectors, and toHex() both directly and as the readable form in
 * which the results are compared.
 */
#include "support/Hex.h"

#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::hex;
using testsupport::toHex;

TEST(Hex, ReadsPairsSpacesAndQuotedText) {
    struct Case {
        const char* text;
        QByteArray bytes;
    };
    // The explicit lengths matter for bytes that contain a zero, where QByteArray would otherwise
    // stop.
    const Case cases[] = {
        {"", {}},
        {"0a 0B ff", QByteArray("\x0a\x0b\xff", 3)},
        {"000102", QByteArray("\x00\x01\x02", 3)},
        {"0 2 0\n0", QByteArray("\x02\x00", 2)}, // spaces and line breaks anywhere between digits
        {"06 0B 'hello' 01", QByteArray("\x06\x0bhello\x01", 8)},
        {"''", {}},
        {"'a b'", QByteArray("a b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toHex(hex(c.text)), toHex(c.bytes)) << c.text;
}

TEST(Hex, RejectsWhatIsNotAVector) {
    // 0x01 fails at the x, 02,03 at the comma, and 0'a'1 because a quote opens between the two
    // digits of a byte.
    for (const char* bad : {"0", "0x01", "0g", "01 'open", "0'a'1", "02,03"})
        EXPECT_THROW(hex(bad), std::invalid_argument) << bad;
}

TEST(Hex, WritesSpacedUpperCase) {
    EXPECT_EQ(toHex(QByteArray("\x0a\xff\x00", 3)), QStringLiteral("0A FF 00"));
}
