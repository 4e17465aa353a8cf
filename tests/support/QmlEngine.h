#pragma once

#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>

namespace testsupport {

// Makes `engine` find the app's QML modules in the resources (Qt 6.4 does not look in their module
// folder by itself) and collect its warnings in `warnings` instead of printing them; `warnings`
// must outlive the engine.
inline void useAppModules(QQmlEngine& engine, QStringList& warnings) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            warnings << e.toString();
    });
}

} // namespace testsupport
