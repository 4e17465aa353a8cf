/*
 * Keeps the recently opened sites as JSON text in the device store. An add reads the list, stamps
 * or appends the site, trims the list and writes it all back; no list is held between calls.
 * Reading never fails outward: missing or unreadable data gives an empty list.
 */
#include "app/MRUSites.h"

#include "platform/core/Clock.h"
#include "platform/core/Logging.h"
#include "platform/store/DeviceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace app {

MRUSites& MRUSites::instance() {
    static MRUSites sites{Token{}};
    return sites;
}

std::shared_ptr<Sites> MRUSites::getMRUSites() const {
    const QVariant stored = platform::DeviceStore::instance().value(STORE_KEY);
    std::shared_ptr<Sites> sites;
    if (stored.isValid() && !stored.toString().isEmpty()) {
        QString error;
        sites = Sites::fromJson(stored.toString().toUtf8(), &error);
        if (!sites)
            qCWarning(lcSites) << "the stored recent sites are unreadable and count as none:" << error;
    }
    if (!sites)
        sites = std::make_shared<Sites>();
    sites->setFiltered(true);
    sites->setSort(Sites::Sort::ByLastEnteredNewestFirst);
    sites->filterList();
    return sites;
}

// Stamps the caller's site as well as the stored record.
void MRUSites::addMRUSite(Site& site) {
    const std::shared_ptr<Sites> sites = getMRUSites();
    const double now = double(platform::Clock::instance().now());
    site.setLastEnteredRoom(now);
    bool known = false;
    for (const auto& s : sites->sites()) {
        if (s->id() == site.id()) {
            s->setLastEnteredRoom(now);
            known = true;
        }
    }
    if (!known) {
        // Copied after the stamp, so the record carries the new time, and the list does not share
        // the caller's object.
        auto copy = Site::fromObject(site.toObject());
        sites->append(std::shared_ptr<Site>(std::move(copy)));
    }
    if (sites->sites().size() > MAX_MRU_SITES) {
        // Drop the oldest; the others keep their stored places.
        QList<std::shared_ptr<Site>> byAge = sites->sites();
        // NaN, a site with no entry time, counts as oldest. Compared directly, NaN would break the
        // ordering that sorting requires.
        std::stable_sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) {
            const double x = std::isnan(a->lastEnteredRoom()) ? -INFINITY : a->lastEnteredRoom();
            const double y = std::isnan(b->lastEnteredRoom()) ? -INFINITY : b->lastEnteredRoom();
            return x > y;
        });
        // With 21 sites this holds the one at index 20 of the newest-first order.
        const QList<std::shared_ptr<Site>> dropped = byAge.mid(MAX_MRU_SITES);
        // Runs backwards so that a removal does not shift the indexes still to be visited.
        for (qsizetype i = sites->sites().size() - 1; i >= 0; --i)
            if (dropped.contains(sites->sites().at(i)))
                sites->removeAt(i);
    }
    QJsonArray array;
    for (const auto& s : sites->sites())
        array.append(s->toObject());
    auto& store = platform::DeviceStore::instance();
    store.setValue(STORE_KEY, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    store.flush();
}

void MRUSites::deleteMRUSites() {
    auto& store = platform::DeviceStore::instance();
    store.remove(STORE_KEY);
    store.flush();
}

} // namespace app
