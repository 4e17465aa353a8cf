#pragma once

#include "app/RSSEntry.h"

#include <QList>
#include <memory>

namespace app {

class XmlElement;

// The blog entries of a feed document: one per "entry" of an Atom "feed", or per "item" of the
// "channel" of an RSS "rss", in document order. Any other document gives no entries.
class FeedReader {
public:
    static QList<std::shared_ptr<RSSEntry>> entries(const XmlElement& root);
};

} // namespace app
