#pragma once

#include <exception>

namespace foundation::error {

// One action of the global handler, given every uncaught thrown value (any type, not necessarily an
// error).
class IGlobalExceptionHandlerAction {
public:
    virtual ~IGlobalExceptionHandlerAction() = default;
    virtual void handle(const std::exception_ptr& error) = 0;
};

} // namespace foundation::error
