/*
 * Checks that alerts show one at a time, carry the right texts and buttons, report the pressed
 * button and free the facility afterwards. A fake presenter stands in for the screen:
 * Alert::show() hands it a dialog model, the test presses a button on that model, and the close
 * handler gets the flag of that button. Runtime's device and the answers cached by PlatformUtils
 * decide the dialog style, and both outlive a test, so the fixture sets and clears them together.
 */
#include "foundation/util/Alert.h"
#include "FakeAlertPresenter.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/resources/ResourceManager.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

using foundation::util::Alert;
using foundation::util::AlertDialog;
using foundation::util::CloseEvent;

namespace {

class AlertTest : public ::testing::Test {
protected:
    // A fixed device keeps the dialog style independent of the machine the tests run on.
    void SetUp() override { useDevice(platform::devices::linuxDesktop()); }
    void TearDown() override {
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }
    // PlatformUtils keeps an answer from its first query, so a new device counts only once that
    // cache is emptied.
    static void useDevice(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }

    // Being a member, it is installed before SetUp() and removed after TearDown(), so the test
    // body runs with a presenter in place.
    FakeAlertPresenter presenter;
};

} // namespace

TEST_F(AlertTest, AnAlertAskedForWhileAnotherShowsIsDropped) {
    // Lists rather than flags, so that a handler called twice would show up as two entries.
    std::vector<quint32> first, second;
    Alert::show("first", "One", Alert::OK, [&](CloseEvent& e) { first.push_back(e.detail); });
    Alert::show("second", "Two", Alert::OK, [&](CloseEvent& e) { second.push_back(e.detail); });
    ASSERT_EQ(presenter.dialogs.size(), 1u);
    EXPECT_TRUE(Alert::isShowing());

    // The handler runs inside the press itself, so the checks can follow without an event loop.
    presenter.last()->pressOk();
    EXPECT_EQ(first, std::vector<quint32>{Alert::OK});
    EXPECT_TRUE(second.empty());
    EXPECT_FALSE(Alert::isShowing());

    // Nothing was queued: the dropped alert never comes, and the next one asked for shows.
    EXPECT_EQ(presenter.dialogs.size(), 1u);
    Alert::show("third");
    ASSERT_EQ(presenter.dialogs.size(), 2u);
    EXPECT_EQ(presenter.last()->text(), "third");
    EXPECT_TRUE(second.empty());
}

TEST_F(AlertTest, AnAlertWithoutHandlerFreesTheFacilityWhenClosed) {
    Alert::show("no handler");
    presenter.last()->pressOk();
    EXPECT_FALSE(Alert::isShowing());
    Alert::show("next");
    EXPECT_EQ(presenter.dialogs.size(), 2u);
}

TEST_F(AlertTest, TextOnlyAlertHasTheDefaultTitleAndOneOkButton) {
    quint32 detail = 0;
    Alert::show("Need Screen Name", "defaultTitle", Alert::OK, [&](CloseEvent& e) {
        EXPECT_EQ(e.type, CloseEvent::CLOSE);
        EXPECT_FALSE(e.bubbles);
        EXPECT_FALSE(e.cancelable);
        detail = e.detail;
    });
    // The presenter owns the dialog and keeps it after closing, so this pointer stays usable after
    // pressOk().
    AlertDialog* d = presenter.last();
    ASSERT_NE(d, nullptr);
    // The title passed to show() was a resource key; the dialog holds the text looked up for it.
    EXPECT_EQ(d->title(), platform::ResourceManager::instance().text("Alert", "defaultTitle"));
    EXPECT_EQ(d->title(), "Alert"); // the compiled bundle's text
    EXPECT_EQ(d->text(), "Need Screen Name");
    EXPECT_EQ(d->okLabel(), "OK");
    EXPECT_FALSE(d->cancelVisible());
    d->pressOk();
    EXPECT_EQ(detail, Alert::OK);
    // Pins the number as well as the name, so renumbering the flag is noticed.
    EXPECT_EQ(detail, 4u);

    Alert::show("x"); // every default
    EXPECT_EQ(presenter.last()->title(), "Alert");
    EXPECT_EQ(presenter.last()->buttonFlags(), Alert::OK);
}

