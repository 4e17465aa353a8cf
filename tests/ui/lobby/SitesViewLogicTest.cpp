/*
 * Runs two static text helpers of SitesViewLogic on fixed inputs. A table of site descriptions
 * goes through siteDescription, one test for each row, while aboutName is called directly on three
 * short names.
 */
#include "ui/lobby/SitesViewLogic.h"

#include <gtest/gtest.h>

using ui::lobby::SitesViewLogic;

namespace {

// The name field ends up in the test's name, so GoogleTest needs it unique and made of letters,
// digits or underscores.
struct DescriptionCase {
    const char* name;
    QString description;
    QString message;
};

class SiteDescription : public ::testing::TestWithParam<DescriptionCase> {};

// 45 characters: the limit itself.
const QString k45 = QString(45, QLatin1Char('a'));

INSTANTIATE_TEST_SUITE_P(
    Rows, SiteDescription,
    ::testing::Values(DescriptionCase{"none", QString(), QString()},
                      DescriptionCase{"placeholder", SitesViewLogic::PLACEHOLDER_DESCRIPTION,
                                      QStringLiteral("")},
                      DescriptionCase{"exactly45", k45, k45},
                      // 46 with one line break: the break becomes a blank and "..." follows the whole text.
                      DescriptionCase{"long46WithBreak", QString(20, 'b') + "\n" + QString(25, 'c'),
                                      QString(20, 'b') + " " + QString(25, 'c') + "..."},
                      // Only the first of each kind is replaced.
                      DescriptionCase{"twoLineFeeds", "one\ntwo\nthree", "one two\nthree"},
                      DescriptionCase{"crlfThenCr", "a\r\nb\rc  d  e", "a b c d  e"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SiteDescription, RowMessage) {
    const QString message = SitesViewLogic::siteDescription(GetParam().description);
    EXPECT_EQ(message, GetParam().message);
    // The comparison above takes a null and an empty QString as equal; this check tells "none"
    // (null) from "placeholder" (empty but not null).
    EXPECT_EQ(message.isNull(), GetParam().message.isNull()) << "no description shows no message";
}

TEST(AboutName, CutAtTheFirstHyphen) {
    EXPECT_EQ(SitesViewLogic::aboutName("Halvex-Mobile-Beta"), "Halvex");
    // Without a hyphen the whole name is kept; with the hyphen in front nothing is left.
    EXPECT_EQ(SitesViewLogic::aboutName("Halvex"), "Halvex");
    EXPECT_EQ(SitesViewLogic::aboutName("-x"), "");
}

} // namespace
