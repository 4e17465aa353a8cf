/*
 * Checks how a site's hero colours become the colours of the application. The styles controller
 * takes background and text colour from a hero, or its defaults, derives a chrome colour and two
 * gradient colours, and writes them to the style sheet and the main controller. Most tests call
 * setChromeStyles directly; the last one changes the selected site and its hero and expects the
 * styles to follow by themselves.
 */
#include "app/StylesController.h"
#include "app/Hero.h"
#include "app/MainController.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

class StylesTest : public ::testing::Test {
protected:
    // Styles must be declared before colours are set, because undeclared ones are skipped.
    StylesTest() { StyleSheet::declareAppStyles(sheet); }
    ~StylesTest() override {
        // The styles controller was built on the main controller instance, so it has to go before
        // that instance is released.
        styles.reset();
        MainController::release();
    }
    void make() { styles = std::make_unique<StylesController>(MainController::instance(), sheet); }
    static std::shared_ptr<Hero> hero(const char* reply) {
        return std::shared_ptr<Hero>(Hero::fromReply(reply));
    }
    // Dereferences the result, so it is meant for styles that the sheet has declared.
    quint32 sheetValue(const QString& selector, const QString& style) {
        return *sheet.style(selector, style);
    }

    StyleSheet sheet;
    std::unique_ptr<StylesController> styles;
};

} // namespace

// In these rows the gradient top is each channel moved 15 percent towards 255, and chrome is 85
// percent of it, fractions dropped. For 0x11, which is 17, that gives 52 (0x34) and 14 (0x0E). The
// backgrounds 0 and 0x10FFFF, both below 0x111111, get the lighter top colour as chrome instead.
TEST_F(StylesTest, ColourTriplesFromTheBackground) {
    make();
    struct Case {
        const char* reply; // empty: no hero
        quint32 chrome, top, bottom;
    } cases[] = {
        {"", 0x667A93, 0x8DA0BA, 0x7990AE},
        {"backgroundColor=0&textColor=0xFFFFFF", 0x262626, 0x262626, 0x000000},
        {"backgroundColor=0x111111&textColor=0", 0x0E0E0E, 0x343434, 0x111111},
        {"backgroundColor=0x10FFFF&textColor=0", 0x33FFFF, 0x33FFFF, 0x10FFFF},
        {"backgroundColor=0xFFFFFF&textColor=0", 0xD8D8D8, 0xFFFFFF, 0xFFFFFF},
    };
    MainController& c = MainController::instance();
    for (const Case& k : cases) {
        // An empty reply stands for a site without a hero: the null pointer selects the default
        // colours.
        auto h = *k.reply ? hero(k.reply) : nullptr;
        styles->setChromeStyles(h.get());
        EXPECT_EQ(styles->heroChromeColor(), k.chrome) << k.reply;
        EXPECT_EQ(c.gradientTop(), k.top) << k.reply;
        EXPECT_EQ(c.gradientBottom(), k.bottom) << k.reply;
        EXPECT_EQ(sheetValue(StyleSheet::BUTTON, StyleSheet::CHROME_COLOR), k.chrome);
        EXPECT_EQ(sheetValue(StyleSheet::SCREEN, StyleSheet::BACKGROUND_COLOR), k.bottom);
    }
}

TEST_F(StylesTest, HeroWithoutReadableColoursKeepsTheReadableDefaults) {
    make();
    // The second reply holds "#7990AE" and "#000000", which are not readable as numbers and come
    // back as 0. Taken as they are, they would give black text on black.
    for (const char* reply : {"siteName=x", "backgroundColor=%237990AE&textColor=%23000000"}) {
        styles->setChromeStyles(hero(reply).get());
        EXPECT_EQ(styles->heroBackgroundColor(), StylesController::DEFAULT_BACKGROUND) << reply;
        EXPECT_EQ(styles->heroTextColor(), StylesController::DEFAULT_TEXT) << reply;
        EXPECT_EQ(sheetValue(StyleSheet::LABEL, StyleSheet::COLOR), 0xFFFFFFu);
    }
    // One readable colour is taken, the other keeps its default.
    styles->setChromeStyles(hero("backgroundColor=0x203040").get());
    EXPECT_EQ(styles->heroBackgroundColor(), 0x203040u);
    EXPECT_EQ(styles->heroTextColor(), 0xFFFFFFu);
}

TEST_F(StylesTest, UndeclaredSelectorsAreSkipped) {
    StyleSheet partial;
    partial.declare(StyleSheet::LABEL, StyleSheet::COLOR, 0x123456);
    // This sheet declares nothing but the label's text colour, so that is the one value that may
    // change; setting colours must not add declarations.
    StylesController only(MainController::instance(), partial);
    only.setChromeStyles(hero("backgroundColor=0x203040&textColor=0xABCDEF").get());
    EXPECT_EQ(*partial.style(StyleSheet::LABEL, StyleSheet::COLOR), 0xABCDEFu);
    EXPECT_FALSE(partial.isDeclared(StyleSheet::BUTTON, StyleSheet::CHROME_COLOR));
    EXPECT_FALSE(partial.isDeclared(StyleSheet::LABEL, StyleSheet::BACKGROUND_COLOR));
}

TEST_F(StylesTest, FollowsTheSelectedSiteAndItsHero) {
    // Made before a site is selected, so every later change has to arrive by notification.
    make();
    MainController& c = MainController::instance();
    auto site = std::make_shared<Site>();
    c.setSelectedSite(site);
    EXPECT_EQ(styles->heroBackgroundColor(), StylesController::DEFAULT_BACKGROUND);
    // A hero can arrive after its site was selected, so the selected site itself is followed too.
    site->setHero(hero("backgroundColor=0x203040&textColor=0xABCDEF"));
    EXPECT_EQ(styles->heroBackgroundColor(), 0x203040u);
    EXPECT_EQ(styles->heroTextColor(), 0xABCDEFu);
    c.setSelectedSite(std::make_shared<Site>()); // the site list selects a site without a hero
    EXPECT_EQ(styles->heroBackgroundColor(), StylesController::DEFAULT_BACKGROUND);
    site->setHero(hero("backgroundColor=0x102030")); // no longer followed
    EXPECT_EQ(styles->heroBackgroundColor(), StylesController::DEFAULT_BACKGROUND);
}
