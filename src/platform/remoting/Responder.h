#pragma once

#include "Fault.h"

#include <functional>

namespace platform::remoting {

// The two continuations of one call. Either may be empty: a missing result handler ignores the
// result, a missing status handler sends the fault to the connection's default status handler.
struct Responder {
    std::function<void(const amf::Value& result)> onResult;
    std::function<void(const Fault& fault)> onStatus;
};

} // namespace platform::remoting
