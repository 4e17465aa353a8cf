#include "services/ExitRoomAction.h"

namespace services {

ExitRoomAction exitRoomActionFor(const QString& exitRoomUrl) {
    const QString text = exitRoomUrl.trimmed();
    // An empty exit address leaves nowhere else to go than the site list.
    if (text.isEmpty())
        return {ExitRoomAction::ReturnToSiteList, {}};
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {ExitRoomAction::Refuse, {}};
    if (url.isRelative()) {
        // "//host/path" has no scheme but names another host: not a place inside the app.
        if (!url.host().isEmpty())
            return {ExitRoomAction::Refuse, {}};
        return {ExitRoomAction::ReturnToSiteList, {}};
    }
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return {ExitRoomAction::OpenInBrowser, url};
    return {ExitRoomAction::Refuse, {}};
}

} // namespace services
