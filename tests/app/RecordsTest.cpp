/*
 * Checks how server replies become records: form-encoded text into a Hero, JSON into Sites, XML
 * into feed entries, plus the small text rules of the REST service. Most cases feed literal text
 * to a decoder and compare the fields, with tables that set values on both sides of a limit. Hero
 * and site records also read default addresses from the "Room" bundle, so their tests use a
 * fixture that installs known texts. Decoders report refusal by an empty result and a reason.
 */
#include "app/FeedReader.h"
#include "app/FormVariables.h"
#include "app/Hero.h"
#include "app/RESTService.h"
#include "app/Sites.h"
#include "app/XmlTree.h"
#include "platform/resources/ResourceManager.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// The "Room" texts the records read, set to known values for each test.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResourceManager::instance().addResourceBundle(
            QStringLiteral("en_US"), QStringLiteral("Room"),
            {{QStringLiteral("baseServerURL"), QStringLiteral("http://host")},
             {QStringLiteral("blogDefaultUrl"), QStringLiteral("http://host/blog/default.xml")},
             {QStringLiteral("siteListDefaultLogo"), QStringLiteral("images/defaultLogo.png")},
             {QStringLiteral("siteServerSideDefaulLogo"), QStringLiteral("/images/serverDefaultLogo.png")}});
    }
    void TearDown() override { platform::ResourceManager::resetInstance(); }
};

// For replies that must decode; a refusal puts its reason into the failure message.
std::unique_ptr<Hero> hero(const char* reply) {
    QString error;
    auto h = Hero::fromReply(QByteArray(reply), &error);
    EXPECT_TRUE(h) << error.toStdString();
    return h;
}

} // namespace

TEST_F(RecordsTest, HeroWithOnlyColoursHasNoneTextsEmptyPicturesAndTheDefaultFeed) {
    auto h = hero("backgroundColor=0x7990AE&textColor=16777215");
    EXPECT_EQ(h->backgroundColor(), 0x7990AEu);
    // The decimal 16777215 is 0xFFFFFF, so both notations are covered in one reply.
    EXPECT_EQ(h->textColor(), 0xFFFFFFu);
    EXPECT_TRUE(h->hasBackgroundColor() && h->hasTextColor());
    EXPECT_TRUE(h->siteName().isNull());
    EXPECT_TRUE(h->link1Title().isNull());
    EXPECT_TRUE(h->version().isNull());
    EXPECT_EQ(h->iconSource(), QString(""));
    // QString treats null and empty as equal, so this extra check is what shows that a missing
    // picture gives empty text, while a missing name gives null.
    EXPECT_FALSE(h->iconSource().isNull());
    EXPECT_EQ(h->photoSource(), QString(""));
    EXPECT_EQ(h->rssFeedUrl(), QString("http://host/blog/default.xml"));
    EXPECT_FALSE(h->completed());
    EXPECT_FALSE(h->active());
}

// A number is read from the front: blanks and a sign are allowed, "0x" switches to hexadecimal,
// and reading stops at the first character that does not fit. So "  42px" is 42, and "010" is 10,
// not octal 8. A negative value wraps to 32 bits: -1 becomes 0xFFFFFFFF.
TEST_F(RecordsTest, HeroIntegerRule) {
    struct Case {
        const char* value;
        quint32 colour;
        // Kept apart from the colour because 0 is also a proper value, black; the flag alone tells
        // an unreadable text from it.
        bool readable;
    } cases[] = {
        {"16777215", 0xFFFFFF, true},
        {"0xFFFFFF", 0xFFFFFF, true},
        {"0XffFFff", 0xFFFFFF, true},
        {"-1", 0xFFFFFFFF, true},
        {"  42px", 42, true},
        {"010", 10, true},
        {"%237990AE", 0, false}, // "#7990AE" as an HTML colour
        {"", 0, false},
        {"0x", 0, false},
        {"+7", 7, true},
    };
    for (const Case& c : cases) {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid during the call.
        auto h = hero((QByteArray("backgroundColor=") + c.value).constData());
        EXPECT_EQ(h->backgroundColor(), c.colour) << c.value;
        EXPECT_EQ(h->hasBackgroundColor(), c.readable) << c.value;
    }
    EXPECT_FALSE(hero("siteName=x")->hasBackgroundColor()); // missing
    // Sizes are signed, so -1 stays -1 here instead of wrapping as a colour does.
    EXPECT_EQ(hero("portraitWidth=-1&portraitHeight=0x10")->photoWidth(), -1);
    EXPECT_EQ(hero("portraitHeight=0x10")->photoHeight(), 16);
}

