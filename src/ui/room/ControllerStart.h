#pragma once

#include "platform/core/ChainWatcher.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace roomapi {
class HalvexAPI;
class RoomState;
} // namespace roomapi
namespace services {
class ISession;
}

namespace ui::room {

// The late start of the room components: runs `start` once, at once when the controller is already
// initialised, else when its isInitialized first turns true; after that it stops listening.
class ControllerStart {
public:
    ControllerStart() = default;
    ControllerStart(const ControllerStart&) = delete;
    ControllerStart& operator=(const ControllerStart&) = delete;

    void arm(QObject* controller, std::function<void()> start);
    bool started() const { return m_started; }

private:
    std::unique_ptr<platform::ChainWatcher> m_watch;
    bool m_started = false;
};

// The controller the room components follow when a screen gives them none: the app's one.
QObject* defaultController();

// What the controller holds now (null where a link is missing).
services::ISession* currentSession(const QObject* controller);
roomapi::HalvexAPI* currentAPI(const QObject* controller);
roomapi::RoomState* currentRoom(const QObject* controller);

} // namespace ui::room
