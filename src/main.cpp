#include "foundation/error/GlobalExceptionHandler.h"
#include "foundation/error/LogHandlerAction.h"
#include "foundation/qml/QmlAlertPresenter.h"
#include "foundation/util/Alert.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/runtime/Application.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <memory>

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    app.setApplicationName(QStringLiteral("Halvex"));
    app.setOrganizationName(QStringLiteral("Halvex"));

    // Before anything else runs, so every error that nothing catches is logged once.
    foundation::error::GlobalExceptionHandler::init(platform::uncaughtErrorEvents());
    foundation::error::GlobalExceptionHandler errorHandler;
    errorHandler.handlerActions.push_back(std::make_shared<foundation::error::LogHandlerAction>());

    QQmlApplicationEngine engine;
    // Our modules' QML files live under this resource folder; Qt 6.4 does not look there by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Halvex/Shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window)
        return 1;

    foundation::qml::QmlAlertPresenter presenter(&engine, window);
    foundation::util::Alert::setPresenter(&presenter);
    const int result = app.exec();
    foundation::util::Alert::setPresenter(nullptr);
    return result;
}
