#pragma once

#include <QString>
#include <QUrl>

namespace services {

// What leaving a room for its exit address means in a native app, where "the same window" of a web
// page does not exist: a relative address ("/", the default, included) leads back to the site list,
// an absolute http or https address opens in the browser (and the room is left), and anything else
// (another scheme, an address that does not parse) is refused, so the settings can never make the
// app open a script, a file or a custom scheme.
struct ExitRoomAction {
    enum Kind { ReturnToSiteList, OpenInBrowser, Refuse };
    Kind kind = Refuse;
    QUrl url; // the address to open, for OpenInBrowser

    bool operator==(const ExitRoomAction&) const = default;
};

ExitRoomAction exitRoomActionFor(const QString& exitRoomUrl);

} // namespace services
