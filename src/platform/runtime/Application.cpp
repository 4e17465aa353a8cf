/*
 * Runs Qt's event delivery inside guarded(); when a handler throws, handled is still false and
 * notify() returns that.
 */
#include "Application.h"

#include "platform/core/UncaughtErrors.h"

namespace platform {

Application::Application(int& argc, char** argv) : QGuiApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    guarded("event delivery", [&] { handled = QGuiApplication::notify(receiver, event); });
    return handled;
}

} // namespace platform
