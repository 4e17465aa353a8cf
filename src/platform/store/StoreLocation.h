#pragma once

#include <QString>

namespace platform {

// The folder of the device store and the local shared store. In order of precedence: the folder given to
// setStoreLocation(), the environment variable HALVEX_STORE_DIR, QStandardPaths::AppDataLocation.
// Changing it flushes and drops the store instances, so the next instance() reads the new folder.
void setStoreLocation(const QString& dir);
QString storeLocation();

} // namespace platform
