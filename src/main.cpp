#include "app/MainController.h"
#include "app/ServiceHosts.h"
#include "app/StylesController.h"
#include "foundation/error/GlobalExceptionHandler.h"
#include "foundation/error/LogHandlerAction.h"
#include "foundation/qml/QmlAlertPresenter.h"
#include "foundation/theme/Theme.h"
#include "foundation/util/Alert.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/media/MediaDevices.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/QuitSignals.h"
#include "platform/runtime/Runtime.h"
#include "ui/assets/AssetsController.h"
#include "ui/kit/IOrientationController.h"
#include "ui/kit/OrientingView.h"
#include "ui/shell/Shell.h"
#include "ui/shell/SingleInstance.h"
#include "ui/shell/ThemeStyles.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <memory>

namespace {

// The screens tell the controller the orientation they fix.
class ControllerOrientation : public ui::kit::IOrientationController {
public:
    void setOrientation(const QString& orientation) override {
        app::MainController::instance().setOrientation(orientation);
    }
};

} // namespace

// Everything that lives between the application object and the controller's release.
static int runScreens(platform::Application& app, platform::Runtime& runtime);

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Halvex"));
    app.setOrganizationName(QStringLiteral("Halvex"));

    // A second start hands its deep link to the running app and ends.
    ui::shell::SingleInstance single(
        qEnvironmentVariable("HALVEX_INSTANCE_NAME", ui::shell::SingleInstance::defaultServerName()));
    const QStringList arguments = app.arguments().mid(1);
    if (single.handOver(arguments))
        return 0;
    platform::Runtime& runtime = platform::Runtime::instance();
    single.listen();
    QObject::connect(&single, &ui::shell::SingleInstance::invoked, &app,
                     [&runtime](const QStringList& args) { runtime.invoke(args); });

    // Before anything else runs, so every error that nothing catches is logged once.
    foundation::error::GlobalExceptionHandler::init(platform::uncaughtErrorEvents());
    foundation::error::GlobalExceptionHandler errorHandler;
    errorHandler.handlerActions.push_back(std::make_shared<foundation::error::LogHandlerAction>());

    const int result = runScreens(app, runtime);
    // The controller is process-wide; it (with the queue chime's audio sink) must go before the
    // application object does, not in the exit handlers after it.
    app::MainController::release();
    return result;
}

static int runScreens(platform::Application& app, platform::Runtime& runtime) {
    // HALVEX_WEB_HOST and HALVEX_MEDIA_HOST in the environment point the app at another service.
    app::ServiceHosts::applyEnvironment();

    // The media layer's devices are the cameras the room screens find.
    platform::media::MediaDevices devices;
    platform::media::CameraProvider::setInstance(&devices);

    app::MainController& controller = app::MainController::instance();
    ControllerOrientation orientation;
    ui::kit::OrientingView::setController(&orientation);
    ui::shell::Shell shell(controller, QStringLiteral(HALVEX_MOBILE_WEB_HOST));
    ui::shell::Shell::setInstance(&shell);
    // The asset windows follow every session the controller starts, from the first one on.
    ui::assets::AssetsController::instance().attach(controller);
    shell.start();
    // Ctrl+C and kill quit the normal way: a room that shows is left first.
    platform::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &platform::QuitSignals::received, &shell,
                     [&shell] { shell.requestQuit(); });

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    runtime.followScreenOrientation();
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Halvex/Shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    // The style sheet's colours (hero theming) reach the screens through the theme.
    auto* theme =
        engine.singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
    std::unique_ptr<ui::shell::ThemeStyles> themeStyles;
    if (theme)
        themeStyles =
            std::make_unique<ui::shell::ThemeStyles>(*app::StylesController::instance().styleSheet(), *theme);

    foundation::qml::QmlAlertPresenter presenter(&engine, window);
    foundation::util::Alert::setPresenter(&presenter);
    const int result = app.exec();
    // The room's tables go while the screens and the tables' own descriptions still exist (the
    // controller itself goes in main, after the screens).
    controller.setSession(nullptr);
    foundation::util::Alert::setPresenter(nullptr);
    ui::kit::OrientingView::setController(nullptr);
    platform::media::CameraProvider::setInstance(nullptr);
    return result;
}
