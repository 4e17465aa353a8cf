/*
 * Resolves the folder anew on each call, while stores already open keep the one they were built
 * with.
 */
#include "StoreLocation.h"

#include "DeviceStore.h"
#include "SharedStore.h"

#include <QStandardPaths>

namespace platform {

namespace {
QString& explicitLocation() {
    static QString dir;
    return dir;
}
} // namespace

// An empty folder drops the explicit choice, so the environment variable or system location
// applies again.
void setStoreLocation(const QString& dir) {
    explicitLocation() = dir;
    DeviceStore::resetInstance();
    SharedStore::resetInstance();
}

QString storeLocation() {
    if (!explicitLocation().isEmpty())
        return explicitLocation();
    const QString env = qEnvironmentVariable("HALVEX_STORE_DIR");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace platform
