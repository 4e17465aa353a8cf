/*
 * Checks the codec for URL-encoded forms at three levels: single values in both directions, whole
 * forms split into ordered pairs, and integers read from a value's text. Decoding never rejects
 * its input; it keeps what it can and goes on with the next pair.
 */
#include "standin/web/FormCodec.h"

#include <gtest/gtest.h>

using namespace standin::web;

TEST(FormCodec, EncodesBlanksAsPlusAndPlusAsEscape) {
    const struct {
        QString value;
        QByteArray wire;
    } cases[] = {
        {QStringLiteral("Az09-_.~"), "Az09-_.~"},
        {QStringLiteral("seeds + cuttings"), "seeds+%2B+cuttings"},
        {QStringLiteral("a&b=c%d"), "a%26b%3Dc%25d"},
        {QStringLiteral("http://h:1/p?q"), "http%3A%2F%2Fh%3A1%2Fp%3Fq"},
        {QStringLiteral("caf\u00e9 \U0001F600"), "caf%C3%A9+%F0%9F%98%80"},
        {QString(), ""},
    };
    // Each row is checked both ways, so encoding followed by decoding must give back the same
    // text.
    for (const auto& c : cases) {
        EXPECT_EQ(encodeFormValue(c.value), c.wire) << c.value.toStdString();
        EXPECT_EQ(decodeFormValue(c.wire), c.value) << c.wire.toStdString();
    }
}

TEST(FormCodec, DecodesHostileFormsWithoutLosingTheRest) {
    // The empty part between the two ampersands yields no pair, which leaves seven. In utf, E2
    // opens a multi-byte character but 28 is a plain "(", hence the replacement character.
    const FormPairs pairs = decodeForm("a=1&&noEquals&=orphan&bad=%ZZ%4&cut=%&utf=%E2%28%A1&b=x+y%2Bz");
    ASSERT_EQ(pairs.size(), 7);
    EXPECT_EQ(pairs[0], (QPair<QString, QString>{"a", "1"}));
    EXPECT_EQ(pairs[1], (QPair<QString, QString>{"noEquals", ""}));
    EXPECT_EQ(pairs[2], (QPair<QString, QString>{"", "orphan"}));
    EXPECT_EQ(pairs[3].second, QStringLiteral("%ZZ%4")); // broken escapes stay as written
    EXPECT_EQ(pairs[4].second, QStringLiteral("%"));
    EXPECT_TRUE(pairs[5].second.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(pairs[6].second, QStringLiteral("x y+z"));
}

TEST(FormCodec, LastValueOfARepeatedNameWins) {
    const FormPairs pairs = decodeForm("k=1&k=2");
    EXPECT_EQ(formValue(pairs, "k"), QStringLiteral("2"));
    EXPECT_FALSE(formValue(pairs, "missing").has_value());
}

TEST(FormCodec, ReadsIntegersAsTheClientsWriteThem) {
    const struct {
        const char* text;
        quint32 value;
    } cases[] = {
        {"16777215", 0xFFFFFF},
        {"0x7990AE", 0x7990AE},
        {"0X7990ae", 0x7990AE},
        {"  -1", 0xFFFFFFFF},
        {"+5", 5},
        {"#7990AE", 0},
        {"", 0},
        {"12abc", 12},
        {"010", 10},
        {"4294967297", 1},
        {"0x", 0},
        {"0xFFz", 0xFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFormInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}
