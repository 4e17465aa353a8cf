#pragma once

#include "platform/resources/ResourceManager.h"

#include <QString>

namespace ui::room {

// A text of the "Room" bundle for the room screens; the key itself where the bundle lacks it.
inline QString roomText(const char* key) {
    return platform::ResourceManager::instance().text(QStringLiteral("Room"), QString::fromLatin1(key));
}

} // namespace ui::room