TEST_F(AlertTest, TextsAndTitlesAreLookedUpWithTheKeyAsFallback) {
    auto& resources = platform::ResourceManager::instance();
    const QString known = resources.text("Alert", "activeSitesListError");
    // If the bundle had no text for this key, the fallback would return the key itself and the
    // lookup below would prove nothing.
    ASSERT_NE(known, "activeSitesListError");

    Alert::show("activeSitesListError", "Not Found");
    EXPECT_EQ(presenter.last()->text(), known);
    EXPECT_EQ(presenter.last()->title(), "Not Found");
    presenter.last()->pressOk();

    // A key whose text is empty shows the key; so does a text from outside that looks like markup,
    // unchanged (the items show it as plain text).
    resources.addResourceBundle("de_DE", "Alert", {{"emptyKey", ""}});
    // With de_DE first, the empty text is what the lookup finds for emptyKey.
    resources.setLocaleChain({"de_DE", "en_US"});
    Alert::show("emptyKey", "<b>Room</b> & co");
    EXPECT_EQ(presenter.last()->text(), "emptyKey");
    EXPECT_EQ(presenter.last()->title(), "<b>Room</b> & co");
    presenter.last()->pressOk();
    // The resource manager is shared by the whole process, so the chain and the bundle are put
    // back for later tests.
    resources.setLocaleChain({"en_US"});
    resources.removeResourceBundle("de_DE", "Alert");
}

TEST_F(AlertTest, ButtonLabelsAndPressedFlagsFollowTheFlags) {
    // The left button prefers Yes to OK and the right one prefers No to Cancel. With all four
    // flags set the dialog therefore reads Yes and No, and OK and CANCEL go unused.
    struct Case {
        quint32 flags;
        const char* left;
        const char* right; // nullptr: hidden
        quint32 leftFlag, rightFlag;
    };
    const Case cases[] = {
        {Alert::OK, "OK", nullptr, Alert::OK, 0},
        {Alert::YES, "Yes", nullptr, Alert::YES, 0},
        {Alert::OK | Alert::CANCEL, "OK", "Cancel", Alert::OK, Alert::CANCEL},
        {Alert::YES | Alert::NO, "Yes", "No", Alert::YES, Alert::NO},
        {Alert::OK | Alert::NO, "OK", "No", Alert::OK, Alert::NO},
        {Alert::YES | Alert::CANCEL, "Yes", "Cancel", Alert::YES, Alert::CANCEL},
        {Alert::OK | Alert::YES | Alert::CANCEL | Alert::NO, "Yes", "No", Alert::YES, Alert::NO},
    };
    for (const auto& c : cases) {
        // A dialog closes once, so trying both buttons takes a new alert for each side.
        for (bool pressRight : {false, true}) {
            // A hidden right button has no flag to report.
            if (pressRight && !c.right)
                continue;
            SCOPED_TRACE(testing::Message() << "flags " << c.flags << (pressRight ? " right" : " left"));
            quint32 detail = 0;
            Alert::show("text", "title", c.flags, [&](CloseEvent& e) { detail = e.detail; });
            AlertDialog* d = presenter.last();
            EXPECT_EQ(d->okLabel(), c.left);
            EXPECT_EQ(d->cancelVisible(), c.right != nullptr);
            if (c.right) {
                EXPECT_EQ(d->cancelLabel(), c.right);
            }
            pressRight ? d->pressCancel() : d->pressOk();
            EXPECT_EQ(detail, pressRight ? c.rightFlag : c.leftFlag);
        }
    }
}

TEST_F(AlertTest, YesNoRightButtonReportsNo) {
    quint32 detail = 0;
    Alert::show("Leave the room?", "Leave", Alert::YES | Alert::NO,
                [&](CloseEvent& e) { detail = e.detail; });
    presenter.last()->pressCancel();
    // The plain number pins the value of NO, as 4 is pinned for OK above.
    EXPECT_EQ(detail, 2u);
}

TEST_F(AlertTest, ADialogClosesOnce) {
    int calls = 0;
    Alert::show("t", "t", Alert::OK | Alert::CANCEL, [&](CloseEvent&) { ++calls; });
    // Kept in a variable because last() will return the later dialog once that one shows.
    AlertDialog* d = presenter.last();
    d->pressOk();
    Alert::show("later");
    ASSERT_EQ(presenter.dialogs.size(), 2u);
    // A second tap on the fading first dialog must neither call its handler again nor free the
    // facility while the later alert shows.
    d->pressCancel();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Alert::isShowing());
}

