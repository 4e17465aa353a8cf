#pragma once

#include "services/IRequireSession.h"
#include "services/boundary/GatewayClient.h"
#include "services/boundary/ResourceBundleInfo.h"

#include <functional>

namespace services {
class ISession;
}

namespace services::boundary {

// The client of the resources gateway at the settings' ResourcesGatewayUrl.
class ResourcesService : public GatewayClient, public IRequireSession {
public:
    static inline const QString GET_LOCALE_RESOURCES = QStringLiteral("ResourcesService.GetLocaleResources");

    using ResultHandler = std::function<void(const ResourceBundleInfo&)>;
    using StatusHandler = std::function<void(const platform::remoting::Fault&)>;

    // Keeps the session and connects to its settings' resources gateway.
    void Initialize(ISession& session) override;

    // One call; the reply goes to `result`, a fault to `status` or else to the default handler.
    void GetLocaleResources(const QString& clientFileName, const QString& locale, ResultHandler result,
                            StatusHandler status = {});

    ISession* session() const { return m_session; }

private:
    ISession* m_session = nullptr;
};

} // namespace services::boundary
