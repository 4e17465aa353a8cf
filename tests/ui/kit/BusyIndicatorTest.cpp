/*
 * Fixes the spinner's size, the timing of its ticks and what it draws. The size and interval rules
 * are called as static functions, while the other tests load the spinner into a QML window and
 * move the test clock by hand, so each angle follows from an exact number of milliseconds. Drawing
 * does not follow that clock, which is why the pixel test also runs the event loop before it looks
 * at the window.
 */
#include "KitFixture.h"

#include "ui/kit/BusyIndicator.h"

using namespace kittest;
using ui::kit::BusyIndicator;

TEST(BusyIndicatorSizeTest, DiameterAndInterval) {
    // The diameter never drops below 20 here, as 10 x 10 shows, and a greater height does not
    // enlarge it: 27 x 40 gives 26.
    struct {
        double width, height;
        int diameter;
    } const sizes[] = {{27, 40, 26}, {10, 10, 20}, {26, 26, 26}, {25, 30, 24}, {26.5, 40, 25}, {52, 52, 52}};
    for (const auto& s : sizes)
        EXPECT_EQ(BusyIndicator::diameterFor(s.width, s.height), s.diameter) << s.width << " x " << s.height;

    // Zero and negative styles fall back to 50 ms. Faster ones are held at the limit and come out
    // as whole milliseconds, so both 10 and 16.6 give 17.
    struct {
        double style;
        int interval;
    } const intervals[] = {{0, 50}, {-5, 50}, {50, 50}, {10, 17}, {16.6, 17}, {100, 100}};
    for (const auto& i : intervals)
        EXPECT_EQ(BusyIndicator::intervalFor(i.style), i.interval) << i.style;
}

namespace {

class SpinnerTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // The holder gives the tests an ancestor to hide while the spinner's own settings stay as
        // they are.
        load(R"(
            Item {
                objectName: "holder"
                anchors.fill: parent
                BusyIndicator {
                    objectName: "spinner"
                    anchors.centerIn: parent
                    symbolColor: Theme.spinnerColor
                    applicationDpi: Theme.applicationDpi
                }
            })",
             120, 120);
        spinner = qobject_cast<BusyIndicator*>(item("spinner"));
        ASSERT_NE(spinner, nullptr);
    }

    // Belongs to the QML scene, so the fixture does not delete it.
    BusyIndicator* spinner = nullptr;
};

} // namespace

TEST_F(SpinnerTest, TurnsThirtyDegreesPerTickAndStopsWhenHidden) {
    EXPECT_EQ(spinner->width(), 26) << "the measured size at DPI 160";
    EXPECT_EQ(spinner->diameter(), 26);
    EXPECT_DOUBLE_EQ(spinner->opacity(), 0.6);
    ASSERT_TRUE(spinner->isRotating());
    EXPECT_EQ(spinner->currentRotation(), 0);
    grab("kit_busy_indicator_0.png");
    clock.advance(49);
    EXPECT_EQ(spinner->currentRotation(), 0);
    clock.advance(1);
    EXPECT_EQ(spinner->currentRotation(), 30);
    clock.advance(100);
    EXPECT_EQ(spinner->currentRotation(), 90);
    grab("kit_busy_indicator_90.png");
    // Nine ticks add 270 degrees to the 90 reached so far, and the angle wraps to 0 instead of
    // growing to 360.
    clock.advance(450); // one whole turn is 12 ticks
    EXPECT_EQ(spinner->currentRotation(), 0);
    clock.advance(100);
    EXPECT_EQ(spinner->currentRotation(), 60);

    // Hiding an ancestor stops the timer; showing it again goes on from where it stopped.
    item("holder")->setVisible(false);
    EXPECT_FALSE(spinner->isRotating());
    EXPECT_EQ(clock.activeTimers(), 0);
    clock.advance(1000);
    EXPECT_EQ(spinner->currentRotation(), 60);
    item("holder")->setVisible(true);
    EXPECT_TRUE(spinner->isRotating());
    clock.advance(50);
    EXPECT_EQ(spinner->currentRotation(), 90);

    // Off the stage: no timer either.
    spinner->setParentItem(nullptr);
    // Losing its visual parent does not delete the item, so the pointer can still be asked.
    EXPECT_FALSE(spinner->isRotating());
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(SpinnerTest, IntervalStyleRestartsTheRotation) {
    // Half of a 50 ms tick has passed. If it counted towards the new interval, the first step
    // would come before the full 100 ms.
    clock.advance(25);
    spinner->setRotationInterval(100);
    clock.advance(99);
    EXPECT_EQ(spinner->currentRotation(), 0) << "restarted at the new interval";
    clock.advance(1);
    EXPECT_EQ(spinner->currentRotation(), 30);
    spinner->setRotationInterval(5); // faster than 16.6 ms is not allowed
    // The 5 was raised to 17 ms, so 16 ms bring no step and the next one does.
    clock.advance(16);
    EXPECT_EQ(spinner->currentRotation(), 30);
    clock.advance(1);
    EXPECT_EQ(spinner->currentRotation(), 60);
}

// The brightest spoke (offset 270) moves on by a tick's 30 degrees: at rotation 0 it points up.
TEST_F(SpinnerTest, BrightestSpokeFollowsTheRotation) {
    // With black spokes, the most opaque one gives the lowest grey value.
    spinner->setSymbolColor(Qt::black);
    auto darkestAt = [&](double degrees) {
        const QImage image = window->grabWindow();
        const QPointF centre = spinner->mapToScene(QPointF(13, 13));
        const double radians = degrees * BusyIndicator::RADIANS_PER_DEGREE;
        // The y axis points down, so 270 degrees probes 9 pixels above the centre, and 300 about
        // 4.5 to the right and 7.8 up.
        const QPoint probe = (centre + QPointF(9 * std::cos(radians), 9 * std::sin(radians))).toPoint();
        int darkest = 255; // the spoke is 2.4 pixels thick: take the darkest pixel around the probe
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                darkest = std::min(darkest, qGray(image.pixel(probe + QPoint(dx, dy))));
        return darkest;
    };
    testsupport::runFor(30);
    const int upBefore = darkestAt(270);
    const int rightBefore = darkestAt(300);
    EXPECT_LT(upBefore, rightBefore) << "the spoke at 270 is the darkest";
    clock.advance(50);
    // The tick changes the angle at once, but the window needs a moment to repaint before the next
    // grab.
    testsupport::runFor(30);
    EXPECT_LT(darkestAt(300), darkestAt(270));
}
