#pragma once

#include <QString>

class QObject;

namespace foundation::utils {

// The busy cursor with its global count, and the plain message pop-up.
class ViewUtils {
public:
    ViewUtils() = delete;

    // Only the calls that take the count from 0 to 1 and from 1 to 0 touch the cursor and the
    // `enabled` property of the component given with them. The count has no floor: callers pair every
    // busy call with one that ends it.
    static void setBusy(QObject* component, bool busy = true);
    static int busyCount();

    // Opens the message pop-up modal over the application and centres it one frame later.
    static void displayMessage(const QString& title, const QString& message);

    static void resetForTests();
};

} // namespace foundation::utils
