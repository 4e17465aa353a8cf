#pragma once

#include <QObject>

namespace roomapi {

class HalvexAPI;

// The hosting web page's unload hook. This client runs in no web page, so the hook installs
// nothing.
class ExternalInterfaceServices : public QObject {
    Q_OBJECT
public:
    explicit ExternalInterfaceServices(HalvexAPI& api) : m_api(api) {}

    // Traces that there is no page bridge and returns false.
    bool HookJavaScriptOnUnloadEvent();

private:
    [[maybe_unused]] HalvexAPI& m_api;
};

} // namespace roomapi
