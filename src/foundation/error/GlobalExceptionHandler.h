#pragma once

#include "foundation/error/IGlobalExceptionHandlerAction.h"

#include <memory>
#include <vector>

namespace platform {
class EventDispatcher;
class UncaughtErrorEvent;
} // namespace platform

namespace foundation::error {

// Receives every error that nothing else caught, hands it to its actions in order and then, unless
// told otherwise, suppresses the runtime's own display of it. The shell makes the one instance.
class GlobalExceptionHandler {
public:
    // Stores the application's source of uncaught-error events (platform::uncaughtErrorEvents() in the
    // app); must run before a handler is made.
    static void init(platform::EventDispatcher& uncaughtErrorSource);

    // Subscribes to the stored source; raises IllegalOperationError when init has not run.
    GlobalExceptionHandler();
    ~GlobalExceptionHandler();
    GlobalExceptionHandler(const GlobalExceptionHandler&) = delete;
    GlobalExceptionHandler& operator=(const GlobalExceptionHandler&) = delete;

    std::vector<std::shared_ptr<IGlobalExceptionHandlerAction>> handlerActions;
    bool preventDefault = true;

    // Tests: forgets the stored source.
    static void resetForTests();

private:
    void onUncaughtError(platform::UncaughtErrorEvent& event);

    platform::EventDispatcher* m_source;
};

} // namespace foundation::error