TEST_F(AlertTest, DialogStyleFollowsThePlatform) {
    // Of these devices the phone and tablet with iOS get the iOS dialog; the desktops share the
    // Android one.
    const std::tuple<platform::DeviceInfo, bool> cases[] = {
        {platform::devices::iosPhone(), true},      {platform::devices::iosTablet(), true},
        {platform::devices::androidPhone(), false}, {platform::devices::linuxDesktop(), false},
        {{"MAC 14.1", 2560, 1600, 220}, false},
    };
    for (const auto& [device, ios] : cases) {
        useDevice(device);
        Alert::show("t");
        AlertDialog* d = presenter.last();
        EXPECT_EQ(dynamic_cast<foundation::util::IOSAlertDialog*>(d) != nullptr, ios)
            << device.platformText.toStdString();
        EXPECT_EQ(dynamic_cast<foundation::util::AndroidAlertDialog*>(d) != nullptr, !ios);
        // Without closing, the alert of the next device would be dropped and last() would still
        // return this dialog.
        d->pressOk();
    }
}

// The iOS box stays 255 wide on both screens. The Android box takes 85 percent of the width up to
// a cap: 320 gives 272, while 1024 gives 340, which is 85 percent of 400. For 360.9 the fraction
// goes first, so the result is 306 and not 306.765.
TEST_F(AlertTest, BoxGeometryFollowsTheScreenWidth) {
    foundation::util::IOSAlertDialog ios;
    foundation::util::AndroidAlertDialog android;
    EXPECT_EQ(ios.boxWidth(320), 255);
    EXPECT_EQ(ios.textWidth(320), 207);
    EXPECT_EQ(android.boxWidth(320), 272);
    EXPECT_EQ(android.textWidth(320), 238);
    EXPECT_EQ(ios.boxWidth(1024), 255);
    EXPECT_EQ(android.boxWidth(1024), 340);
    // The capped width is taken as an integer before the percentage.
    EXPECT_DOUBLE_EQ(android.boxWidth(360.9), 360 * 0.85);
}

TEST_F(AlertTest, ADialogGoneWithoutClosingFreesTheFacility) {
    bool called = false;
    Alert::show("t", "t", Alert::OK, [&](CloseEvent&) { called = true; });
    // Destroys the dialog without a press: the facility must be freed, yet the handler must not
    // run, since no button was chosen.
    presenter.dialogs.clear(); // its window went away
    EXPECT_FALSE(Alert::isShowing());
    EXPECT_FALSE(called);
    Alert::show("next");
    // The list was emptied above, so this one entry is the new alert.
    EXPECT_EQ(presenter.dialogs.size(), 1u);
}

TEST_F(AlertTest, AnErrorFromTheCloseHandlerReachesTheGlobalHandler) {
    int uncaught = 0;
    // The listener is registered under this fixture, which lets removeListenersOf(this) find it
    // again.
    platform::uncaughtErrorEvents().addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                     {this, "t"}, [&](platform::Event& e) {
                                                         ++uncaught;
                                                         // Marks the error as dealt with, so the runtime does
                                                         // not display it as well.
                                                         e.preventDefault();
                                                     });
    Alert::show("t", "t", Alert::OK, [](CloseEvent&) { throw platform::Error("handler failed"); });
    presenter.last()->pressOk(); // as from the QML button
    // The listener refers to a local counter and has to be gone before the test returns.
    platform::uncaughtErrorEvents().removeListenersOf(this);
    EXPECT_EQ(uncaught, 1);
    // A throwing handler must not leave the facility occupied, or later alerts would be dropped.
    EXPECT_FALSE(Alert::isShowing());
}

// Uses no fixture, because the fixture would install a presenter. An alert that nobody can show
// must not count as showing, or it would block the ones after it.
TEST(AlertWithoutWindow, IsTracedAndHoldsNothing) {
    Alert::resetForTests();
    ASSERT_EQ(Alert::presenter(), nullptr);
    bool called = false;
    Alert::show("nobody sees this", "t", Alert::OK, [&](CloseEvent&) { called = true; });
    EXPECT_FALSE(Alert::isShowing());
    EXPECT_FALSE(called);
}
