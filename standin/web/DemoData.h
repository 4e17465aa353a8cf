#pragma once

#include "SiteDirectory.h"

namespace standin::web {

// Fills the directory with the demo: five active sites with heroes (colours, links, logos, icons,
// portraits), their blog feeds in Atom and RSS, the default feed, the service's default logo,
// the introductory page and small pages behind every link and blog entry.
void fillDemo(SiteDirectory& directory);

// The path of the default blog feed (the client's fallback feed names it on this host).
inline const QString DEFAULT_FEED_PATH = QStringLiteral("/blog/default.xml");

} // namespace standin::web
