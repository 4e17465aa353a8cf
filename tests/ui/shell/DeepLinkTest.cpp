/*
 * Checks how a start argument is read as a link into a room: which arguments count as links, how
 * the names are decoded, and when a link has enough to open a room. Parsing and opening are
 * separate steps, so a link may be valid and still not open anything.
 */
#include "ui/shell/DeepLink.h"

#include <gtest/gtest.h>

using ui::shell::DeepLink;

namespace {

const QString kHost = QStringLiteral("m.brevant.com");

TEST(DeepLink, ReadsTheThreeNames) {
    struct Case {
        QString argument;
        bool isLink;
        QString room, screenName;
        // An absent role is nullopt, while a role that is present but unreadable is 0; the two
        // must stay apart.
        std::optional<int> role;
    };
    // Values are decoded after the query is split, so r%26d stays one value and becomes "r&d".
    // Both + and %20 give a space, order is free and unknown names are ignored.
    const Case cases[] = {
        {"brevant:?room=lounge&screenName=Ann%20Lee", true, "lounge", "Ann Lee", std::nullopt},
        {"brevant:?screenName=Bo+Ek&room=r%26d&role=1&extra=x", true, "r&d", "Bo Ek", 1},
        {"https://m.brevant.com/join?room=lounge&screenName=Ann", true, "lounge", "Ann", std::nullopt},
        {"brevant:?room=lounge&role=abc", true, "lounge", "", 0},
        {"brevant:?room=lounge&role=12x", true, "lounge", "", 12},
        {"brevant:?room=%E2%82%ACuro&screenName=%C3%85sa", true, "\u20ACuro", "\u00C5sa", std::nullopt},
        {"brevant:?room&screenName=", true, "", "", std::nullopt},
        {"https://example.org/?room=lounge&screenName=Ann", false, {}, {}, {}},
        {"m.brevant.com", false, {}, {}, {}},    // no "?"
        {"?brevant:?room=a", false, {}, {}, {}}, // "?" first
        {"", false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const std::optional<DeepLink> link = DeepLink::parse(c.argument, kHost);
        ASSERT_EQ(link.has_value(), c.isLink);
        if (!link)
            continue;
        EXPECT_EQ(link->room, c.room);
        EXPECT_EQ(link->screenName, c.screenName);
        EXPECT_EQ(link->role, c.role);
    }
}

TEST(DeepLink, OpensOnlyWithRoomAndScreenName) {
    // Dereferencing without a check relies on all three arguments being links.
    EXPECT_TRUE(DeepLink::parse("brevant:?room=a&screenName=b", kHost)->opens());
    EXPECT_FALSE(DeepLink::parse("brevant:?room=a", kHost)->opens());
    EXPECT_FALSE(DeepLink::parse("brevant:?screenName=b", kHost)->opens());
}

TEST(DeepLink, RoleReadsLeadingDigits) {
    EXPECT_EQ(DeepLink::readRole("3"), 3);
    EXPECT_EQ(DeepLink::readRole("-2"), -2);
    EXPECT_EQ(DeepLink::readRole(""), 0);
    EXPECT_EQ(DeepLink::readRole("x1"), 0);
    // Larger than 2147483647, so it falls back to 0 rather than being clamped or wrapped.
    EXPECT_EQ(DeepLink::readRole("99999999999"), 0); // beyond a 32-bit role
}

} // namespace
