#include "FeedReading.h"

#include "platform/resources/ResourceManager.h"
#include "standin/web/DemoData.h"
#include "standin/web/SiteFormats.h"
#include "standin/web/testing/WebStandin.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace standin::web;
using namespace standin::web::testing;

namespace {

// Fetches an address that the demo names and checks that this host serves it.
HttpResult fetchOwn(WebStandin& standin, const QString& address) {
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. A
    // foreign address is reported and then still requested, with its first characters cut off.
    EXPECT_TRUE(address.startsWith(standin.base())) << address.toStdString();
    return standin.get(address.mid(standin.base().size()));
}

} // namespace

TEST(DemoData, ServesFiveDistinctSitesWithEverythingTheirPagesName) {
    WebStandin standin({.demo = true});
    const QJsonArray sites =
        QJsonDocument::fromJson(standin.get(WebServices::SITE_SERVICE_PATH + "?type=getActiveSites").body)
            .array();
    ASSERT_EQ(sites.size(), 5);
    // Sets drop duplicates, so two sites that share a name or a colour leave fewer than five
    // entries at the end.
    QSet<QString> names, rooms, colours;
    QSet<QString> feedKinds;
    for (const QJsonValue& v : sites) {
        const QJsonObject site = v.toObject();
        names.insert(site.value("siteName").toString());
        rooms.insert(site.value("room").toString());
        const HttpResult logo = standin.get(site.value("logoUrl").toString());
        EXPECT_FALSE(QImage::fromData(logo.body).isNull()) << site.value("logoUrl").toString().toStdString();

        const FormPairs hero = decodeForm(standin
                                              .get(WebServices::SITE_SERVICE_PATH + "?affiliateUserId=" +
                                                   site.value("userId").toString() + "&type=getHeroById")
                                              .body);
        colours.insert(formValue(hero, "backgroundColor").value_or(""));
        EXPECT_FALSE(formValue(hero, "welcomeText").value_or("").isEmpty());
        // A picture may be left empty, but one that is named must decode as an image.
        for (const char* picture : {"logoURL", "iconURL", "portraitURL"}) {
            const QString path = formValue(hero, picture).value_or("");
            if (!path.isEmpty()) {
                EXPECT_FALSE(QImage::fromData(standin.get(path).body).isNull()) << path.toStdString();
            }
        }
        // The form states the portrait's size apart from the file, so the two can drift when a
        // picture is replaced. An image that fails to decode measures 0 by 0.
        const QImage portrait =
            QImage::fromData(standin.get(formValue(hero, "portraitURL").value_or("")).body);
        EXPECT_EQ(portrait.width(), formValue(hero, "portraitWidth").value_or("").toInt());
        EXPECT_EQ(portrait.height(), formValue(hero, "portraitHeight").value_or("").toInt());
        for (int i = 1; i <= 4; ++i) {
            const QString link = formValue(hero, QStringLiteral("link%1").arg(i)).value_or("");
            // Links to other hosts are skipped, which keeps the test independent of the network.
            if (link.startsWith(standin.base())) {
                EXPECT_EQ(fetchOwn(standin, link).status, 200) << link.toStdString();
            }
        }
        QString feed = formValue(hero, "RSSFeedUrl").value_or("");
        if (feed.isEmpty())
            feed = standin.base() + DEFAULT_FEED_PATH; // what the app falls back to
        const HttpResult blog = fetchOwn(standin, feed);
        // Keeps the part before the semicolon: "application/rss+xml; charset=utf-8" would count as
        // "application/rss+xml".
        feedKinds.insert(QString::fromLatin1(blog.contentType.left(blog.contentType.indexOf(';'))));
        bool ok = false;
        const auto entries = readFeedEntries(blog.body, &ok);
        EXPECT_TRUE(ok);
        EXPECT_GE(entries.size(), 2) << feed.toStdString();
        for (const auto& [link, title] : entries)
            EXPECT_EQ(fetchOwn(standin, link).status, 200) << link.toStdString();
    }
    EXPECT_EQ(names.size(), 5);
    EXPECT_EQ(colours.size(), 5);
    EXPECT_TRUE(rooms.contains("lounge"));
    // The five sites together must use both feed formats and no other type, so that the demo
    // exercises both paths of a feed reader.
    EXPECT_EQ(feedKinds, (QSet<QString>{"application/atom+xml", "application/rss+xml"}));
    EXPECT_EQ(standin.get("/intro.html").status, 200);
}

TEST(WebStandinFixture, PointsTheRoomBundleAtItselfForItsLifetime) {
    auto& resources = platform::ResourceManager::instance();
    const QString compiled = resources.getString("Room", "baseServerURL");
    const QString service = resources.getString("Room", "restServiceName");
    {
        WebStandin standin;
        EXPECT_EQ(resources.getString("Room", "baseServerURL"), standin.base());
        EXPECT_EQ(resources.getString("Room", "blogDefaultUrl"), standin.base() + DEFAULT_FEED_PATH);
        EXPECT_EQ(resources.getString("Room", "restServiceName"), service); // untouched
        // The address the app composes reaches the site web service.
        EXPECT_EQ(standin.get("/" + service + "?type=getActiveSites").body, QByteArray("[]"));
    }
    EXPECT_EQ(resources.getString("Room", "baseServerURL"), compiled);
}
