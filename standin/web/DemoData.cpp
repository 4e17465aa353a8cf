#include "DemoData.h"

#include "Pictures.h"

#include <QTimeZone>

namespace standin::web {

namespace {

struct DemoSite {
    const char* room;
    const char* siteName;
    const char* description;
    const char* welcome;
    const char* firstName;
    const char* lastName;
    const char* city;
    quint32 background;
    quint32 text;
    bool hexColours;
    Motif motif;
    QSize portrait;
    bool ownLogo;
    Feed::Format feedFormat; // of its own feed, when it has one
    bool ownFeed;
    bool prefixedFeed;
    QList<QPair<QString, QString>> links; // address, title
    QStringList posts;
};

QByteArray page(const QString& title, const QString& body) {
    return QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body><h1>%1</h1><p>%2</p></body></html>\n")
        .arg(title.toHtmlEscaped(), body.toHtmlEscaped())
        .toUtf8();
}

StaticFile html(const QString& title, const QString& body) {
    return {QByteArrayLiteral("text/html; charset=utf-8"), page(title, body)};
}
StaticFile pngFile(QByteArray bytes) {
    return {QByteArrayLiteral("image/png"), std::move(bytes)};
}

QDateTime postDate(int daysBack) {
    return QDateTime(QDate(2024, 3, 1), QTime(18, 30), QTimeZone::utc()).addDays(-daysBack);
}

Feed makeFeed(SiteDirectory& dir, const QString& room, const QString& title, Feed::Format format,
              const QStringList& posts) {
    Feed feed;
    feed.format = format;
    feed.title = title;
    feed.link = QStringLiteral("/blog/%1/").arg(room);
    for (int i = 0; i < posts.size(); ++i) {
        const QString path = QStringLiteral("/blog/%1/post-%2.html").arg(room).arg(i + 1);
        feed.entries.append({posts[i], path, QStringLiteral("Notes from %1.").arg(title), postDate(i * 3)});
        dir.addFile(path, html(posts[i], QStringLiteral("A post of %1.").arg(title)));
    }
    dir.addFile(feed.link, html(title, QStringLiteral("All posts of %1.").arg(title)));
    return feed;
}

const QList<DemoSite>& demoSites() {
    static const QList<DemoSite> sites{
        {"lounge",
         "The Lounge",
         "The service's open room: everyone is welcome, any time of day.",
         "Welcome to the Lounge! Drop in, say hello and meet the hosts of every room.",
         "Ada",
         "Marlow",
         "Portland",
         0x7990AE,
         0xFFFFFF,
         false,
         Motif::Rings,
         QSize(180, 240),
         true,
         Feed::Format::Atom,
         true,
         false,
         {{"/pages/lounge/rules.html", "House rules"},
          {"/pages/lounge/schedule.html", "This week's schedule"},
          {"mailto:hosts@example.com", "Write to the hosts"}},
         {"Lounge opens its doors", "Meet the hosts: Thursday evening", "Tips for your first time on stage"}},
        {"bookcircle",
         "Harbour Book Circle",
         "A reading group that meets every second Sunday.\r\nBring the book, your questions and a friend.",
         "Pull up a chair: this month we read sea stories & harbour tales.",
         "Jonas",
         "Whitcombe",
         "Bristol",
         0x2E4A62,
         0xF5E6C8,
         true,
         Motif::Diamond,
         QSize(200, 200),
         true,
         Feed::Format::Rss,
         true,
         false,
         {{"/pages/bookcircle/reading-list.html", "Reading list"},
          {"/pages/bookcircle/notes.html", "Meeting notes"},
          {"https://example.org/books", "Our publisher friends"},
          {"/pages/bookcircle/join.html", "Join the circle"}},
         {"March: The Lighthouse Keeper", "February wrap-up", "How we pick our books",
          "A year of reading together"}},
        {"nightsky",
         "Night Sky Watchers",
         "Live talks about what to see in the sky tonight.",
         "Clear skies! Tonight: Jupiter, the Moon and a chance of meteors.",
         "Priya",
         "Okafor",
         "Tucson",
         0x101830,
         0xE0E8FF,
         false,
         Motif::Star,
         QSize(160, 220),
         true,
         Feed::Format::Atom,
         true,
         true,
         {{"/pages/nightsky/calendar.html", "Sky calendar"},
          {"https://example.org/astronomy", "Star charts"}},
         {"Meteor shower this weekend", "Finding Jupiter's moons", "Binoculars or telescope?"}},
        {"garden",
         "Garden Exchange",
         "Seeds + cuttings swap, and advice for balcony & backyard gardens.",
         "Grow, share, repeat: bring seeds + questions <any kind>.",
         "Mateo",
         "Lindqvist",
         "Uppsala",
         0xE8F3E0,
         0x234D20,
         false,
         Motif::Leaf,
         QSize(200, 260),
         false,
         Feed::Format::Rss,
         true,
         false,
         {},
         {"Spring sowing & planning", "Swap day: what to bring"}},
        {"chess",
         "Chess Corner",
         "Friendly games and analysis, beginners welcome.",
         "Your move. Join us for the weekly blitz and an opening of the week.",
         "Hana",
         "Kowalczyk",
         "Krakow",
         0x5A1E1E,
         0xFFF4E0,
         false,
         Motif::Checkers,
         QSize(180, 180),
         true,
         Feed::Format::Rss,
         false,
         false,
         {{"/pages/chess/openings.html", "Opening of the week"}, {"/pages/chess/ladder.html", "Club ladder"}},
         {}},
    };
    return sites;
}

} // namespace

void fillDemo(SiteDirectory& dir) {
    dir.addFile(SiteDirectory::SERVER_DEFAULT_LOGO, pngFile(drawServerDefaultLogo()));
    dir.addFile(QStringLiteral("/intro.html"), html(QStringLiteral("Welcome to Brevant"),
                                                    QStringLiteral("How rooms, speakers and chat work.")));
    dir.addFeed(DEFAULT_FEED_PATH,
                makeFeed(dir, QStringLiteral("news"), QStringLiteral("Brevant news"), Feed::Format::Rss,
                         {QStringLiteral("New rooms this week"), QStringLiteral("Hosting tips"),
                          QStringLiteral("The app on tablets")}));

    int index = 0;
    for (const DemoSite& d : demoSites()) {
        ++index;
        const QString room = QString::fromUtf8(d.room);
        Hero h;
        h.affiliateUserId = QString::number(1000 + index);
        h.fbAppSuffix = room;
        h.appId = QStringLiteral("demo-app-%1").arg(index);
        h.firstName = QString::fromUtf8(d.firstName);
        h.lastName = QString::fromUtf8(d.lastName);
        h.companyName = QString::fromUtf8(d.siteName);
        h.emailAddress = QStringLiteral("%1@example.com").arg(room);
        h.title = QStringLiteral("Host");
        h.phone = QStringLiteral("+1 555 01%1").arg(index, 2, 10, QLatin1Char('0'));
        h.city = QString::fromUtf8(d.city);
        h.siteName = QString::fromUtf8(d.siteName);
        h.welcomeText = QString::fromUtf8(d.welcome);
        h.siteDescription = QString::fromUtf8(d.description);
        h.publishFeedDescription = QStringLiteral("News from %1").arg(h.siteName);
        if (d.ownLogo) {
            h.logoUrl = QStringLiteral("/images/logos/%1.png").arg(room);
            dir.addFile(h.logoUrl, pngFile(drawLogo(d.background, d.text, d.motif)));
        }
        h.iconUrl = QStringLiteral("/images/icons/%1.png").arg(room);
        dir.addFile(h.iconUrl, pngFile(drawLogo(d.background, d.text, d.motif, 57)));
        h.portraitUrl = QStringLiteral("/images/portraits/%1.png").arg(room);
        h.portraitWidth = d.portrait.width();
        h.portraitHeight = d.portrait.height();
        dir.addFile(h.portraitUrl, pngFile(drawPortrait(d.background, d.text, d.portrait)));
        h.backgroundColor = d.background;
        h.textColor = d.text;
        h.hexColours = d.hexColours;
        for (int i = 0; i < d.links.size() && i < 4; ++i) {
            h.links[i] = d.links[i].first;
            h.linkTitles[i] = d.links[i].second;
            if (h.links[i].startsWith(u'/'))
                dir.addFile(h.links[i],
                            html(h.linkTitles[i], QStringLiteral("A page of %1.").arg(h.siteName)));
        }
        if (d.ownFeed) {
            h.rssFeedUrl = QStringLiteral("/blog/%1.xml").arg(room);
            Feed feed = makeFeed(dir, room, h.siteName, d.feedFormat, d.posts);
            feed.prefixedNames = d.prefixedFeed;
            dir.addFeed(h.rssFeedUrl, std::move(feed));
        }
        h.completed = true;
        h.active = true;
        h.version = QString::number(index);

        Site site;
        site.id = QString::number(index);
        site.ticket = room + QStringLiteral("-site-ticket"); // only its owner changes the page
        dir.addSite(std::move(site)).userId = h.affiliateUserId;
        dir.saveHero(h);
    }
}

} // namespace standin::web
