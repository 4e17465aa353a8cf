/*
 * Checks how ResourceManager finds a string by bundle and key along a chain of locales, and how
 * bundles enter it: from code, from properties files and compiled in. Most tests build their own
 * manager, so they share no bundles; the last one uses the global instance and resets it before
 * and after. Changes are watched through the changed signal, which must fire for a real change and
 * stay silent otherwise.
 */
#include "platform/resources/ResourceManager.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ResourceManager;

namespace {

// The QFile closes when the function returns, so the content is written out before anyone reads
// the path. The directory must outlive the use of the path, because QTemporaryDir removes it on
// destruction.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content) {
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

TEST(ResourceManager, FallsBackAlongTheLocaleChain) {
    ResourceManager rm;
    rm.addResourceBundle("en_US", "Room", {{"color", "color"}});
    rm.addResourceBundle("en", "Room", {{"color", "colour"}, {"hello", "Hello"}});
    // The search goes key by key: "color" is found in en_US, while "hello" is missing from that
    // bundle and comes from en.
    rm.setLocaleChain({"en_US", "en"});
    EXPECT_EQ(rm.getString("Room", "color"), "color");
    EXPECT_EQ(rm.getString("Room", "hello"), "Hello");

    rm.setLocaleChain({"en"});
    EXPECT_EQ(rm.getString("Room", "color"), "colour");
    // A chain that names no loaded locale gives null; the lookup does not fall back to the loaded
    // en bundle.
    rm.setLocaleChain({"fr_FR"});
    EXPECT_TRUE(rm.getString("Room", "hello").isNull());
}

TEST(ResourceManager, MissingKeyIsNullAndTextShowsTheKey) {
    ResourceManager rm;
    rm.addResourceBundle("en_US", "Alert", {{"empty", ""}, {"known", "Known"}});
    // No chain is set in this test, so "known" is found only because the default chain reaches
    // en_US.
    EXPECT_TRUE(rm.getString("Alert", "Not Found").isNull());
    EXPECT_TRUE(rm.getString("NoSuchBundle", "known").isNull());
    EXPECT_EQ(rm.text("Alert", "known"), "Known");
    EXPECT_EQ(rm.text("Alert", "Not Found"), "Not Found");
    // text() treats an empty value like a missing one and shows the key.
    EXPECT_EQ(rm.text("Alert", "empty"), "empty");
    EXPECT_EQ(rm.text("NoSuchBundle", "Error"), "Error");
}

TEST(ResourceManager, ReplacesNumberedParams) {
    ResourceManager rm;
    rm.addResourceBundle("en_US", "Room", {{"m", "{1} and {0}, {0} again; {2} {x} {"}});
    // Params are counted from 0. {2} has no param, {x} is no number and the last brace is never
    // closed, so these three stay as written.
    EXPECT_EQ(rm.getString("Room", "m", {"a", "b"}), "b and a, a again; {2} {x} {");
    // A param that holds a placeholder is not replaced again.
    EXPECT_EQ(ResourceManager::substitute("{0}{1}", {"{1}", "z"}), "{1}z");
    // Eleven params make 10 the last valid index, so both digits have to be read as one number.
    EXPECT_EQ(ResourceManager::substitute("{10}", QStringList(11, "p")), "p");
}

TEST(ResourceManager, BundleAddedAtRunTimeWinsAndSignals) {
    ResourceManager rm;
    rm.addResourceBundle("en_US", "Alert", {{"defaultTitle", "Alert"}, {"other", "x"}});
    // Created after the first bundle was added, so the counts below start from zero.
    QSignalSpy changed(&rm, &ResourceManager::changed);
    const int revision = rm.revision();

    rm.addResourceBundle("en_US", "Alert", {{"defaultTitle", "Notice"}});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(rm.revision(), revision);
    EXPECT_EQ(rm.getString("Alert", "defaultTitle"), "Notice");
    EXPECT_TRUE(rm.getString("Alert", "other").isNull()) << "the bundle is replaced whole";

    rm.removeResourceBundle("en_US", "Alert");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(rm.getString("Alert", "defaultTitle").isNull());
    // The second removal finds no such bundle, so the count has to stay at 2.
    rm.removeResourceBundle("en_US", "Alert");
    EXPECT_EQ(changed.count(), 2) << "removing what is not there changes nothing";

    // A new chain can change what every lookup returns, so it signals as well.
    rm.setLocaleChain({"en_US", "en"});
    EXPECT_EQ(changed.count(), 3);
}

TEST(ResourceManager, LoadsPropertiesFilesAndKeepsTheBundleOnABadOne) {
    QTemporaryDir dir;
    ResourceManager rm;
    const QString good = writeFile(dir, "good.properties", "# texts\ntitle=Caf\\u00e9 \\\n  open\n");
    ASSERT_TRUE(rm.loadProperties("en_US", "Room", good));
    EXPECT_EQ(rm.getString("Room", "title"), QString::fromUtf8("Café open"));

    QSignalSpy changed(&rm, &ResourceManager::changed);
    // A malformed file and a missing one behave alike: false, no signal, and the bundle loaded
    // earlier still answers.
    EXPECT_FALSE(rm.loadProperties("en_US", "Room", writeFile(dir, "bad.properties", "title=\\uZZZZ")));
    EXPECT_FALSE(rm.loadProperties("en_US", "Room", dir.filePath("missing.properties")));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(rm.getString("Room", "title"), QString::fromUtf8("Café open"));

    // UTF-8 text, as the compiled bundles are written.
    ASSERT_TRUE(rm.loadProperties("en_US", "Room", writeFile(dir, "utf8.properties", "t=caf\xc3\xa9")));
    // The bytes C3 A9 are one character in UTF-8; read as Latin-1 they would turn into two.
    EXPECT_EQ(rm.getString("Room", "t"), QString::fromUtf8("café"));
}

TEST(ResourceManager, InstanceHasTheCompiledBundles) {
    // Discards whatever earlier tests in this process did to the shared instance, so only the
    // compiled bundles are seen.
    ResourceManager::resetInstance();
    auto& rm = ResourceManager::instance();
    EXPECT_TRUE(rm.hasResourceBundle("en_US", "Alert"));
    EXPECT_TRUE(rm.hasResourceBundle("en_US", "Room"));
    for (const char* key : {"defaultTitle", "activeSitesListError", "activeSitesEmptyResult",
                            "heroRetreivalError", "heroRetreivalEmptyResult", "createNewSiteError",
                            "createNewSiteEmptyResult", "loginDialogLoginFailedText"})
        EXPECT_FALSE(rm.getString("Alert", key).isEmpty()) << key;

    // The addresses follow the build's host; the service address is base + "/" + service name.
    const QString host = QStringLiteral(HALVEX_WEB_HOST);
    EXPECT_EQ(rm.getString("Room", "baseServerURL"), host);
    EXPECT_EQ(rm.getString("Room", "baseServerURL") + "/" + rm.getString("Room", "restServiceName"),
              host + "/SiteService.axd");
    EXPECT_EQ(rm.getString("Room", "blogDefaultUrl"), host + "/blog/default.xml");
    EXPECT_EQ(rm.getString("Room", "introductoryVideoUrl"), host + "/intro.html");
    EXPECT_FALSE(rm.getString("Room", "siteListDefaultLogo").isEmpty());
    EXPECT_FALSE(rm.getString("Room", "siteServerSideDefaulLogo").isEmpty());
    for (const char* key : {"baseServerURL", "blogDefaultUrl", "introductoryVideoUrl"})
        EXPECT_FALSE(rm.getString("Room", key).contains('@')) << key << " was configured";
    ResourceManager::resetInstance();
}

} // namespace
