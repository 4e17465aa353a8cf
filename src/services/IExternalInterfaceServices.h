#pragma once

namespace services {

class ISession;

// The bridge that passes the library's events to the script of a hosting web page.
class IExternalInterfaceServices {
public:
    virtual ~IExternalInterfaceServices() = default;
    virtual void Initialize(ISession& session) = 0;
    virtual void OnRoomReady() = 0;
};

} // namespace services
