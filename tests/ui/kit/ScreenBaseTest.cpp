/*
 * Checks how a screen reacts to the stage (turns, background and foreground, being hidden) and how
 * the kit's skins look while enabled or disabled. The screen tests use a fixture that resets the
 * shared Runtime and registers a recording controller before a screen is loaded; a test then turns
 * the Runtime and reads the screen, its signals and the recorded writes. The remaining tests load
 * skins straight from the base fixture and read geometry, visibility and spinner state through the
 * skin's properties.
 */
#include "KitFixture.h"

#include "platform/runtime/Runtime.h"
#include "ui/kit/BusyIndicator.h"
#include "ui/kit/IOrientationController.h"
#include "ui/kit/OrientingView.h"

#include <QSignalSpy>
#include <optional>

using namespace kittest;
using platform::Runtime;
using platform::StageOrientation;
using ui::kit::OrientingView;

namespace {

// The controller's orientation as the screens write it (std::nullopt: never written).
struct FakeController : ui::kit::IOrientationController {
    // Each write is appended, so a test can check how often the screens wrote and in which order,
    // not just the last value.
    void setOrientation(const QString& o) override { orientations << o; }
    QStringList orientations;
};

class ScreenTest : public KitTest {
protected:
    // The controller must be registered before a screen loads, because a screen writes its
    // orientation when it comes on stage. The Runtime starts fresh so that a turn made by an
    // earlier test does not carry over.
    void SetUp() override {
        KitTest::SetUp();
        Runtime::resetInstance();
        OrientingView::setController(&controller);
    }
    // The controller is a member of this fixture but is registered through a static call, so it is
    // taken out here, before the member is destroyed.
    void TearDown() override {
        KitTest::TearDown();
        OrientingView::setController(nullptr);
        Runtime::resetInstance();
    }

    // The extra text is pasted into the screen's own declaration, so its properties hold from
    // creation on, as with a fixed orientation or a disabled start.
    void loadScreen(const QString& extra = {}) {
        load(QString(R"(
            OrientingView {
                objectName: "screen"
                title: "Sites"
                anchors.fill: parent
                %1
                ViewSkin {
                    objectName: "skin"
                    anchors.fill: parent
                    Text { objectName: "content"; anchors.centerIn: parent; text: "Five sites"; Accessible.name: text }
                }
            })")
                 .arg(extra));
        screen = qobject_cast<OrientingView*>(item("screen"));
        ASSERT_NE(screen, nullptr);
    }

    FakeController controller;
    OrientingView* screen = nullptr;
};

} // namespace

TEST_F(ScreenTest, AddedUpsideDownIsPortraitWithNoControllerOrientation) {
    // Turned before loading and not again, so the screen has to read the orientation when it is
    // added.
    Runtime::instance().setOrientation(StageOrientation::UPSIDE_DOWN);
    loadScreen();
    EXPECT_TRUE(screen->isOnStage());
    EXPECT_EQ(screen->currentOrientation(), "portrait");
    // One empty entry means that the screen wrote exactly once and asked for no particular
    // orientation; the stage then allows any aspect ratio.
    EXPECT_EQ(controller.orientations, QStringList{QString()});
    EXPECT_EQ(Runtime::instance().aspectRatio(), "any");
}

