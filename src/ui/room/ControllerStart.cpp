#include "ui/room/ControllerStart.h"

#include "app/MainController.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/ISession.h"

namespace ui::room {

void ControllerStart::arm(QObject* controller, std::function<void()> start) {
    m_watch.reset();
    if (!controller || m_started)
        return;
    auto fire = [this, start](const QVariant& value) {
        if (m_started || !value.toBool())
            return;
        m_started = true;
        start();
    };
    // The watcher calls at once; a later true comes through the property's change report. The
    // watcher stays until this object goes (dropping it inside its own handler is not safe).
    m_watch = platform::ChainWatcher::bindSetter(controller, QStringLiteral("isInitialized"), fire);
}

QObject* defaultController() {
    return &app::MainController::instance();
}

services::ISession* currentSession(const QObject* controller) {
    QObject* session = controller ? controller->property("session").value<QObject*>() : nullptr;
    return dynamic_cast<services::ISession*>(session);
}

roomapi::HalvexAPI* currentAPI(const QObject* controller) {
    services::ISession* session = currentSession(controller);
    return session ? session->API() : nullptr;
}

roomapi::RoomState* currentRoom(const QObject* controller) {
    roomapi::HalvexAPI* api = currentAPI(controller);
    return api ? api->Room() : nullptr;
}

} // namespace ui::room
