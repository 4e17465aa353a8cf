#pragma once

#include <QString>

namespace app {

// Deployment texts of the "Room" bundle that the site directory uses. Read at each use, so a bundle
// replaced at run time (a test's stand-in, a deployment's settings) takes effect at once.
struct RoomTexts {
    static inline const QString BUNDLE = QStringLiteral("Room");
    static QString get(const QString& key);
    static QString baseServerURL() { return get(QStringLiteral("baseServerURL")); }
    static QString blogDefaultUrl() { return get(QStringLiteral("blogDefaultUrl")); }
};

} // namespace app
