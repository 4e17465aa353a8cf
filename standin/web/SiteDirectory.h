#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace standin::web {

// A site's public page as the service keeps it. Picture and feed addresses are paths on this host
// ("/images/...") or full addresses; paths are completed with the host's address where the reply
// format needs a full one.
struct Hero {
    QString affiliateUserId, fbAppSuffix, appId, firstName, lastName, companyName, emailAddress, title, phone,
        city, state, zip, siteName, welcomeText, siteDescription, publishFeedDescription;
    QString logoUrl, iconUrl, portraitUrl;
    qint32 portraitWidth = 0;
    qint32 portraitHeight = 0;
    quint32 backgroundColor = 0; // 0xRRGGBB
    quint32 textColor = 0;
    bool hexColours = false; // written as "0x7990AE" instead of decimal, as some hosts' pages do
    std::array<QString, 4> links;
    std::array<QString, 4> linkTitles;
    QString rssFeedUrl; // empty: the client falls back to its default feed
    bool completed = false;
    bool active = false;
    QString version;
};

// One row of the active-sites list.
struct Site {
    QString id; // a decimal id goes out as a JSON number, anything else as a string
    QString userId;
    QString room;
    QString siteName;
    QString siteDescription;
    QString logoUrl; // a path on this host, or empty
    bool active = true;
    std::optional<Hero> hero; // none: the hero request gets an empty reply
    QString ticket;           // when set, hero posts for this site must carry it
};

struct FeedEntry {
    QString title;
    QString link; // a path on this host or a full address
    QString summary;
    QDateTime updated;
};

struct Feed {
    enum class Format { Atom, Rss };
    Format format = Format::Rss;
    QString title;
    QString link;
    QList<FeedEntry> entries;
    bool prefixedNames = false; // Atom elements written as "atom:feed", "atom:entry", ...
    QString serverError;        // non-empty: the feed host answers "error" + this text instead
};

struct StaticFile {
    QByteArray contentType;
    QByteArray bytes;
};

// Everything the web services serve: the sites with their heroes, the blog feeds and the files
// (pictures, pages) by path. Tests and the demo fill it; hero posts change it.
class SiteDirectory {
public:
    // The logo path the service names for "no logo chosen"; the app shows its own default then.
    static inline const QString SERVER_DEFAULT_LOGO = QStringLiteral("/images/serverDefaultLogo.png");

    const QList<Site>& sites() const { return m_sites; }
    QList<Site> activeSites() const;
    Site& addSite(Site site);
    Site* siteByUserId(const QString& userId);
    Site* siteByRoom(const QString& room); // rooms compare without regard to case
    void clear();

    // Stores a posted hero: updates the site of its affiliate or appends a new active one, and
    // takes the list row's room, name, description, logo and activity from the hero.
    Site& saveHero(const Hero& hero);

    void addFeed(const QString& path, Feed feed) { m_feeds.insert(path, std::move(feed)); }
    const Feed* feed(const QString& path) const;
    const QHash<QString, Feed>& feeds() const { return m_feeds; }

    void addFile(const QString& path, StaticFile file) { m_files.insert(path, std::move(file)); }
    const StaticFile* file(const QString& path) const;
    const QHash<QString, StaticFile>& files() const { return m_files; }

private:
    QString nextId() const;

    QList<Site> m_sites;
    QHash<QString, Feed> m_feeds;
    QHash<QString, StaticFile> m_files;
};

} // namespace standin::web
