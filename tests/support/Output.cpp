/*
 * Builds the paths for test output and makes their folders on the way, so a caller can write at
 * once.
 */
#include "support/Output.h"

#include <QDir>
#include <QFileInfo>

namespace testsupport {

QString outputDir(const QString& folder) {
    // The fallback is relative to the directory the test is run from.
    const QString dir =
        qEnvironmentVariable("HALVEX_TEST_OUTPUT", QDir::currentPath() + QStringLiteral("/test-output")) +
        QLatin1Char('/') + folder;
    QDir().mkpath(dir);
    return dir;
}

QString outputPath(const QString& folder, const QString& file) {
    const QString path = outputDir(folder) + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).absolutePath()); // a file may name a sub-folder
    return path;
}

} // namespace testsupport