TEST_F(ScreenTest, FollowsTheStageAndRelaysItsTurns) {
    loadScreen();
    QSignalSpy changing(screen, SIGNAL(changing()));
    QSignalSpy changed(screen, SIGNAL(changed(QString)));
    Runtime::instance().setOrientation(StageOrientation::ROTATED_LEFT);
    EXPECT_EQ(screen->currentOrientation(), "landscape");
    EXPECT_EQ(changing.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "landscape");

    // Back from the background: the controller hears "none" again and so does the screen.
    Runtime::instance().deactivate();
    // Coming back makes the screen write the empty orientation a second time and forget its own,
    // which stays empty until the next turn sets it.
    Runtime::instance().activate();
    EXPECT_EQ(controller.orientations, (QStringList{QString(), QString()}));
    EXPECT_EQ(screen->currentOrientation(), QString());
    Runtime::instance().setOrientation(StageOrientation::DEFAULT);
    EXPECT_EQ(screen->currentOrientation(), "portrait");

    // A covered screen is off the stage and listens to nothing.
    QSignalSpy deactivated(screen, SIGNAL(viewDeactivate()));
    screen->setVisible(false);
    EXPECT_FALSE(screen->isOnStage());
    EXPECT_EQ(deactivated.count(), 1);
    // The Runtime keeps no listener of either kind, so the turn that follows cannot reach the
    // screen and it keeps portrait.
    EXPECT_FALSE(Runtime::instance().hasEventListener("orientationChange"));
    EXPECT_FALSE(Runtime::instance().hasEventListener("activate"));
    Runtime::instance().setOrientation(StageOrientation::ROTATED_RIGHT);
    EXPECT_EQ(screen->currentOrientation(), "portrait");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ScreenTest, FixedOrientationLimitsTheStage) {
    loadScreen("defaultOrientation: \"landscape\"");
    EXPECT_EQ(Runtime::instance().aspectRatio(), "landscape");
    // In place of the empty entry of an unfixed screen, the controller gets the fixed orientation,
    // once.
    EXPECT_EQ(controller.orientations, QStringList{"landscape"});
    EXPECT_TRUE(screen->isButtonState(""));
    EXPECT_FALSE(screen->isButtonState("pressed"));
}

