#include "platform/rtmp/AddressResolver.h"

namespace platform::rtmp {

namespace {
AddressResolver::Function& current() {
    static AddressResolver::Function f;
    return f;
}
} // namespace

AddressResolver::Endpoint AddressResolver::resolve(const QString& host, quint16 port) {
    const auto& f = current();
    return f ? f(host, port) : Endpoint{host, port};
}

void AddressResolver::set(Function f) {
    current() = std::move(f);
}

} // namespace platform::rtmp
