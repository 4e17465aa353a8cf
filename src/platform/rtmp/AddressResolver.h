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
    // The mapping installed now (empty: the identity).
    static Function current();

    // Installs a mapping for the lifetime of the object (tests); the one before comes back after.
    // Scopes nest: a mapping may pass the addresses it does not know to `previous()`.
    class Scope {
    public:
        explicit Scope(Function f) : m_previous(current()) { set(std::move(f)); }
        ~Scope() { set(m_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        Endpoint previous(const QString& host, quint16 port) const {
            return m_previous ? m_previous(host, port) : Endpoint{host, port};
        }

    private:
        Function m_previous;
    };
};

} // namespace platform::rtmp
