/*
 * Exercises the list of recently entered sites end to end: an entry goes in through addMRUSite,
 * lands as JSON text under one key of the device store, and comes back as a list sorted by entry
 * time. The tests look at both sides, since the stored array keeps its order of arrival while the
 * view puts the newest entry first. Time comes from a test clock, so entry times are exact
 * numbers. The last test applies the same restart step to the saved screen name.
 */
#include "app/MRUSites.h"
#include "app/UserPrefs.h"
#include "platform/core/TestClock.h"
#include "platform/store/DeviceStore.h"
#include "platform/store/StoreLocation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace app;

namespace {

// A store of its own in a temporary folder; "restart" drops the store so the next read comes from
// the file, as after a new run of the app.
class MRUSitesTest : public ::testing::Test {
protected:
    MRUSitesTest() { platform::setStoreLocation(dir.path()); }
    ~MRUSitesTest() override { platform::setStoreLocation({}); }

    // The default name is built from the id, so a first name can be told from a later one:
    // site("1") is "Site 1", site("1", "Renamed") is not.
    static std::shared_ptr<Site> site(const QString& id, const QString& name = {}) {
        auto s = std::make_shared<Site>();
        s->setId(id);
        s->setRoom(QStringLiteral("room") + id);
        s->setSiteName(name.isEmpty() ? QStringLiteral("Site ") + id : name);
        s->setLogoUrl(QStringLiteral("http://h/logo") + id + QStringLiteral(".png"));
        return s;
    }
    // Reads the raw text past MRUSites. Text that is not a JSON array gives an empty array, so a
    // bad store shows up as a wrong size.
    static QJsonArray stored() {
        return QJsonDocument::fromJson(
                   platform::DeviceStore::instance().value(MRUSites::STORE_KEY).toString().toUtf8())
            .array();
    }
    static void restart() { platform::DeviceStore::resetInstance(); }

    QTemporaryDir dir;
    // Declared before its scope: members are destroyed in reverse order, so the scope ends while
    // the clock still exists.
    platform::TestClock clock{1'000'000};
    platform::TestClock::Scope scope{clock};
};

} // namespace

TEST_F(MRUSitesTest, FirstAddStoresOneRecordWithTheCurrentTime) {
    auto s = site("1");
    MRUSites::instance().addMRUSite(*s);
    const QJsonArray array = stored();
    ASSERT_EQ(array.size(), 1);
    const QJsonObject o = array.at(0).toObject();
    EXPECT_EQ(o.value("lastEnteredRoom").toDouble(), 1'000'000.0);
    EXPECT_EQ(o.value("id").toString(), QString("1"));
    EXPECT_EQ(o.value("logoUrl").toString(), QString("http://h/logo1.png"));
    EXPECT_EQ(o.keys().size(), 7); // the persistent members only
    // The time is written back to the caller's site as well as to the stored record.
    EXPECT_EQ(s->lastEnteredRoom(), 1'000'000.0);
}

TEST_F(MRUSitesTest, ReAddKeepsOrderAndFirstStoredNameAndSurvivesARestart) {
    MRUSites::instance().addMRUSite(*site("1"));
    clock.advance(10);
    MRUSites::instance().addMRUSite(*site("2"));
    clock.advance(10);
    // Entered at 1,000,020 against 1,000,010 for site 2, so site 1 leads the view, while its new
    // name is ignored.
    MRUSites::instance().addMRUSite(*site("1", "Renamed"));
    restart();
    const QJsonArray array = stored();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array.at(0).toObject().value("id").toString(), QString("1"));
    EXPECT_EQ(array.at(0).toObject().value("siteName").toString(), QString("Site 1"));
    EXPECT_EQ(array.at(0).toObject().value("lastEnteredRoom").toDouble(), 1'000'020.0);

    const auto sites = MRUSites::instance().getMRUSites();
    ASSERT_EQ(sites->view().size(), 2);
    EXPECT_EQ(sites->view().at(0)->id(), QString("1")); // newest first
    EXPECT_EQ(sites->view().at(1)->id(), QString("2"));
    EXPECT_EQ(sites->view().at(0)->logoUrl(), QString("http://h/logo1.png")); // resolved once, kept
}

TEST_F(MRUSitesTest, TheTwentyFirstSiteDropsTheOldest) {
    // Added 1..20, then 1 is entered again: 2 is the oldest when 21 comes.
    for (int i = 1; i <= 20; ++i) {
        MRUSites::instance().addMRUSite(*site(QString::number(i)));
        clock.advance(1);
    }
    // Site i was first entered at 1,000,000 + i - 1. This second entry moves site 1 from 1,000,000
    // to 1,000,020, which leaves site 2, at 1,000,001, as the one to drop.
    MRUSites::instance().addMRUSite(*site("1"));
    clock.advance(1);
    MRUSites::instance().addMRUSite(*site("21"));
    restart();
    const QJsonArray array = stored();
    ASSERT_EQ(array.size(), MRUSites::MAX_MRU_SITES);
    QStringList ids;
    for (const auto& v : array)
        ids << v.toObject().value("id").toString();
    EXPECT_FALSE(ids.contains("2"));
    EXPECT_EQ(ids.first(), QString("1"));
    EXPECT_EQ(ids.at(1), QString("3")); // the others keep their places
    EXPECT_EQ(ids.last(), QString("21"));
    EXPECT_EQ(MRUSites::instance().getMRUSites()->view().at(0)->id(), QString("21"));
}

TEST_F(MRUSitesTest, UnreadableStoreReadsAsNoSitesAndIsReplaced) {
    EXPECT_TRUE(MRUSites::instance().getMRUSites()->sites().isEmpty());
    platform::DeviceStore::instance().setValue(MRUSites::STORE_KEY, QStringLiteral("{not json"));
    EXPECT_TRUE(MRUSites::instance().getMRUSites()->sites().isEmpty());
    MRUSites::instance().addMRUSite(*site("1"));
    EXPECT_EQ(stored().size(), 1);
    MRUSites::instance().deleteMRUSites();
    EXPECT_TRUE(MRUSites::instance().getMRUSites()->sites().isEmpty());
}

TEST_F(MRUSitesTest, ScreenNameIsNoneUntilWrittenAndKeptAcrossARestart) {
    // Null, not merely empty: the two compare equal as QString, so isNull is needed to see that
    // nothing was written.
    EXPECT_TRUE(UserPrefs::screenName().isNull());
    UserPrefs::setScreenName(QStringLiteral("Ada"));
    restart();
    EXPECT_EQ(UserPrefs::screenName(), QString("Ada"));
}
