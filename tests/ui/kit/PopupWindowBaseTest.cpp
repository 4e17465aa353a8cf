/*
 * Drives a popup and a bandwidth meter, both declared in QML, with simulated mouse events and
 * property writes, then reads the results back from the live items. The popup fixture loads one
 * scene in a 360 by 480 window, with a click-counting rectangle under an opened popup, and both
 * popup tests start from that state. The counter shows which clicks reach the scene below. The
 * meter test needs no popup and loads a small scene of its own.
 */
#include "KitFixture.h"

#include <QSignalSpy>

using namespace kittest;

namespace {

class PopupTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        load(R"(
            Rectangle {
                objectName: "beneath"
                anchors.fill: parent
                color: Theme.windowColor
                property int clicks: 0
                MouseArea { anchors.fill: parent; onClicked: parent.clicks++ }
                PopupWindowBase {
                    id: popup
                    objectName: "popup"
                    x: 40; y: 60; width: 200; height: 150
                    title: "Product video"
                    showBandwidthIndicator: true
                    bandwidthInBars: 4
                    loading: false
                    Rectangle { objectName: "content"; anchors.fill: parent; color: "#334155" }
                    Component.onCompleted: open()
                }
            })",
             360, 480);
        popup = window->findChild<QObject*>("popup");
        ASSERT_NE(popup, nullptr);
        testsupport::runFor(30);
        // The frame is found through its accessible name, so this also proves that the popup's
        // title reaches accessibility.
        frame = accessible("Product video");
        ASSERT_NE(frame, nullptr);
    }

    // Moves in ten steps instead of one jump, so the popup gets a stream of move events.
    // Multiplying by i before dividing by 10 makes the last step land on the target: from (100,
    // 100) to (150, 180) the first step is (105, 108) and the tenth is (150, 180).
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(window, from + (to - from) * i / 10, 5);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to, 5);
    }

    QPointF position() const { return {popup->property("x").toReal(), popup->property("y").toReal()}; }

    QObject* popup = nullptr;
    QQuickItem* frame = nullptr;
};

} // namespace

TEST_F(PopupTest, ContentMeterAndNonModal) {
    QQuickItem* content = item("content");
    ASSERT_NE(content, nullptr);
    auto* skin = popup->property("skin").value<QQuickItem*>();
    EXPECT_EQ(content->parentItem(), skin->property("contentGroup").value<QQuickItem*>());
    auto* meter = skin->property("bandwidthIndicator").value<QQuickItem*>();
    EXPECT_TRUE(meter->isVisible());
    EXPECT_EQ(meter->property("bandwidthInBars").toInt(), 4);
    EXPECT_FALSE(skin->property("busyIndicator").value<QQuickItem*>()->isVisible());
    grab("kit_popup_window.png");

    // The popup covers x 40 to 240 and y 60 to 210, so this point lies outside it: the click must
    // reach the rectangle below and must not close the popup.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(320, 440));
    EXPECT_EQ(item("beneath")->property("clicks").toInt(), 1) << "the window below stays usable";
    EXPECT_TRUE(popup->property("visible").toBool());

    popup->setProperty("showBandwidthIndicator", false);
    EXPECT_FALSE(meter->isVisible());
    popup->setProperty("loading", true);
    EXPECT_TRUE(skin->property("busyIndicator").value<QQuickItem*>()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(PopupTest, DraggedAnywhereButKeptInsideTheWindow) {
    drag(QPoint(100, 100), QPoint(150, 180));
    EXPECT_EQ(position(), QPointF(90, 140));
    EXPECT_EQ(item("beneath")->property("clicks").toInt(), 0);

    drag(QPoint(150, 200), QPoint(-300, -400)); // far off the top-left corner
    EXPECT_EQ(position(), QPointF(0, 0));
    drag(QPoint(100, 100), QPoint(900, 900)); // and off the bottom-right one
    EXPECT_EQ(position(), QPointF(360 - 200, 480 - 150));

    // A smaller window pulls it back in.
    window->resize(300, 300);
    // In a window of 300 by 300 the largest position that fits is 300 - 200 = 100 across and 300 -
    // 150 = 150 down.
    testsupport::runFor(30);
    EXPECT_EQ(position(), QPointF(100, 150));
    grab("kit_popup_window_kept_inside.png");
}

namespace {
struct MeterCase {
    int level;
    int lit;
};
} // namespace

TEST_F(KitTest, BandwidthMeterLightsItsLevel) {
    load(R"(
        BandwidthIndicator { objectName: "meter"; x: 20; y: 20 }
    )",
         80, 40);
    QQuickItem* meter = item("meter");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->width(), 25);
    EXPECT_EQ(meter->height(), 8);
    for (int i = 0; i < 5; ++i) {
        QQuickItem* bar = item(QString("bar%1").arg(i));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->x(), i * 5);
        EXPECT_EQ(bar->height(), (i + 1) * 2);
        // The last bar is 10 high in a meter 8 high, so its y is -2 and it rises above the meter's
        // own box.
        EXPECT_EQ(bar->y() + bar->height(), 8) << "rises from the bottom edge";
    }
    // The levels fall as well as rise on the same meter, so bars lit by an earlier level must go
    // out again; 7 exceeds the five bars and lights 5.
    const MeterCase levels[] = {{5, 5}, {0, 0}, {2, 2}, {7, 5}, {1, 1}};
    for (const MeterCase& c : levels) {
        meter->setProperty("bandwidthInBars", c.level);
        int lit = 0;
        for (int i = 0; i < 5; ++i)
            lit += item(QString("bar%1").arg(i))->property("color").value<QColor>() == QColor(0, 255, 0);
        EXPECT_EQ(lit, c.lit) << "level " << c.level;
    }
    meter->setProperty("bandwidthInBars", 3);
    grab("kit_bandwidth_meter.png");
}
