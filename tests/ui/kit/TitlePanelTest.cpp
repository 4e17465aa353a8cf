/*
 * Measures the insets a title panel puts around its content, then checks its title bar, its border
 * switch and a phone-sized scene of kit parts. The inset test runs once for each row of a table,
 * which fixes two switches and the expected distances; the row's name also labels the test and its
 * image. The title bar test reaches the panel's inner items through its skin property. The last
 * scene is checked through accessible names and the absence of warnings.
 */
#include "KitFixture.h"

using namespace kittest;

namespace {

// The two switches pasted into the QML, and the distances expected from the panel's edges to its
// content. Without rounded bottom corners the top drops from 35 to 30 and the bottom from 5 to 1;
// without the border just the side changes, from 1 to 0.
struct InsetCase {
    const char* name;
    bool roundBottomCorners;
    bool borderVisible;
    double top, bottom, side;
};

// At DPI 160: title area 29, border 1, the theme's corner radius 4.
const InsetCase INSETS[] = {
    {"round_bottom", true, true, 35, 5, 1},
    {"square_bottom", false, true, 30, 1, 1},
    {"no_border", true, false, 35, 5, 0},
};

class TitlePanelInsetTest : public KitTest, public ::testing::WithParamInterface<InsetCase> {};

} // namespace

TEST_P(TitlePanelInsetTest, ContentGroupInsets) {
    const InsetCase& c = GetParam();
    load(QString(R"(
        Item {
            x: 20; y: 20; width: 320; height: 200
            TitlePanel {
                objectName: "panel"
                title: "Members"
                roundBottomCorners: %1
                borderVisible: %2
                Rectangle { objectName: "content"; anchors.fill: parent; color: "#dbe7f5" }
            }
        })")
             .arg(c.roundBottomCorners ? "true" : "false")
             .arg(c.borderVisible ? "true" : "false"));
    QQuickItem* panel = item("panel");
    QQuickItem* content = item("content");
    ASSERT_TRUE(panel && content);
    EXPECT_EQ(panel->width(), 320) << "the panel fills its parent";
    EXPECT_EQ(panel->height(), 200);
    // The content's own coordinates are relative to its parent, so its rectangle is mapped to the
    // panel before measuring. In the round_bottom case it runs from y 35 to 195 and from x 1 to
    // 319 in the 320 by 200 panel.
    const QRectF inner = content->mapRectToItem(panel, QRectF(QPointF(0, 0), content->size()));
    EXPECT_DOUBLE_EQ(inner.top(), c.top);
    EXPECT_DOUBLE_EQ(panel->height() - inner.bottom(), c.bottom);
    EXPECT_DOUBLE_EQ(inner.left(), c.side);
    EXPECT_DOUBLE_EQ(panel->width() - inner.right(), c.side);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab(QString("kit_title_panel_%1.png").arg(c.name));
}

