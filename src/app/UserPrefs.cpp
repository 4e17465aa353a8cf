/*
 * Keeps the screen name in the shared device store; a write is flushed before the setter returns.
 */
#include "app/UserPrefs.h"

#include "platform/store/DeviceStore.h"

namespace app {

QString UserPrefs::screenName() {
    const QVariant v = platform::DeviceStore::instance().value(SCREEN_NAME_KEY);
    // No conversion takes place: a stored number 7 reads as no name, not as "7".
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

void UserPrefs::setScreenName(const QString& name) {
    platform::DeviceStore::instance().setValue(SCREEN_NAME_KEY, name);
    platform::DeviceStore::instance().flush();
}

} // namespace app
