/*
 * Checks the static busy counter of ViewUtils and its message pop-up. The counter is shared by the
 * whole process, so the busy test resets it before and after its steps. The pop-up test catches
 * what displayMessage opens through a fake presenter and then runs the event loop by hand to see
 * the work that is put off.
 */
#include "foundation/utils/ViewUtils.h"
#include "FakeAlertPresenter.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

using foundation::utils::ViewUtils;

namespace {

bool busyCursorShows() {
    // Qt returns null when no override cursor is set, so that case reads as not busy.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BusyCursor;
}

} // namespace

TEST(ViewUtils, BusyCountTouchesCursorAndComponentOnlyAtItsEnds) {
    ViewUtils::resetForTests();
    QQuickItem form, other;
    ViewUtils::setBusy(&form);
    EXPECT_TRUE(busyCursorShows());
    EXPECT_FALSE(form.isEnabled());

    ViewUtils::setBusy(&other, true); // 1 -> 2: nothing changes
    EXPECT_TRUE(other.isEnabled());
    ViewUtils::setBusy(&other, false); // 2 -> 1
    EXPECT_TRUE(busyCursorShows());
    EXPECT_FALSE(form.isEnabled());

    ViewUtils::setBusy(&form, false); // 1 -> 0
    EXPECT_FALSE(busyCursorShows());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(ViewUtils::busyCount(), 0);

    // No floor: an extra end goes below zero and leaves the next busy call without effect.
    ViewUtils::setBusy(&form, false);
    EXPECT_EQ(ViewUtils::busyCount(), -1);
    // This start moves the count from -1 to 0, not from 0 to 1, so no cursor appears.
    ViewUtils::setBusy(&form, true);
    EXPECT_FALSE(busyCursorShows());
    ViewUtils::resetForTests();
}

TEST(ViewUtils, DisplayMessageOpensThePopUpAndCentresItOneFrameLater) {
    FakeAlertPresenter presenter;
    ViewUtils::displayMessage("Room created", "Your room is ready.");
    ASSERT_EQ(presenter.messages.size(), 1u);
    auto* popup = presenter.messages[0].get();
    EXPECT_EQ(popup->titleText(), "Room created");
    EXPECT_EQ(popup->messageText(), "Your room is ready.");
    EXPECT_EQ(popup->width(), 400);

    // A spy counts only what is emitted after it is built, so it has to exist before processEvents
    // runs the delayed centring.
    QSignalSpy centred(popup, &foundation::view::Alert::centreRequested);
    EXPECT_EQ(centred.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(centred.count(), 1);

    // Message pop-ups are no alerts: they do not block one.
    EXPECT_FALSE(foundation::util::Alert::isShowing());
    QSignalSpy closed(popup, &foundation::view::Alert::closedChanged);
    popup->close();
    // The second close must emit nothing, which keeps the count at 1.
    popup->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(popup->isClosed());
}