// Google Test accepts just letters, digits and underscores in these names, and the table's names
// keep to that.
INSTANTIATE_TEST_SUITE_P(Panels, TitlePanelInsetTest, ::testing::ValuesIn(INSETS),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding the border once keeps it gone; action buttons join the title bar once, in order, after the
// title; the title is shown as plain text.
TEST_F(KitTest, TitlePanelBarAndBorder) {
    // Both icon paths go into a single arg call, which fills the two places in one pass; text in
    // the first path that looks like a placeholder is then left alone.
    load(QString(R"(
        TitlePanel {
            id: panel
            objectName: "panel"
            title: "<b>Speakers</b> & guests"
            actionButtons: [
                TouchImageButton { objectName: "first"; icon: "%1"; Accessible.name: "Settings" },
                TouchImageButton { objectName: "second"; icon: "%2"; Accessible.name: "Close panel" }
            ]
        })")
             .arg(iconFile("settings", QColor("#1f3a5f")), iconFile("close", QColor("#8b1e1e"))));
    QQuickItem* panel = item("panel");
    ASSERT_NE(panel, nullptr);
    auto* skin = panel->property("skin").value<QQuickItem*>();
    auto* titleBar = skin->property("titleBar").value<QQuickItem*>();
    auto* titleDisplay = skin->property("titleDisplay").value<QQuickItem*>();
    QList<QQuickItem*> children = titleBar->childItems();
    // Three children are the title and two buttons; a button added twice would raise the count.
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0], titleDisplay);
    EXPECT_EQ(children[1]->objectName(), "first");
    EXPECT_EQ(children[2]->objectName(), "second");
    // The title holds markup on purpose: shown as plain text its tags stay visible, and the
    // accessible name carries them unchanged.
    EXPECT_EQ(titleDisplay->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(accessibleName(titleDisplay), "<b>Speakers</b> & guests");
    EXPECT_NE(accessible("Close panel"), nullptr);
    testsupport::runFor(50);
    grab("kit_title_panel_action_buttons.png");

    EXPECT_EQ(skin->property("borderSize").toInt(), 1);
    // The flag ends as it began, true, so the 0 below can come just from its having been false in
    // between.
    panel->setProperty("borderVisible", false);
    panel->setProperty("borderVisible", true);
    EXPECT_EQ(skin->property("borderSize").toInt(), 0);
}

// The kit's pieces together on a phone-sized window, as a screen would put them.
TEST_F(KitTest, KitPiecesTogether) {
    // Chat takes the height the tab bar leaves, and index 0 makes it the visible part. Setting the
    // panel's width and height to undefined drops its own fill-the-parent size, so the anchors and
    // their margins decide. The list is disabled and the popup is loading, so the busy states
    // appear in the picture too.
    load(QString(R"(
        Column {
            anchors.fill: parent
            TabBar {
                width: parent.width
                initialViewIndex: 0
                items: [
                    TabBarMap { label: "Chat"; component: chat },
                    TabBarMap { label: "Members"; component: members },
                    TabBarMap { label: "Queue"; component: queue }
                ]
            }
            Item {
                id: chat
                width: parent.width; height: parent.height - Theme.tabBarHeight
                TitlePanel {
                    anchors.fill: parent; anchors.margins: Theme.screenSpacing
                    width: undefined; height: undefined
                    title: "Lounge"
                    actionButtons: [ TouchImageButton { icon: "%1"; Accessible.name: "Switch camera" } ]
                    Column {
                        anchors.fill: parent; anchors.margins: Theme.titlePanelPadding; spacing: Theme.screenSpacing
                        BorderContainerSkin {
                            width: parent.width; height: 70
                            Text { width: parent.width; wrapMode: Text.WordWrap; textFormat: Text.PlainText; color: Theme.bodyTextColor
                                   text: "Ann Lee is speaking. Ask to speak to join the queue." }
                        }
                        BusyListSkin {
                            width: parent.width; height: 150; enabled: false
                            model: ["Tonight's speakers", "How the queue works"]
                            delegate: Text { required property string modelData; text: modelData; textFormat: Text.PlainText; height: Theme.listRowHeight; verticalAlignment: Text.AlignVCenter; leftPadding: Theme.listRowPadding; color: Theme.listTextColor }
                        }
                        MobileTextInputSkin { width: parent.width; placeholderText: "Type a message" }
                    }
                }
            }
            Item { id: members }
            Item { id: queue }
        }
        PopupWindowBase {
            x: 60; y: 250; width: 240; height: 160
            title: "Product video"; showBandwidthIndicator: true; bandwidthInBars: 2; loading: true
            Component.onCompleted: open()
        })")
             .arg(iconFile("switch_camera", QColor("#1f3a5f"))),
         360, 640);
    EXPECT_NE(accessible("Switch camera"), nullptr);
    EXPECT_NE(accessible("Type a message"), nullptr);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("kit_pieces_phone.png");
}
