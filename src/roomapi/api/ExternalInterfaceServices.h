#pragma once

#include <QObject>
#include <QString>

namespace roomapi {

class HalvexAPI;

// The hosting web page's unload hook. This client runs in no web page, so the hook installs
// nothing; the leave handler is what a page would call on unloading.
class ExternalInterfaceServices : public QObject {
    Q_OBJECT
public:
    explicit ExternalInterfaceServices(HalvexAPI& api) : m_api(api) {}

    // Traces that there is no page bridge and returns false.
    bool HookJavaScriptOnUnloadEvent();
    // Leaves every speakers queue Me is in and ejects Me, without disconnecting.
    void onPageUnload();
    // The page script that would chain the page's before-unload handler to onPageUnload, for the
    // client element of that name.
    static QString unloadScript(const QString& elementName);

private:
    HalvexAPI& m_api;
};

} // namespace roomapi
