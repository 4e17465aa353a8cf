#include "platform/rtmp/AddressResolver.h"

namespace platform::rtmp {

namespace {
AddressResolver::Function& installed() {
    static AddressResolver::Function f;
    return f;
}
} // namespace

AddressResolver::Endpoint AddressResolver::resolve(const QString& host, quint16 port) {
    const auto& f = installed();
    return f ? f(host, port) : Endpoint{host, port};
}

void AddressResolver::set(Function f) {
    installed() = std::move(f);
}

AddressResolver::Function AddressResolver::current() {
    return installed();
}

} // namespace platform::rtmp
