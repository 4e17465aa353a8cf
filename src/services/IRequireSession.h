#pragma once

namespace services {

class ISession;

// A service that is handed the session of its room entry once, after the session has built it.
class IRequireSession {
public:
    virtual ~IRequireSession() = default;
    virtual void Initialize(ISession& session) = 0;
};

} // namespace services
