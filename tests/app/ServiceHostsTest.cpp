/*
 * Checks the replacement of the web and media hosts at run time. A successful apply reaches two
 * places: the static hosts from which Settings builds its service addresses, and the "Room" bundle
 * texts that begin with the old web host. Both are process-wide, so the fixture resets them around
 * every test. The other tests cover empty hosts, which change nothing, and refused ones, which
 * must leave both places untouched.
 */
#include "app/ServiceHosts.h"
#include "app/RoomTexts.h"
#include "platform/resources/ResourceManager.h"
#include "services/Settings.h"

#include <gtest/gtest.h>

using app::ServiceHosts;

namespace {

// Every test starts from the build's hosts and the compiled bundles, and leaves them so.
class ServiceHostsTest : public ::testing::Test {
protected:
    ServiceHostsTest() { reset(); }
    ~ServiceHostsTest() override { reset(); }
    static void reset() {
        services::Settings::setHosts({}, {});
        // Dropping the manager discards texts rewritten by apply; the next read starts again from
        // the compiled bundles.
        platform::ResourceManager::resetInstance();
    }
};

TEST_F(ServiceHostsTest, NewHostsReachTheSettingsAndTheRoomBundleAddresses) {
    // Read before apply, since afterwards webHost gives the new host and the old prefix could no
    // longer be measured.
    const QString builtWeb = services::Settings::webHost();
    const QString oldBlog = app::RoomTexts::blogDefaultUrl();
    ASSERT_TRUE(oldBlog.startsWith(builtWeb));

    // The web host is given with a closing slash and stored without it; otherwise the addresses
    // below would contain a double slash.
    ASSERT_TRUE(ServiceHosts::apply(QStringLiteral("http://127.0.0.1:41000/"),
                                    QStringLiteral("rtmp://127.0.0.1:42000")));
    services::Settings settings;
    EXPECT_EQ(settings.FMSApplicationUrl(), "rtmp://127.0.0.1:42000/Production/");
    EXPECT_EQ(settings.LoggerGatewayUrl(), "http://127.0.0.1:41000/Gateway.aspx");
    EXPECT_EQ(settings.UploadAssetsUrl(), "http://127.0.0.1:41000/UploadAsset.axd");
    EXPECT_EQ(app::RoomTexts::baseServerURL(), "http://127.0.0.1:41000");
    // Just the host part is exchanged: the rest of the old address, after the length of the old
    // host, has to reappear unchanged.
    EXPECT_EQ(app::RoomTexts::blogDefaultUrl(), "http://127.0.0.1:41000" + oldBlog.mid(builtWeb.size()));
    // Texts that are not addresses on the web host stay as they are.
    EXPECT_EQ(app::RoomTexts::get(QStringLiteral("restServiceName")), "SiteService.axd");
}

TEST_F(ServiceHostsTest, EmptyHostsKeepTheBuildsHosts) {
    const QString web = services::Settings::webHost();
    const QString media = services::Settings::mediaHost();
    const QString base = app::RoomTexts::baseServerURL();
    ASSERT_TRUE(ServiceHosts::apply({}, {}));
    EXPECT_EQ(services::Settings::webHost(), web);
    EXPECT_EQ(services::Settings::mediaHost(), media);
    EXPECT_EQ(app::RoomTexts::baseServerURL(), base);
}

TEST_F(ServiceHostsTest, AnythingButAPlainHostAddressIsRefusedAndChangesNothing) {
    struct Case {
        const char* web;
        const char* media;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1:41000", ""},          // not a web scheme
        {"http://127.0.0.1:41000/x", ""},       // a path
        {"http://127.0.0.1:41000?a=b", ""},     // a query
        {"http://user:pw@127.0.0.1:41000", ""}, // credentials
        {"127.0.0.1:41000", ""},                // no scheme
        {"http://", ""},                        // no host
        {"", "http://127.0.0.1:42000"},         // not an rtmp address
        {"", "rtmp://127.0.0.1:42000/Production"},
        {"http://127.0.0.1:41000", "rtmp:// bad"},
    };
    // Taken once before the loop, so a row that changed something would also fail the rows after
    // it.
    const QString web = services::Settings::webHost();
    const QString media = services::Settings::mediaHost();
    const QString base = app::RoomTexts::baseServerURL();
    for (const Case& c : cases) {
        QString error;
        // The last row pairs a good web host with a bad media host. The web host must stay
        // unchanged too, so both have to be checked before either is written.
        EXPECT_FALSE(ServiceHosts::apply(QString::fromUtf8(c.web), QString::fromUtf8(c.media), &error))
            << c.web << " " << c.media;
        EXPECT_FALSE(error.isEmpty()) << c.web << " " << c.media;
        EXPECT_EQ(services::Settings::webHost(), web);
        EXPECT_EQ(services::Settings::mediaHost(), media);
        EXPECT_EQ(app::RoomTexts::baseServerURL(), base);
    }
}

} // namespace
