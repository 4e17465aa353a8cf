/*
 * Loads the shell's window with its QML warnings collected and compares what is drawn with the
 * theme object the QML itself uses. SetUp() fetches that object from the engine after loading, so
 * a test can read its values or change them and watch the window follow. The warnings list gathers
 * from loading onwards, so a test that expects it empty also covers the window's own QML.
 */
#include "foundation/theme/Theme.h"
#include "app/MainController.h"
#include "foundation/qml/QmlAlertPresenter.h"
#include "foundation/util/Alert.h"
#include "foundation/util/PlatformUtils.h"
#include "foundation/utils/ViewUtils.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "support/QmlEngine.h"
#include "support/Wait.h"
#include "ui/shell/Shell.h"

#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using foundation::theme::Theme;
using foundation::util::Alert;

namespace {

// The shell's window with the alert presenter on it, and every QML warning the engine reports: a
// binding that cannot reach the theme leaves the default look behind and says so only here.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<QQmlApplicationEngine>();
        // Has to come before load(), or warnings given while the window is being built would be
        // missed.
        testsupport::useAppModules(*engine, warnings);
        // A deep link makes the first screen the room's, which asks the network for nothing.
        shell = std::make_unique<ui::shell::Shell>(app::MainController::instance(), QString());
        ui::shell::Shell::setInstance(shell.get());
        shell->handleInvocation({QStringLiteral("brevant:?room=lounge&screenName=Ann")});
        engine->load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The id is negative when no such type is registered, for instance when the module's name
        // or version has changed.
        const int id = qmlTypeId("Halvex.Theme", 1, 0, "Theme");
        ASSERT_GE(id, 0);
        // Asking the engine gives the very instance its QML binds to; a Theme made here by hand
        // would change nothing on screen.
        theme = engine->singletonInstance<Theme*>(id);
        ASSERT_NE(theme, nullptr);
        presenter = std::make_unique<foundation::qml::QmlAlertPresenter>(engine.get(), window);
        Alert::setPresenter(presenter.get());
    }

    // The presenter is taken from Alert before it is destroyed, and it goes before the engine and
    // window it was built with.
    void TearDown() override {
        Alert::setPresenter(nullptr);
        Alert::resetForTests();
        presenter.reset();
        engine.reset();
        shell.reset();
        app::MainController::release();
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }

    std::unique_ptr<ui::shell::Shell> shell;
    QStringList warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    // Reached through the engine, so it is not to be used once the engine is reset.
    Theme* theme = nullptr;
    std::unique_ptr<foundation::qml::QmlAlertPresenter> presenter;
};

TEST_F(ThemeTest, WindowTakesItsLookFromTheTheme) {
    EXPECT_EQ(window->color(), theme->property("windowColor").value<QColor>());
    // SetUp() never resizes the window, so its size can still be compared with the theme's.
    EXPECT_EQ(window->width(), theme->property("windowWidth").toInt());
    EXPECT_EQ(window->height(), theme->property("windowHeight").toInt());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(ThemeTest, ChangeAtRunTimeReachesTheWindow) {
    // setProperty() returns false for a name the class does not declare, so a renamed property
    // stops the test here.
    ASSERT_TRUE(theme->setProperty("windowColor", QColor("#102030")));
    // Bindings are evaluated as the change is signalled, so no event loop has to run in between.
    EXPECT_EQ(window->color(), QColor("#102030"));
}

// Every pop-up the foundation draws reads the theme without a QML warning, in both platform looks.
TEST_F(ThemeTest, DialogsReadTheThemeWithoutWarnings) {
    const platform::DeviceInfo devices[] = {platform::devices::iosPhone(),
                                            platform::devices::androidTablet()};
    for (const auto& device : devices) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
        Alert::resetForTests();
        // A new pop-up is recognised by its pointer differing from the last one, which on the
        // first pass may be null.
        QObject* before = presenter->lastPopup();
        Alert::show(QStringLiteral("A message"), QStringLiteral("A title"), Alert::OK | Alert::CANCEL);
        ASSERT_TRUE(testsupport::waitFor([&] { return presenter->lastPopup() != before; }, 2000));
        // Gives the pop-up time to be shown and drawn, so that warnings from late bindings are in
        // the list too.
        testsupport::runFor(50);
    }
    foundation::utils::ViewUtils::displayMessage(QStringLiteral("Title"), QStringLiteral("Message"));
    testsupport::runFor(100);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
