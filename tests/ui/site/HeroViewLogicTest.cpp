/*
 * Checks how a hyperlink becomes an address and a window name: the whole address is lower-cased,
 * path included, and blank input gives two empty strings.
 */
#include "ui/site/HeroViewLogic.h"

#include <gtest/gtest.h>

using ui::site::HeroViewLogic;

namespace {

TEST(HyperlinkTarget, LowerCasedAndMailInTheSameWindow) {
    struct Case {
        QString url, address, window;
    };
    // The MAILTO row shows that the scheme is recognised whatever its case.
    const Case cases[] = {
        {"https://Example.org/Books/Index.HTML", "https://example.org/books/index.html", "_blank"},
        {"MAILTO:Hosts@Example.com", "mailto:hosts@example.com", "_self"},
        {"mailto:a@b.c", "mailto:a@b.c", "_self"},
        {"  ", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const HeroViewLogic::LinkTarget t = HeroViewLogic::linkTarget(c.url);
        EXPECT_EQ(t.address, c.address) << c.url.toStdString();
        EXPECT_EQ(t.windowName, c.window) << c.url.toStdString();
    }
}

} // namespace
