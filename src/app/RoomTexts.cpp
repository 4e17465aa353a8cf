/*
 * Looks a key up in the bundle and turns a null result into an empty string.
 */
#include "app/RoomTexts.h"

#include "platform/resources/ResourceManager.h"

namespace app {

QString RoomTexts::get(const QString& key) {
    const QString text = platform::ResourceManager::instance().getString(BUNDLE, key);
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace app