// A server path needs more than eight characters before the base address is put in front; a
// shorter or missing one gives empty text. The third row shows that length is not enough for a
// path without a leading slash.
TEST_F(RecordsTest, HeroPictureRule) {
    struct Case {
        const char* iconURL;
        QString source;
    } cases[] = {
        {"/a/b.png", ""},                      // eight characters
        {"/a/bc.png", "http://host/a/bc.png"}, // nine
        {"resources/images/icon.png", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hero((QByteArray("iconURL=") + c.iconURL).constData())->iconSource(), c.source)
            << c.iconURL;
    auto h = hero("logoURL=/images/l.png&portraitURL=/images/p.png&PortraitURL=/images/q.png");
    EXPECT_EQ(h->logoSource(), QString("http://host/images/l.png"));
    EXPECT_EQ(h->photoSource(), QString("http://host/images/p.png")); // lower-case p is read
}

TEST_F(RecordsTest, HeroTextsAndFlags) {
    // Splitting at "&" has to come before decoding: %26 stands for an "&" inside the name, and
    // decoding it first would cut the name after "Book Circle ". A plus sign and %20 both become
    // blanks.
    auto h = hero("siteName=Book+Circle%20%26+Friends&fbAppSuffix=books&RSSFeedUrl=http%3A%2F%2Fx%2Ff.xml"
                  "&completed=true&active=True&version=3");
    EXPECT_EQ(h->siteName(), QString("Book Circle & Friends"));
    EXPECT_EQ(h->fbAppSuffixCheckPoint(), QString("books"));
    EXPECT_EQ(h->rssFeedUrl(), QString("http://x/f.xml"));
    EXPECT_TRUE(h->completed());
    EXPECT_FALSE(h->active()); // only the exact text "true"
    EXPECT_EQ(h->version(), QString("3"));
}

TEST(FormVariablesTest, MalformedRepliesAreRefusedWithAReason) {
    // In order: an escape that is not hexadecimal, a piece without "=", an empty name, bytes that
    // are not valid UTF-8 (0xE2 must be followed by continuation bytes, and 0x28 is none), and an
    // escape cut short.
    for (const char* text :
         {"siteName=Broken%ZZ", "noEqualsSign", "=orphanValue", "welcomeText=%E2%28%A1", "a=%4"}) {
        QString error;
        EXPECT_FALSE(FormVariables::decode(text, &error)) << text;
        EXPECT_FALSE(error.isEmpty()) << text;
    }
    EXPECT_TRUE(FormVariables::decode("a=1&&b=&").has_value());
    // Empty pieces, between "&&" and after the last "&", are skipped, while "b=" counts as a field
    // with empty text. That leaves a and b.
    EXPECT_EQ(FormVariables::decode("a=1&&b=&")->size(), 2);
}

TEST_F(RecordsTest, SiteListDecoding) {
    QString error;
    // The first id is a number and the others are texts; both forms must end up as text.
    auto sites = Sites::fromJson(R"([{"id":7,"room":"Lounge","logoUrl":"/img/a.png","siteName":"b"},
        {"id":"8","room":"lounge","logoUrl":"/images/serverDefaultLogo.png","siteName":"A"},
        {"id":"9","room":"lounge","siteName":"c","lastEnteredRoom":0}])",
                                 &error);
    ASSERT_TRUE(sites) << error.toStdString();
    ASSERT_EQ(sites->sites().size(), 3);
    const Site& first = *sites->sites().at(0);
    EXPECT_EQ(first.id(), QString("7"));
    EXPECT_EQ(first.logoUrl(), QString("http://host/img/a.png"));
    EXPECT_TRUE(first.userId().isNull());
    // A missing entry time is NaN, which equals nothing, itself included, so it has to be tested
    // with isnan.
    EXPECT_TRUE(std::isnan(first.lastEnteredRoom()));
    // The server's own default logo is exchanged for the local default image, the same one a site
    // without a logo gets.
    EXPECT_EQ(sites->sites().at(1)->logoUrl(), QString("images/defaultLogo.png"));
    EXPECT_EQ(sites->sites().at(2)->logoUrl(), QString("images/defaultLogo.png")); // 0 is not "entered"
    EXPECT_EQ(sites->loungeSite(), sites->sites().at(1).get());                    // the first exact "lounge"
    ASSERT_EQ(sites->view().size(), 3);
    // The view is sorted by name, A, b, c, while sites() keeps the order of the reply, b, A, c.
    EXPECT_EQ(sites->view().at(0)->siteName(), QString("A"));
    EXPECT_EQ(sites->view().at(1)->siteName(), QString("b"));
    EXPECT_EQ(sites->view().at(2)->siteName(), QString("c"));
}

TEST_F(RecordsTest, StoredRecordKeepsItsResolvedLogo) {
    // An entry time of 5 marks a record that was stored after its logo had been resolved, so the
    // address is taken as it is.
    auto site = Site::fromObject(
        QJsonObject{{"id", "1"}, {"logoUrl", "http://elsewhere/l.png"}, {"lastEnteredRoom", 5.0}});
    EXPECT_EQ(site->logoUrl(), QString("http://elsewhere/l.png"));
}

