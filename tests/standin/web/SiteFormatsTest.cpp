#include "FeedReading.h"

#include "standin/web/SiteFormats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace standin::web;

namespace {

// No test here connects to this address. It is the prefix that goes before host-relative links on
// the way out and comes off again when a posted form is read.
const QString BASE = QStringLiteral("http://127.0.0.1:18080");

// Filled so that the encoding rules show: a plus and an ampersand in the texts, a relative link
// beside a mailto one, and several fields left empty. A value changed here must change in the
// expected reply and in the posted form below as well.
Hero smallHero() {
    Hero h;
    h.affiliateUserId = QStringLiteral("1001");
    h.fbAppSuffix = QStringLiteral("garden");
    h.siteName = QStringLiteral("Seeds + cuttings");
    h.welcomeText = QStringLiteral("Hi & welcome");
    h.logoUrl = QStringLiteral("/images/logos/garden.png");
    h.portraitUrl = QStringLiteral("/images/portraits/garden.png");
    h.portraitWidth = 200;
    h.portraitHeight = 260;
    // Sent in decimal unless hexColours is set: 0x79 * 65536 + 0x90 * 256 + 0xAE = 7966894.
    h.backgroundColor = 0x7990AE;
    h.textColor = 0xFFFFFF;
    h.links[0] = QStringLiteral("/pages/a.html");
    h.linkTitles[0] = QStringLiteral("Page A");
    h.links[1] = QStringLiteral("mailto:x@example.com");
    h.linkTitles[1] = QStringLiteral("Mail");
    h.rssFeedUrl = QStringLiteral("/blog/garden.xml");
    h.completed = true;
    h.active = true;
    h.version = QStringLiteral("3");
    return h;
}

} // namespace

TEST(SiteFormats, SiteListIsAJsonArrayOfSiteObjects) {
    Site numeric;
    numeric.id = QStringLiteral("7");
    numeric.userId = QStringLiteral("1001");
    numeric.room = QStringLiteral("Lounge");
    numeric.siteName = QStringLiteral("The Lounge");
    numeric.siteDescription = QStringLiteral("Line one\r\nline two");
    numeric.logoUrl = QStringLiteral("/img/a.png");
    // An id that is not a number has to stay a JSON string, and an empty logo is still sent, as an
    // empty string.
    Site textual = numeric;
    textual.id = QStringLiteral("site-8");
    textual.logoUrl.clear();

    // The id 7 goes out without quotes although the field is text, while userId keeps its quotes.
    // The keys are in alphabetical order because QJsonObject sorts them. Inside the raw literal,
    // \r\n is the JSON escape and not a line break.
    EXPECT_EQ(
        siteListJson({numeric}),
        QByteArray(
            R"([{"id":7,"logoUrl":"/img/a.png","room":"Lounge","siteDescription":"Line one\r\nline two",)"
            R"("siteName":"The Lounge","userId":"1001"}])"));
    const QJsonArray list = QJsonDocument::fromJson(siteListJson({numeric, textual})).array();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].toObject().value("id"), QJsonValue("site-8"));
    EXPECT_EQ(list[1].toObject().value("logoUrl"), QJsonValue(""));
    EXPECT_EQ(siteListJson({}), QByteArray("[]"));
}

TEST(SiteFormats, HeroReplyCarriesEveryVariableFormEncoded) {
    // Unset fields are sent with an empty value, a blank becomes + and a real plus %2B. The logo
    // and portrait keep their relative paths, while link1 and RSSFeedUrl get BASE in front; the
    // mailto link is left as it is.
    EXPECT_EQ(
        heroForm(smallHero(), BASE),
        QByteArray("affiliateUserId=1001&fbAppSuffix=garden&appId=&firstName=&lastName=&companyName="
                   "&emailAddress=&title=&phone=&city=&state=&zip=&siteName=Seeds+%2B+cuttings"
                   "&welcomeText=Hi+%26+welcome&siteDescription=&publishFeedDescription="
                   "&logoURL=%2Fimages%2Flogos%2Fgarden.png&iconURL="
                   "&portraitURL=%2Fimages%2Fportraits%2Fgarden.png&portraitWidth=200&portraitHeight=260"
                   "&backgroundColor=7966894&textColor=16777215"
                   "&link1=http%3A%2F%2F127.0.0.1%3A18080%2Fpages%2Fa.html&link1Title=Page+A"
                   "&link2=mailto%3Ax%40example.com&link2Title=Mail&link3=&link3Title=&link4=&link4Title="
                   "&RSSFeedUrl=http%3A%2F%2F127.0.0.1%3A18080%2Fblog%2Fgarden.xml"
                   "&completed=true&active=true&version=3"));
    Hero hex = smallHero();
    hex.hexColours = true;
    // A small value shows the padding to six digits: without it the text would be 0xF.
    hex.textColor = 0x00000F;
    const FormPairs v = heroVariables(hex, BASE);
    EXPECT_EQ(formValue(v, "backgroundColor"), QStringLiteral("0x7990AE"));
    EXPECT_EQ(formValue(v, "textColor"), QStringLiteral("0x00000F"));
    hex.rssFeedUrl.clear(); // no feed of its own: the client uses its default
    // An empty address must stay empty; with BASE put in front it would turn into the bare host
    // address.
    EXPECT_EQ(formValue(heroVariables(hex, BASE), "RSSFeedUrl"), QString(""));
}

