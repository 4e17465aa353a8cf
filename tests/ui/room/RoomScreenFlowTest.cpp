#include "RoomViewFixture.h"

#include "app/OrientationChangedEvent.h"
#include "app/UserPrefs.h"
#include "support/Wait.h"
#include "ui/room/AskToSpeakButton.h"
#include "ui/room/RaiseHandButton.h"
#include "ui/room/RoomScreenFlow.h"
#include "ui/room/SpeakerStage.h"

#include <QSignalSpy>

using namespace roomviewtest;
using roomtest::addRow;
using roomtest::updateRow;
using ui::room::RoomScreenFlow;

namespace {

class RoomScreenFlowTest : public RoomViewTest {
protected:
    RoomScreenFlowTest() {
        for (auto* part : std::initializer_list<QObject*>{&stage, &ask, &hand})
            part->setProperty("controller", QVariant::fromValue<QObject*>(&controller));
        flow.setController(&controller);
        flow.setStage(&stage);
        flow.setAskToSpeak(&ask);
        flow.setRaiseHand(&hand);
        // What the controller's closeSession does on the wire: leave the queues, eject, disconnect.
        controller.onClose = [this] {
            controller.log.append(QStringLiteral("sent before: ") + names().join(','));
        };
    }
    // The member is in the queue with a raised hand.
    void inRoomQueuedWithHand() {
        enter();
        entry.feed(
            addRow(QStringLiteral("Speaker"),
                   Value::object(
                       {{"ID", 7}, {"SpeakersQueueID", 1}, {"RoomMemberID", 10}, {"SpeakerPosition", 4}})));
        entry.feed(updateRow(QStringLiteral("RoomMember"), 10, QStringLiteral("HandRaised"), true));
    }
    void backOn(bool phone);
    QStringList names() {
        pump();
        QStringList out;
        for (const auto& c : entry.server.calls())
            if (c.name == "RemoveRoomMemberFromQueue" || c.name == "SetRoomMemberHandRaised")
                out.append(c.name);
        return out;
    }

    ui::room::SpeakerStage stage;
    ui::room::AskToSpeakButton ask;
    ui::room::RaiseHandButton hand;
    RoomScreenFlow flow;
};

} // namespace

TEST_F(RoomScreenFlowTest, FirstActivationStartsTheEntryLaterOnesRebind) {
    flow.activate(QStringLiteral("Ann"));
    EXPECT_EQ(controller.log, QStringList{"initialize Ann"});
    EXPECT_EQ(app::UserPrefs::screenName(), "Ann");
    enter();
    flow.activate(QStringLiteral("Ann"));
    EXPECT_EQ(controller.log.size(), 1);
    EXPECT_EQ(ask.text(), "<askToSpeakAskLabel>");
}

// The back button on a phone (at once) or a tablet (at the next screen update).
void RoomScreenFlowTest::backOn(bool phone) {
    inRoomQueuedWithHand();
    flow.setPhone(phone);
    QSignalSpy popped(&flow, &RoomScreenFlow::popRequested);
    QObject::connect(&flow, &RoomScreenFlow::closeAssetsRequested, [this] {
        controller.log.append(QStringLiteral("close assets, sent before: ") + names().join(','));
    });
    flow.back();
    EXPECT_FALSE(flow.enabled());
    if (!phone) {
        EXPECT_TRUE(controller.log.isEmpty()) << "the tablet leaves at the next screen update";
        EXPECT_TRUE(testsupport::waitFor([&] { return popped.count() == 1; }));
    }
    ASSERT_EQ(popped.count(), 1);
    // The asset windows close before anything goes to the room; then the default queue is left, then
    // the controller closes the session.
    EXPECT_EQ(controller.log, (QStringList{"close assets, sent before: ", "closeSession",
                                           "sent before: RemoveRoomMemberFromQueue"}));
    // The deactivation that follows the pop leaves the session alone.
    flow.deactivate();
    testsupport::runFor(10);
    EXPECT_EQ(controller.log.size(), 3);
    EXPECT_EQ(popped.count(), 1);
}

