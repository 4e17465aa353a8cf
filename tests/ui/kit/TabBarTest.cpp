/*
 * Checks that a tab bar shows one part of a column at a time. The shared scene pairs three labels
 * with three coloured rectangles and takes the starting index as its one placeholder; the test
 * reads which rectangle is visible before and after a click. The empty bar has a scene of its own.
 */
#include "KitFixture.h"

using namespace kittest;

namespace {

const char* THREE_TABS = R"(
    Column {
        anchors.fill: parent
        TabBar {
            id: bar
            objectName: "bar"
            width: parent.width
            initialViewIndex: %1
            items: [
                TabBarMap { label: "All Sites"; component: first },
                TabBarMap { label: "Search"; component: second },
                TabBarMap { label: "About"; component: third }
            ]
        }
        Rectangle { id: first; objectName: "first"; width: parent.width; height: 100; color: "#f3d9d9" }
        Rectangle { id: second; objectName: "second"; width: parent.width; height: 100; color: "#d9f3dc" }
        Rectangle { id: third; objectName: "third"; width: parent.width; height: 100; color: "#d9e2f3" }
    })";

} // namespace

TEST_F(KitTest, TabBarStartsAtItsInitialTabAndFollowsTheUser) {
    load(QString(THREE_TABS).arg(2));
    QQuickItem* first = item("first");
    QQuickItem* second = item("second");
    QQuickItem* third = item("third");
    ASSERT_TRUE(first && second && third);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(third->y(), item("bar")->height()) << "hidden parts leave the column";
    EXPECT_EQ(item("bar")->property("selectedIndex").toInt(), 2);
    EXPECT_TRUE(alerts.texts.isEmpty());
    grab("kit_tab_bar_third_tab.png");

    QQuickItem* allSites = accessible("All Sites");
    ASSERT_NE(allSites, nullptr);
    // Buttons are named by position: the first and the last have their own names, and the one
    // between them is the middle button.
    EXPECT_EQ(allSites->objectName(), "firstButton");
    EXPECT_EQ(accessible("Search")->objectName(), "middleButton");
    EXPECT_EQ(accessible("About")->objectName(), "lastButton");
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(allSites));
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(third->isVisible());
    // Visibility changes at once, but the column moves the rectangle later and its y is 0 until
    // then, so the position is waited for.
    EXPECT_TRUE(testsupport::waitFor([&] { return first->y() > 0; }, 500)); // laid out at the next frame
    EXPECT_EQ(first->y(), item("bar")->height());
    EXPECT_EQ(item("bar")->property("selectedIndex").toInt(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("kit_tab_bar_first_tab.png");
}

TEST_F(KitTest, EmptyTabBarSaysSoAndShowsNothing) {
    load(R"(
        TabBar { objectName: "bar"; width: parent.width }
    )");
    EXPECT_EQ(alerts.texts, QStringList{"Forgot to add buttons to me."});
    ASSERT_NE(item("bar"), nullptr);
    // With no items no button is created, so the lookup finds nothing.
    EXPECT_EQ(item("firstButton"), nullptr);
}
