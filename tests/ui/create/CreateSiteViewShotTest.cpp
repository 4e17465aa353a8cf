/*
 * Loads the room-creation screen in a window, lets it suggest an address, saves a picture of it
 * and goes back. The test finds items by object name and works through the logic object that the
 * screen exposes, then checks that the visible input follows. QML warnings are collected from the
 * set-up of the engine to the last line, so a broken binding fails the test even if the picture
 * looks right.
 */
#include "FakeAlertPresenter.h"

#include "app/SimpleCreateRoom.h"
#include "foundation/utils/ViewUtils.h"
#include "support/Output.h"
#include "support/QmlEngine.h"
#include "support/QuickItems.h"
#include "support/Wait.h"
#include "ui/create/CreateSiteLogic.h"

#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using testsupport::runFor;
using testsupport::waitFor;

using testsupport::findNamed;

namespace {

// The popped property counts the signal where C++ can read it. The parentheses around userRecord
// are needed, as bare braces would be read as a block of script.
const char* kScene = R"(
import QtQuick
import QtQuick.Window
import Halvex.Theme
import Halvex.Create

Window {
    id: window
    property int popped: 0
    width: 360; height: 640; visible: true; color: Theme.windowColor
    CreateSiteView {
        objectName: "screen"
        anchors.fill: parent
        userRecord: ({ id: "9999", name: "Ann Smith", first_name: "Ann", last_name: "Smith" })
        onPopToFirstView: window.popped++
    }
}
)";

// The screen as the user sees it after a suggestion, grabbed to
// $HALVEX_TEST_OUTPUT/create/create-your-room.png; its back button pops to the first screen.
TEST(CreateSiteView, ShowsTheSuggestionAndGoesBack) {
    app::SimpleCreateRoom::resetForTests();
    foundation::utils::ViewUtils::resetForTests();
    // The presenter and the warnings list come before the engine, so they are destroyed after it.
    FakeAlertPresenter alerts;
    QStringList warnings;
    QQmlApplicationEngine engine;
    testsupport::useAppModules(engine, warnings);
    engine.loadData(kScene);
    ASSERT_EQ(engine.rootObjects().size(), 1) << warnings.join('\n').toStdString();
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_NE(window, nullptr);
    QQuickItem* screen = findNamed(window->contentItem(), QStringLiteral("screen"));
    ASSERT_NE(screen, nullptr);
    auto* logic = screen->property("logic").value<ui::create::CreateSiteLogic*>();
    ASSERT_NE(logic, nullptr);
    EXPECT_TRUE(screen->isEnabled()) << "enabled from its first activation";

    logic->setSiteNameText(QStringLiteral("My Room 2024!"));
    logic->suggest();
    QQuickItem* roomName = findNamed(window->contentItem(), QStringLiteral("roomName"));
    ASSERT_NE(roomName, nullptr);
    EXPECT_EQ(roomName->property("text").toString(), QStringLiteral("myroom"))
        << "the input shows the suggestion";
    // Gives the window time to draw the new text before it is grabbed.
    runFor(100);

    const QImage shot = window->grabWindow();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(
        shot.save(testsupport::outputPath(QStringLiteral("create"), QStringLiteral("create-your-room.png"))));

    QQuickItem* back = findNamed(window->contentItem(), QStringLiteral("backButton"));
    ASSERT_NE(back, nullptr);
    // Emits the signal by name without a mouse event; the handlers run within the call, so popped
    // can be read on the next line.
    QMetaObject::invokeMethod(back, "clicked");
    EXPECT_EQ(window->property("popped").toInt(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
