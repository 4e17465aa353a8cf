#pragma once

#include <QString>

namespace app {

// The user's preferences kept on the device: the screen name last used to enter a room.
class UserPrefs {
public:
    static inline const QString SCREEN_NAME_KEY = QStringLiteral("screenName");

    UserPrefs() = delete;
    // The stored screen name; none when nothing (or no text) is stored.
    static QString screenName();
    static void setScreenName(const QString& name);
};

} // namespace app
