#include "app/FeedReader.h"

#include "app/XmlTree.h"

#include <QUrl>

namespace app {

namespace {

bool isWebAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// An Atom id is often a web address, but it may be a tag or a URN ("urn:uuid:..."), which cannot be
// opened: the entry then links through its link element (the "alternate" one, or the first).
QString atomLink(const XmlElement& entry) {
    const QString id = entry.childText(QStringLiteral("id")).trimmed();
    if (isWebAddress(id))
        return id;
    QString first;
    for (const XmlElement* link : entry.childrenNamed(QStringLiteral("link"))) {
        const QString href = link->attributes.value(QStringLiteral("href")).trimmed();
        if (href.isEmpty())
            continue;
        const QString rel = link->attributes.value(QStringLiteral("rel"));
        if (rel.isEmpty() || rel == QLatin1String("alternate"))
            return href;
        if (first.isEmpty())
            first = href;
    }
    return first.isEmpty() ? id : first;
}

} // namespace

QList<std::shared_ptr<RSSEntry>> FeedReader::entries(const XmlElement& root) {
    QList<std::shared_ptr<RSSEntry>> out;
    if (root.name == QLatin1String("feed")) {
        for (const XmlElement* e : root.childrenNamed(QStringLiteral("entry")))
            out.append(
                std::make_shared<RSSEntry>(atomLink(*e), e->childText(QStringLiteral("title")).trimmed()));
    } else if (root.name == QLatin1String("rss")) {
        if (const XmlElement* channel = root.child(QStringLiteral("channel")))
            for (const XmlElement* item : channel->childrenNamed(QStringLiteral("item")))
                out.append(std::make_shared<RSSEntry>(item->childText(QStringLiteral("link")).trimmed(),
                                                      item->childText(QStringLiteral("title")).trimmed()));
    }
    return out;
}

} // namespace app