// A disabled screen shows the cover, with the spinner above the centred label and none of its
// content; enabling it shows the content over its background.
TEST_F(ScreenTest, DisabledScreenShowsTheLoadingCover) {
    loadScreen("enabled: false");
    QQuickItem* skin = item("skin");
    auto* spinner =
        qobject_cast<ui::kit::BusyIndicator*>(skin->property("busyIndicator").value<QQuickItem*>());
    auto* label = skin->property("loadingLabel").value<QQuickItem*>();
    ASSERT_TRUE(spinner && label);
    EXPECT_EQ(skin->state(), "disabled");
    EXPECT_FALSE(item("content")->isVisible());
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_TRUE(spinner->isRotating());
    EXPECT_EQ(accessibleName(label), "Loading...");
    EXPECT_DOUBLE_EQ(label->x(), (skin->width() - label->width()) / 2);
    EXPECT_DOUBLE_EQ(label->y(), (skin->height() - label->height()) / 2);
    EXPECT_DOUBLE_EQ(spinner->x(), (skin->width() - spinner->width()) / 2);
    // The label's top lies half a label height above the middle and the spinner's bottom a full
    // one, which leaves half a label height between them. With a skin 400 high, a spinner of 40
    // and a label of 20, the spinner spans 140 to 180 and the label 190 to 210.
    EXPECT_DOUBLE_EQ(spinner->y(), skin->height() / 2 - (spinner->height() + label->height()));
    grab("screen_view_skin_disabled.png");

    screen->setEnabled(true);
    EXPECT_EQ(skin->state(), "normal");
    EXPECT_TRUE(item("content")->isVisible());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(spinner->isRotating());
    // Hiding the spinner is not enough: its rotation must also give up its timer, or it would keep
    // running unseen.
    EXPECT_EQ(clock.activeTimers(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("screen_view_skin_normal.png");
}

TEST_F(KitTest, TextInputCentresItsPrompt) {
    load(R"(
        Column {
            x: 20; y: 20; spacing: 10
            MobileTextInputSkin { objectName: "input"; width: 280; topPadding: 5; bottomPadding: 5; placeholderText: "Screen name" }
            MobileTextInputSkin { objectName: "filled"; width: 280; placeholderText: "Search"; text: "Lounge" }
        })");
    QQuickItem* input = accessible("Screen name");
    ASSERT_NE(input, nullptr);
    auto* prompt = input->property("promptDisplay").value<QQuickItem*>();
    // 5 + 26 + 5: the paddings set in the scene around an inner height of 26.
    EXPECT_EQ(input->height(), 36);
    // The prompt is centred in those 26 and rounded to a whole pixel: a prompt 17 high gives 0.5 *
    // 9 = 4.5, rounded to 5, so its y is 10.
    EXPECT_DOUBLE_EQ(prompt->y(), 5 + std::round(0.5 * (26 - prompt->height())));
    EXPECT_DOUBLE_EQ(prompt->x(), input->property("leftPadding").toReal());
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_FALSE(item("filled")->property("promptDisplay").value<QQuickItem*>()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("screen_text_input.png");
}

TEST_F(KitTest, BusyListCoversItselfWhileDisabled) {
    load(R"(
        Column {
            x: 10; y: 10; spacing: 10
            BusyListSkin {
                objectName: "busy"
                width: 340; height: 200
                enabled: false
                model: ["Welcome to the lounge", "Tonight's speakers", "How the queue works"]
                delegate: Text { required property string modelData; text: modelData; textFormat: Text.PlainText; height: Theme.listRowHeight; verticalAlignment: Text.AlignVCenter; leftPadding: Theme.listRowPadding; color: Theme.listTextColor }
            }
            BusyListSkin {
                objectName: "plain"
                width: 340; height: 200
                borderVisible: false
                model: ["Welcome to the lounge", "Tonight's speakers", "How the queue works"]
                delegate: Text { required property string modelData; text: modelData; textFormat: Text.PlainText; height: Theme.listRowHeight; verticalAlignment: Text.AlignVCenter; leftPadding: Theme.listRowPadding; color: Theme.listTextColor }
            }
        })");
    QQuickItem* busy = item("busy");
    QQuickItem* plain = item("plain");
    ASSERT_TRUE(busy && plain);
    auto* spinner =
        qobject_cast<ui::kit::BusyIndicator*>(busy->property("busyIndicator").value<QQuickItem*>());
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(busy->state(), "disabled");
    EXPECT_DOUBLE_EQ(busy->opacity(), 0.5);
    EXPECT_TRUE(spinner->isRotating());
    // The spinner's rectangle is mapped into the list first, since its own x and y are relative to
    // whichever item holds it.
    const QRectF s = spinner->mapRectToItem(busy, QRectF(QPointF(0, 0), spinner->size()));
    EXPECT_DOUBLE_EQ(s.x(), (busy->width() - s.width()) / 2);
    EXPECT_DOUBLE_EQ(s.y(), (busy->height() - s.height()) / 2);
    // The border takes 1 at the edge and the data moves in by the same amount; the list without a
    // border has an inset of 0.
    EXPECT_EQ(busy->property("inset").toInt(), 1);
    EXPECT_EQ(busy->property("dataGroup").value<QQuickItem*>()->x(), 1);

    auto* plainSpinner =
        qobject_cast<ui::kit::BusyIndicator*>(plain->property("busyIndicator").value<QQuickItem*>());
    EXPECT_FALSE(plainSpinner->isRotating()) << "an enabled list runs no timer";
    EXPECT_EQ(plain->property("inset").toInt(), 0);
    EXPECT_EQ(plain->property("dataGroup").value<QQuickItem*>()->x(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("kit_busy_list.png");

    busy->setEnabled(true);
    EXPECT_FALSE(spinner->isRotating());
    EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(KitTest, BorderContainerShowsItsBackgroundOnlyWhenSet) {
    load(R"(
        Column {
            x: 20; y: 20; spacing: 20
            BorderContainerSkin {
                objectName: "filled"
                width: 300; height: 120
                Text { width: parent.width; wrapMode: Text.WordWrap; text: "A weekly room for makers: bring a project, take the stage."; textFormat: Text.PlainText; color: Theme.bodyTextColor }
            }
            BorderContainerSkin {
                objectName: "bare"
                width: 300; height: 120
                backgroundColor: undefined
                Text { text: "No background"; textFormat: Text.PlainText; color: Theme.bodyTextColor }
            }
        })");
    // Undefined is a value of its own here: it hides the background item, whereas leaving the
    // colour out shows it.
    EXPECT_TRUE(item("filled")->property("background").value<QQuickItem*>()->isVisible());
    EXPECT_FALSE(item("bare")->property("background").value<QQuickItem*>()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    grab("kit_border_container.png");
}
