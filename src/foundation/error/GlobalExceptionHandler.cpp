/*
 * Connects a handler to the source of uncaught errors for exactly as long as the handler lives.
 * The source is stored first, the constructor takes its own copy of the pointer and subscribes,
 * and the destructor unsubscribes from that same source even if the stored one has changed since.
 */
#include "foundation/error/GlobalExceptionHandler.h"

#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"

namespace foundation::error {
namespace {

// Returns a reference to the pointer, so the callers can assign it as well as read it.
platform::EventDispatcher*& loaderInfo() {
    static platform::EventDispatcher* source = nullptr;
    return source;
}

} // namespace

void GlobalExceptionHandler::init(platform::EventDispatcher& uncaughtErrorSource) {
    loaderInfo() = &uncaughtErrorSource;
}

void GlobalExceptionHandler::resetForTests() {
    loaderInfo() = nullptr;
}

GlobalExceptionHandler::GlobalExceptionHandler() : m_source(loaderInfo()) {
    // Throwing here means the destructor does not run, so it can use m_source without a null test.
    if (!m_source)
        throw platform::IllegalOperationError(
            QStringLiteral("GlobalExceptionHandler.init must run before a handler is made"));
    m_source->addEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR, this,
                               &GlobalExceptionHandler::onUncaughtError);
}

GlobalExceptionHandler::~GlobalExceptionHandler() {
    // The source is not owned and has to outlive the handler, since it is used here.
    m_source->removeEventListener(platform::UncaughtErrorEvent::UNCAUGHT_ERROR, this,
                                  &GlobalExceptionHandler::onUncaughtError);
}

void GlobalExceptionHandler::onUncaughtError(platform::UncaughtErrorEvent& event) {
    // An action that throws ends the loop here, and the runtime's own display then follows.
    const auto actions = handlerActions; // an action may change the list
    for (const auto& action : actions)
        if (action)
            action->handle(event.error);
    if (preventDefault)
        event.preventDefault();
}

} // namespace foundation::error