TEST_F(RecordsTest, SearchFilterByRoomPrefix) {
    auto sites = Sites::fromJson(R"([{"room":"lounge","siteName":"1"},{"room":"Louvre","siteName":"2"},
        {"room":"garden","siteName":"3"},{"siteName":"4"}])");
    ASSERT_TRUE(sites);
    sites->setSearchText("LOU");
    EXPECT_EQ(sites->view().size(), 4); // setting the text alone does not filter
    sites->filterList();
    // "LOU" matches "lounge" and "Louvre" whatever the case; "garden" and the site without a room
    // drop out.
    ASSERT_EQ(sites->view().size(), 2);
    EXPECT_EQ(sites->searchTextLength(), 3);
    sites->setSearchText("");
    sites->filterList();
    EXPECT_EQ(sites->view().size(), 4);
    // Filtering with empty text brings back all four sites but leaves the length of the last real
    // search, 3, in place.
    EXPECT_EQ(sites->searchTextLength(), 3);
}

TEST_F(RecordsTest, MalformedSiteListsAreRefused) {
    // A text cut off in the middle, an object where an array is needed, an array whose items are
    // not objects, and text that is no JSON at all.
    for (const char* text : {R"([{"id":1,"room":"lounge","siteName":"The Lou)", "{}", "[1,2]", "nonsense"}) {
        QString error;
        EXPECT_FALSE(Sites::fromJson(text, &error)) << text;
        EXPECT_FALSE(error.isEmpty());
    }
}

// The message is what follows the lower-case word "error". "error12" has seven characters and
// gives "12"; "error1" has six and counts as no error.
TEST(RESTServiceTest, ServerErrorNeedsMoreThanSixCharacters) {
    struct Case {
        const char* text;
        std::optional<QString> message;
    } cases[] = {{"error", std::nullopt},
                 {"error1", std::nullopt},
                 {"error12", QString("12")},
                 {"Error12", std::nullopt},
                 {"", std::nullopt}};
    for (const Case& c : cases) {
        RestReply reply;
        reply.text = QString::fromUtf8(c.text);
        EXPECT_EQ(RESTService::getServerError(reply), c.message) << c.text;
    }
}

TEST(RESTServiceTest, BlogAddressesAreEncodedOnce) {
    // The percent sign is itself encoded, so "%41" turns into "%2541". Callers must therefore pass
    // an address that is not encoded yet. The separators ?, &, = and # pass through.
    EXPECT_EQ(RESTService::encodeURI("http://h/my feed.xml?a=1&b=%41#top"),
              QByteArray("http://h/my%20feed.xml?a=1&b=%2541#top"));
    // The two bytes are the UTF-8 form of one accented letter, and each becomes an escape of its
    // own. Square brackets are encoded, the remaining marks are not.
    EXPECT_EQ(RESTService::encodeURI(QString::fromUtf8("http://h/caf\xc3\xa9/[x]@;,+$!~*'()")),
              QByteArray("http://h/caf%C3%A9/%5Bx%5D@;,+$!~*'()"));
}

// An Atom id serves as the link when it is a web address. The second entry's id is a urn, so its
// "alternate" link is used and the "self" link passed over. Element names match with or without a
// namespace prefix, and a document that is no feed gives an empty list, not an error.
TEST(FeedReaderTest, AtomAndRssEntries) {
    struct Case {
        const char* xml;
        QList<QPair<QString, QString>> entries; // link, title
    } cases[] = {
        {R"(<feed xmlns="http://www.w3.org/2005/Atom"><entry><id>http://h/1</id><title>One</title></entry>
            <entry><id>urn:uuid:60a76c80</id><link rel="self" href="http://h/self"/>
            <link rel="alternate" href="http://h/2"/><title>Two</title></entry></feed>)",
         {{"http://h/1", "One"}, {"http://h/2", "Two"}}},
        {R"(<atom:feed xmlns:atom="http://www.w3.org/2005/Atom"><atom:entry><atom:id>http://h/p</atom:id>
            <atom:title>Prefixed</atom:title></atom:entry></atom:feed>)",
         {{"http://h/p", "Prefixed"}}},
        {R"(<rss version="2.0"><channel><title>c</title><item><title>Only</title><link>http://h/o</link></item>
            </channel></rss>)",
         {{"http://h/o", "Only"}}},
        {R"(<html><body>no feed</body></html>)", {}},
    };
    for (const Case& c : cases) {
        QString error;
        auto root = XmlTree::parse(c.xml, &error);
        ASSERT_TRUE(root) << error.toStdString();
        const auto entries = FeedReader::entries(*root);
        // Stops the test on a mismatch, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(entries.size(), c.entries.size()) << c.xml;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->link(), c.entries[i].first);
            EXPECT_EQ(entries[i]->title(), c.entries[i].second);
        }
    }
}

TEST(XmlTreeTest, HostileDocumentsAreRefused) {
    QString error;
    EXPECT_FALSE(XmlTree::parse("<rss><channel><item>", &error));
    // Each of the 200 characters becomes an opening tag, which gives 200 nested elements, none of
    // them closed.
    EXPECT_FALSE(XmlTree::parse(QByteArray(200, '<').replace('<', "<a>"), &error)); // too deep
    EXPECT_FALSE(error.isEmpty());
}
