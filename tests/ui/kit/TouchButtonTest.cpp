/*
 * Runs the same press, disable and focus checks on each kind of touch button, then checks that a
 * theme colour reaches the painted button. A kind is a piece of QML pasted over a click-counting
 * rectangle, and the fixture finds the button by accessible name before each test. The counter
 * reveals clicks that slip through, while signal spies count what the button itself reports. The
 * theme test loads its own scene and reads a pixel from the grabbed window.
 */
#include "KitFixture.h"

#include "foundation/theme/Theme.h"

#include <QSignalSpy>

using namespace kittest;

namespace {

// The kit's two touch buttons share one behaviour: each case is one kind, found by its
// accessible name (the text button's comes from its text).
struct ButtonKind {
    const char* name;
    const char* declaration; // %1: an icon file
    const char* accessibleName;
};

const ButtonKind kKinds[] = {
    {"image", R"(TouchImageButton { objectName: "button"; x: 40; y: 40; width: 44; height: 44
                                     icon: "%1"; Accessible.name: "Switch camera" })",
     "Switch camera"},
    {"text", R"(TouchTextButton { objectName: "button"; x: 40; y: 40; text: "Enter Room" })", "Enter Room"},
    {"flat", R"(TouchTextButton { objectName: "button"; x: 40; y: 40; text: "Back"; flat: true })", "Back"},
};

class TouchButtonTest : public KitTest, public ::testing::WithParamInterface<ButtonKind> {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The inner arg puts the icon path into the button's declaration; the outer one then puts
        // that declaration into the scene.
        load(QString(R"(
            Rectangle {
                objectName: "beneath"
                anchors.fill: parent
                color: Theme.windowColor
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
                %1
            })")
                 .arg(QString::fromUtf8(GetParam().declaration)
                          .arg(iconFile("switch_camera", QColor("#1f3a5f")))));
        button = accessible(QString::fromUtf8(GetParam().accessibleName));
        ASSERT_NE(button, nullptr);
    }

    // The kind's name is part of the file name, as in kit_touch_button_flat_down.png, so the kinds
    // do not overwrite each other's pictures.
    QString shot(const char* what) const {
        return QStringLiteral("kit_touch_button_%1_%2.png").arg(GetParam().name, what);
    }

    QQuickItem* button = nullptr;
};

} // namespace

TEST_P(TouchButtonTest, PressReleasedElsewhereGivesNoClick) {
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QSignalSpy down(button, SIGNAL(buttonDown()));
    const QPoint on = centreOf(button);
    const QPoint off(300, 400);

    QTest::mousePress(window, Qt::LeftButton, {}, on);
    EXPECT_EQ(button->state(), "down");
    EXPECT_TRUE(button->property("captured").toBool());
    EXPECT_EQ(down.count(), 1);
    testsupport::runFor(150); // the glow's fade-in
    grab(shot("down"));
    QTest::mouseMove(window, off);
    EXPECT_EQ(button->state(), "down") << "captured until the release, wherever it is";
    QTest::mouseRelease(window, Qt::LeftButton, {}, off);
    EXPECT_EQ(button->state(), "up");
    // buttonDown has fired but clicked has not: a click needs the release on the button as well.
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(item("beneath")->property("clicks").toInt(), 0);

    QTest::mouseClick(window, Qt::LeftButton, {}, on);
    EXPECT_EQ(down.count(), 2) << "each press notifies once";
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(item("beneath")->property("clicks").toInt(), 0) << "the skin lets nothing through";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_P(TouchButtonTest, DisabledButtonHearsNothing) {
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QSignalSpy down(button, SIGNAL(buttonDown()));
    button->setEnabled(false);
    EXPECT_EQ(button->state(), "disabled");
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(down.count(), 0);
    grab(shot("disabled"));
}

TEST_P(TouchButtonTest, LosingFocusEndsTheCapture) {
    // The button needs the focus first, or there would be none to lose when the rectangle takes
    // it.
    button->forceActiveFocus();
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(button));
    ASSERT_TRUE(button->property("captured").toBool());
    item("beneath")->forceActiveFocus();
    EXPECT_FALSE(button->property("captured").toBool());
    EXPECT_EQ(button->state(), "up");
    // Pairs the press above, so no mouse button stays down when the test ends.
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(button));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TouchButtonTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Hero theming recolours the labelled button through the theme, at once.
TEST_F(KitTest, TextButtonTakesTheThemesColours) {
    load(R"(TouchTextButton { objectName: "button"; x: 40; y: 40; width: 160; text: "Lounge" })");
    // The engine's own Theme instance is fetched, since that is the one the loaded QML binds to; a
    // separate Theme object would change nothing on screen.
    auto* theme =
        engine->singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    QQuickItem* button = accessible("Lounge");
    ASSERT_NE(button, nullptr);
    // Inside the fill, left of the centred label.
    const QPoint probe = button->mapToScene(QPointF(6, button->height() / 2)).toPoint();
    // Two colours in turn, so the second has to replace one already painted.
    for (const QColor colour : {QColor("#8b1e3f"), QColor("#1e8b5a")}) {
        theme->setProperty("buttonColor", colour);
        testsupport::runFor(30);
        // The probe serves as a pixel position in the grabbed image, so one scene unit must equal
        // one image pixel. The point has to be plain fill, because the comparison is exact.
        EXPECT_EQ(window->grabWindow().pixelColor(probe), colour) << colour.name().toStdString();
    }
    grab("kit_touch_text_button.png");
}
