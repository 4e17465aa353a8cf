#pragma once

#include <QString>
#include <functional>

namespace platform::rtmp {

// Where a transport really connects for an address's (host, port). Every client transport asks
// this before opening, so tests map the fixed ports of the schemes (RTMPT's 80) onto free ones.
class AddressResolver {
public:
    struct Endpoint {
        QString host;
        quint16 port = 0;
        bool operator==(const Endpoint&) const = default;
    };
    using Function = std::function<Endpoint(const QString& host, quint16 port)>;

    static Endpoint resolve(const QString& host, quint16 port);
    // Installs a mapping; an empty function restores the identity.
    static void set(Function f);

    // Installs a mapping for the lifetime of the object (tests).
    class Scope {
    public:
        explicit Scope(Function f) { set(std::move(f)); }
        ~Scope() { set({}); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace platform::rtmp
