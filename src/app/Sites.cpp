/*
 * Parses a site list and keeps a filtered, sorted view of it. The sites are owned in arrival
 * order, while the view holds plain pointers to them. Changing the list, the search text, the
 * filter switch or the sort leaves the view as it was until filterList() runs.
 */
#include "app/Sites.h"

#include <QCollator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

namespace app {

// All or nothing: a single element that is not an object discards the whole list.
std::shared_ptr<Sites> Sites::fromJson(const QByteArray& text, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = QStringLiteral("not JSON (%1 at offset %2)")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return nullptr;
    }
    if (!doc.isArray()) {
        if (error)
            *error = QStringLiteral("not a JSON array of sites");
        return nullptr;
    }
    const QJsonArray array = doc.array();
    // Checked before any site is built; exactly MAX_SITES elements still pass.
    if (array.size() > MAX_SITES) {
        if (error)
            *error = QStringLiteral("more than %1 sites").arg(MAX_SITES);
        return nullptr;
    }
    auto sites = std::make_shared<Sites>();
    for (const QJsonValue& v : array) {
        if (!v.isObject()) {
            if (error)
                *error = QStringLiteral("a site that is not a JSON object");
            return nullptr;
        }
        sites->append(std::shared_ptr<Site>(Site::fromObject(v.toObject())));
    }
    // Both settings must precede filterList(), which reads them. The search text is still empty,
    // so every site passes and the first view is the whole list by name.
    sites->m_filtered = true;
    sites->m_sort = Sort::BySiteName;
    sites->filterList();
    return sites;
}

// The first site whose room is exactly "lounge" is kept and later ones do not replace it. The
// check has to come before the move, which empties the pointer. The site must not be null.
void Sites::append(std::shared_ptr<Site> site) {
    if (!m_lounge && site->room() == QLatin1String("lounge"))
        m_lounge = site;
    m_sites.append(std::move(site));
}

void Sites::setSearchText(const QString& text) {
    writeProperty(this, m_searchText, text, "searchText", &Sites::searchTextChanged);
}

bool Sites::passes(const Site& site) {
    if (!m_filtered || m_searchText.isEmpty())
        return true;
    writeProperty(this, m_searchTextLength, int(m_searchText.size()), "searchTextLength",
                  &Sites::searchTextLengthChanged);
    // A prefix match on the room, not the site name, ignoring case: "LO" finds "lounge".
    return site.room().toLower().startsWith(m_searchText.toLower());
}

// Builds the new view aside and swaps it in before the signal, so listeners read the finished
// list. Sort::None keeps arrival order, and the stable sorts keep it among equal sites.
void Sites::filterList() {
    QList<Site*> view;
    for (const auto& s : m_sites)
        if (passes(*s))
            view.append(s.get());
    if (m_sort == Sort::BySiteName) {
        QCollator collator; // the user's locale order
        std::stable_sort(view.begin(), view.end(), [&](const Site* a, const Site* b) {
            return collator.compare(a->siteName(), b->siteName()) < 0;
        });
    } else if (m_sort == Sort::ByLastEnteredNewestFirst) {
        std::stable_sort(view.begin(), view.end(), [](const Site* a, const Site* b) {
            // NaN compares false with everything, which would break the ordering the sort
            // requires. As minus infinity, sites never entered go last: 5, NaN, 9 becomes 9, 5,
            // NaN.
            const double x = std::isnan(a->lastEnteredRoom()) ? -INFINITY : a->lastEnteredRoom();
            const double y = std::isnan(b->lastEnteredRoom()) ? -INFINITY : b->lastEnteredRoom();
            return x > y;
        });
    }
    m_view = std::move(view);
    emit viewChanged();
}

QList<QObject*> Sites::viewObjects() const {
    QList<QObject*> out;
    for (Site* s : m_view)
        out.append(s);
    return out;
}

} // namespace app
