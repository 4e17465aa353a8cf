#include "KitFixture.h"

using namespace kittest;

namespace {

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
    const QRectF inner = content->mapRectToItem(panel, QRectF(QPointF(0, 0), content->size()));
    EXPECT_DOUBLE_EQ(inner.top(), c.top);
    EXPECT_DOUBLE_EQ(panel->height() - inner.bottom(), c.bottom);
    EXPECT_DOUBLE_EQ(inner.left(), c.side);
    EXPECT_DOUBLE_EQ(panel->width() - inner.right(), c.side);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab(QString("kit_title_panel_%1.png").arg(c.name));
}

INSTANTIATE_TEST_SUITE_P(Panels, TitlePanelInsetTest, ::testing::ValuesIn(INSETS),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding the border once keeps it gone; action buttons join the title bar once, in order, after the
// title; the title is shown as plain text.
TEST_F(KitTest, TitlePanelBarAndBorder) {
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
    ASSERT_EQ(children.size(), 3);
    EXPECT_EQ(children[0], titleDisplay);
    EXPECT_EQ(children[1]->objectName(), "first");
    EXPECT_EQ(children[2]->objectName(), "second");
    EXPECT_EQ(titleDisplay->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(accessibleName(titleDisplay), "<b>Speakers</b> & guests");
    EXPECT_NE(accessible("Close panel"), nullptr);
    testsupport::runFor(50);
    grab("kit_title_panel_action_buttons.png");

    EXPECT_EQ(skin->property("borderSize").toInt(), 1);
    panel->setProperty("borderVisible", false);
    panel->setProperty("borderVisible", true);
    EXPECT_EQ(skin->property("borderSize").toInt(), 0);
}
