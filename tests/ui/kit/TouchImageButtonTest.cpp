/*
 * Checks the press, disabled and focus behaviour of an image button declared in QML. The fixture
 * loads one scene for each test, with the button on top of a rectangle that counts its own clicks,
 * and looks the button up by accessible name. The tests send mouse events to the window, then
 * compare the button's state and capture flag with the signals counted by spies.
 */
#include "KitFixture.h"

#include <QSignalSpy>

using namespace kittest;

namespace {

class TouchButtonTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        load(QString(R"(
            Rectangle {
                objectName: "beneath"
                anchors.fill: parent
                color: Theme.windowColor
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
                TouchImageButton {
                    objectName: "button"
                    x: 40; y: 40; width: 44; height: 44
                    icon: "%1"
                    Accessible.name: "Switch camera"
                }
            })")
                 .arg(iconFile("switch_camera", QColor("#1f3a5f"))));
        button = accessible("Switch camera");
        ASSERT_NE(button, nullptr);
    }

    QQuickItem* button = nullptr;
};

} // namespace

TEST_F(TouchButtonTest, PressReleasedElsewhereGivesNoClick) {
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QSignalSpy down(button, SIGNAL(buttonDown()));
    // One point on the button, which spans 40 to 84 both ways, and one well clear of it.
    const QPoint on = centreOf(button);
    const QPoint off(300, 400);

    QTest::mousePress(window, Qt::LeftButton, {}, on);
    EXPECT_EQ(button->state(), "down");
    EXPECT_TRUE(button->property("captured").toBool());
    EXPECT_EQ(down.count(), 1);
    testsupport::runFor(150); // the glow's fade-in
    grab("kit_touch_button_down.png");
    QTest::mouseMove(window, off);
    EXPECT_EQ(button->state(), "down") << "captured until the release, wherever it is";
    QTest::mouseRelease(window, Qt::LeftButton, {}, off);
    EXPECT_EQ(button->state(), "up");
    EXPECT_EQ(clicked.count(), 0);
    // The release happens away from the button, but the button had captured the press, so the
    // rectangle gets no click from it.
    EXPECT_EQ(item("beneath")->property("clicks").toInt(), 0);

    QTest::mouseClick(window, Qt::LeftButton, {}, on);
    EXPECT_EQ(down.count(), 2) << "each press notifies once";
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(TouchButtonTest, DisabledButtonHearsNothing) {
    QSignalSpy clicked(button, SIGNAL(clicked()));
    QSignalSpy down(button, SIGNAL(buttonDown()));
    button->setEnabled(false);
    EXPECT_EQ(button->state(), "disabled");
    QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(button));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(down.count(), 0);
    grab("kit_touch_button_disabled.png");
}

TEST_F(TouchButtonTest, LosingFocusEndsTheCapture) {
    // Focus is given first so that moving it to the rectangle is a real loss; the capture then
    // ends with the mouse button still down.
    button->forceActiveFocus();
    QTest::mousePress(window, Qt::LeftButton, {}, centreOf(button));
    ASSERT_TRUE(button->property("captured").toBool());
    item("beneath")->forceActiveFocus();
    EXPECT_FALSE(button->property("captured").toBool());
    EXPECT_EQ(button->state(), "up");
    QTest::mouseRelease(window, Qt::LeftButton, {}, centreOf(button));
}