TEST_F(RoomScreenFlowTest, PhoneBackLeavesTheQueueThenClosesTheSessionThenPops) {
    backOn(true);
}

TEST_F(RoomScreenFlowTest, TabletBackLeavesTheQueueThenClosesTheSessionThenPops) {
    backOn(false);
}

TEST_F(RoomScreenFlowTest, CoveredPhoneScreenLeavesTheQueueAndLowersTheHandButStays) {
    inRoomQueuedWithHand();
    flow.setPhone(true);
    flow.deactivate();
    EXPECT_FALSE(flow.enabled());
    EXPECT_EQ(names(), (QStringList{"RemoveRoomMemberFromQueue", "SetRoomMemberHandRaised"}));
    EXPECT_TRUE(controller.log.isEmpty());
    // Shown again, it is usable again.
    flow.activate(QStringLiteral("Ann"));
    EXPECT_TRUE(flow.enabled());
}

TEST_F(RoomScreenFlowTest, DeactivatingAStandaloneScreenRunsTheWholeBackSequence) {
    controller.standalone = true;
    enter();
    for (bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        controller.log.clear();
        controller.standalone = true;
        RoomScreenFlow screen;
        screen.setController(&controller);
        screen.setPhone(phone);
        QSignalSpy popped(&screen, &RoomScreenFlow::popRequested);
        QObject::connect(&screen, &RoomScreenFlow::closeAssetsRequested,
                         [this] { controller.log.append(QStringLiteral("close assets")); });
        screen.deactivate();
        EXPECT_TRUE(testsupport::waitFor([&] { return popped.count() == 1; }));
        EXPECT_EQ(controller.log.mid(0, 2), (QStringList{"close assets", "closeSession"}));
        EXPECT_FALSE(screen.enabled());
    }
}

// The phone follows the device's turns from its first activation on: behind the cover from "changing"
// to "changed", also when it is shown again in between; a screen that has left stays covered; a
// screen that is gone is no longer called.
TEST_F(RoomScreenFlowTest, PhoneIsCoveredWhileTheDeviceTurns) {
    const auto send = [this](const QString& type) {
        app::OrientationChangedEvent e(type, app::OrientationChangedEvent::LANDSCAPE);
        controller.dispatchEvent(e);
    };
    const QString changing = app::OrientationChangedEvent::ORIENTATION_CHANGING;
    const QString changed = app::OrientationChangedEvent::ORIENTATION_CHANGED;
    enter();
    flow.setPhone(true);
    send(changing);
    EXPECT_TRUE(flow.enabled()) << "not listening before the first activation";
    flow.activate(QStringLiteral("Ann"));
    flow.activate(QStringLiteral("Ann"));
    QSignalSpy toggles(&flow, &RoomScreenFlow::enabledChanged);
    send(changing);
    EXPECT_FALSE(flow.enabled());
    flow.activate(QStringLiteral("Ann"));
    EXPECT_FALSE(flow.enabled()) << "shown again while turning: the coming changed enables it";
    send(changed);
    EXPECT_TRUE(flow.enabled());
    EXPECT_EQ(toggles.count(), 2) << "subscribed once, though activated three times";

    flow.back();
    send(changing);
    send(changed);
    EXPECT_FALSE(flow.enabled()) << "a screen that has left stays covered";

    // The tablet does not follow turns; a phone screen that is gone leaves nothing behind.
    RoomScreenFlow tablet;
    tablet.setController(&controller);
    tablet.activate(QStringLiteral("Ann"));
    send(changing);
    EXPECT_TRUE(tablet.enabled());
    {
        RoomScreenFlow gone;
        gone.setController(&controller);
        gone.setPhone(true);
        gone.activate(QStringLiteral("Ann"));
    }
    send(changing);
    send(changed);
}
