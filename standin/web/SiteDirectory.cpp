/*
 * Holds the sites in a list searched from the front, and the feeds and files in hashes by path.
 * The pointers and references handed out lead into these containers, so adding or clearing entries
 * can leave them dangling; they are for use at once.
 */
#include "SiteDirectory.h"

namespace standin::web {

QList<Site> SiteDirectory::activeSites() const {
    QList<Site> out;
    for (const Site& s : m_sites) {
        if (s.active)
            out.append(s);
    }
    return out;
}

Site& SiteDirectory::addSite(Site site) {
    if (site.id.isEmpty())
        site.id = nextId();
    m_sites.append(std::move(site));
    return m_sites.last();
}

Site* SiteDirectory::siteByUserId(const QString& userId) {
    for (Site& s : m_sites) {
        if (s.userId == userId)
            return &s;
    }
    return nullptr;
}

Site* SiteDirectory::siteByRoom(const QString& room) {
    for (Site& s : m_sites) {
        if (s.room.compare(room, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

void SiteDirectory::clear() {
    m_sites.clear();
    m_feeds.clear();
    m_files.clear();
}

Site& SiteDirectory::saveHero(const Hero& hero) {
    Site* site = siteByUserId(hero.affiliateUserId);
    if (!site) {
        Site fresh;
        fresh.userId = hero.affiliateUserId;
        site = &addSite(std::move(fresh));
    }
    // The id and the ticket are not touched, so a site keeps both through hero posts. The other
    // row fields follow the hero even when empty, except the logo, which falls back to the default
    // path.
    site->room = hero.fbAppSuffix;
    site->siteName = hero.siteName;
    site->siteDescription = hero.siteDescription;
    site->logoUrl = hero.logoUrl.isEmpty() ? SERVER_DEFAULT_LOGO : hero.logoUrl;
    site->active = hero.active;
    site->hero = hero;
    return *site;
}

const Feed* SiteDirectory::feed(const QString& path) const {
    auto it = m_feeds.constFind(path);
    return it == m_feeds.constEnd() ? nullptr : &it.value();
}

const StaticFile* SiteDirectory::file(const QString& path) const {
    auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : &it.value();
}

QString SiteDirectory::nextId() const {
    // Ids that are not decimal are passed over: "3", "7" and "abc" give "8", and an empty list
    // gives "1".
    qlonglong highest = 0;
    for (const Site& s : m_sites) {
        bool ok = false;
        const qlonglong n = s.id.toLongLong(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return QString::number(highest + 1);
}

} // namespace standin::web
