/*
 * Writes through DeviceStore and SharedStore into a temporary folder and reads back through a
 * fresh instance, so the checks see what reached the disk and not what was left in memory. The
 * fixture sets the store location before a test first calls instance(), and clears it afterwards.
 */
#include "platform/store/DeviceStore.h"
#include "platform/store/SharedStore.h"
#include "platform/store/StoreLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        setStoreLocation(dir.path());
    }
    // Runs while the folder still exists, since dir is deleted only with the fixture itself.
    void TearDown() override { setStoreLocation({}); }
    QTemporaryDir dir;
};

TEST_F(StoreTest, DeviceValuesSurviveANewInstance) {
    DeviceStore::instance().setValue("screenName", "Ann Lee");
    DeviceStore::instance().setValue("mruSites", R"([{"id":"7","t":1}])");
    DeviceStore::instance().setValue("gone", "x");
    DeviceStore::instance().remove("gone");
    EXPECT_EQ(DeviceStore::instance().value("screenName").toString(), "Ann Lee");

    DeviceStore::resetInstance(); // flushes; the next instance reads the file again
    auto& store = DeviceStore::instance();
    EXPECT_TRUE(QFileInfo(store.filePath()).absolutePath() == QDir(dir.path()).absolutePath());
    EXPECT_EQ(store.value("screenName").toString(), "Ann Lee");
    EXPECT_EQ(store.value("mruSites").toString(), R"([{"id":"7","t":1}])");
    EXPECT_FALSE(store.contains("gone"));
    EXPECT_EQ(store.value("missing", "fallback").toString(), "fallback");
}

TEST_F(StoreTest, RecordsSurviveANewInstanceWithTheirTypes) {
    const QVariantMap settings{
        {"SessionID", "a1b2"}, {"Count", 3}, {"On", true}, {"List", QVariantList{1, "x"}}};
    SharedStore::instance().setRecord("HXRoomUserSettings", settings);
    // The name holds a slash and a space, and must come back under exactly the same name.
    SharedStore::instance().setRecord("a/b c", {{"k", "v"}});
    ASSERT_TRUE(SharedStore::instance().flush());

    // A second store on the same folder, independent of the shared instance. It sees the records
    // only because flush() ran first.
    SharedStore other(dir.path());
    EXPECT_EQ(other.record("HXRoomUserSettings"), settings);
    EXPECT_EQ(other.record("HXRoomUserSettings").value("Count").typeId(), QMetaType::Int);
    EXPECT_EQ(other.record("a/b c").value("k").toString(), "v");
    EXPECT_TRUE(other.record("never written").isEmpty());

    other.removeRecord("a/b c");
    other.flush();
    // Drops the shared instance so that the next one has to read what the other store flushed,
    // including the removal.
    SharedStore::resetInstance();
    EXPECT_TRUE(SharedStore::instance().record("a/b c").isEmpty());
    EXPECT_EQ(SharedStore::instance().record("HXRoomUserSettings"), settings);
}

TEST_F(StoreTest, LocationComesFromTheCallThenTheEnvironment) {
    QTemporaryDir envDir;
    qputenv("HALVEX_STORE_DIR", envDir.path().toUtf8());
    EXPECT_EQ(storeLocation(), dir.path());

    // An empty location withdraws the one set by the call, which lets the environment variable
    // take effect.
    setStoreLocation({});
    EXPECT_EQ(storeLocation(), envDir.path());
    DeviceStore::instance().setValue("screenName", "Env");
    DeviceStore::resetInstance();
    EXPECT_TRUE(QFileInfo::exists(QDir(envDir.path()).filePath("device.ini")));

    // Moving the store drops the old instance, so nothing of the old folder shows in the new one.
    setStoreLocation(dir.path());
    EXPECT_FALSE(DeviceStore::instance().contains("screenName"));
    // The environment belongs to the whole process, so a variable left set would reach later
    // tests.
    qunsetenv("HALVEX_STORE_DIR");
}

} // namespace