TEST(SiteFormats, PostedHeroFormReadsBackAsItWentIn) {
    // What the clients post: resolved picture addresses, "PortraitURL" with a capital P.
    const QByteArray posted =
        "affiliateUserId=1001&fbAppSuffix=garden&fbAppSuffixCheckPoint=garden&siteName=Seeds%20%2B%20cuttings"
        "&welcomeText=Hi+%26+welcome&iconURL=&logoURL=http%3A%2F%2F127.0.0.1%3A18080%2Fimages%2Flogos%"
        "2Fgarden.png"
        "&PortraitURL=http://127.0.0.1:18080/images/portraits/garden.png&portraitWidth=200&portraitHeight=260"
        "&backgroundColor=7966894&textColor=16777215&link1=http%3A%2F%2F127.0.0.1%3A18080%2Fpages%2Fa.html"
        "&link1Title=Page%20A&link2=mailto:x@example.com&link2Title=Mail&link3=&link3Title=&link4=&"
        "link4Title="
        "&RSSFeedUrl=http%3A%2F%2F127.0.0.1%3A18080%2Fblog%2Fgarden.xml&completed=true&active=true&version=3";
    // The post writes blanks both as %20 and as +, leaves some addresses unescaped and carries
    // fbAppSuffixCheckPoint, which the reply does not have. None of this may change the resulting
    // hero.
    const Hero h = heroFromForm(decodeForm(posted), BASE);
    EXPECT_EQ(heroForm(h, BASE), heroForm(smallHero(), BASE));
    EXPECT_EQ(h.portraitUrl, QStringLiteral("/images/portraits/garden.png"));
    // The comparison above sees only the encoded link, which carries BASE anyway. This looks at
    // the stored value, from which it must have been removed.
    EXPECT_EQ(h.links[0], QStringLiteral("/pages/a.html"));

    // Here the portrait comes under the reply's own spelling, portraitURL, which has to be read as
    // well as PortraitURL.
    const Hero other =
        heroFromForm(decodeForm("logoURL=http://elsewhere/a.png&portraitURL=/p.png&active=TRUE"), BASE);
    EXPECT_EQ(other.logoUrl, QStringLiteral("http://elsewhere/a.png")); // not this host: kept
    EXPECT_EQ(other.portraitUrl, QStringLiteral("/p.png"));
    EXPECT_FALSE(other.active); // only the exact text "true"
}

TEST(SiteFormats, FeedsAreAtomOrRssWithEntriesInOrder) {
    Feed feed;
    feed.title = QStringLiteral("Tom & Jerry <news>");
    feed.link = QStringLiteral("/blog/x/");
    feed.entries = {
        {QStringLiteral("First & best"), QStringLiteral("/blog/x/1.html"), QStringLiteral("s"), {}},
        {QStringLiteral("Second"), QStringLiteral("https://example.org/2"), QStringLiteral("s"), {}}};
    // Each pair is address, then title, the reverse of the entries above. The relative link must
    // come out with BASE in front, the https one unchanged.
    const QList<QPair<QString, QString>> expected{{BASE + "/blog/x/1.html", "First & best"},
                                                  {"https://example.org/2", "Second"}};
    for (const auto format : {Feed::Format::Atom, Feed::Format::Rss}) {
        for (const bool prefixed : {false, true}) {
            feed.format = format;
            feed.prefixedNames = prefixed;
            const QByteArray xml = feedXml(feed, BASE);
            bool ok = false;
            EXPECT_EQ(readFeedEntries(xml, &ok), expected) << xml.toStdString();
            EXPECT_TRUE(ok);
            // Compares two booleans: the prefixed tag must be present for prefixed Atom and absent
            // in the other three combinations, so a prefixedNames switch without effect would fail
            // here.
            EXPECT_EQ(xml.contains("<atom:entry>"), format == Feed::Format::Atom && prefixed);
        }
    }
    feed.format = Feed::Format::Atom;
    feed.prefixedNames = false;
    // Uses a parser because the tag's text alone does not show which namespace the element belongs
    // to.
    QXmlStreamReader atom(feedXml(feed, BASE));
    atom.readNextStartElement();
    EXPECT_EQ(atom.name(), QLatin1String("feed"));
    EXPECT_EQ(atom.namespaceUri(), QLatin1String("http://www.w3.org/2005/Atom"));
}

TEST(SiteFormats, MalformedSamplesDoNotParse) {
    QJsonParseError error;
    QJsonDocument::fromJson(malformedJson(), &error);
    EXPECT_NE(error.error, QJsonParseError::NoError);
    // Starts as true so that the check passes only if the reader reports the failure itself; the
    // feed test starts from false for the same reason.
    bool ok = true;
    readFeedEntries(malformedFeed(), &ok);
    EXPECT_FALSE(ok);
    // A piece without an equals sign is kept as a name with an empty value, not dropped.
    EXPECT_TRUE(decodeForm(malformedForm()).contains({QStringLiteral("noEqualsSign"), QString()}));
}
