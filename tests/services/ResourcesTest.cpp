/*
 * Checks the localized texts from bundle to screen value: a registry of key and value pairs, the
 * bundles a loader builds, the locale chain that picks a text, bindings that follow a pair, and
 * the dump to the log. The fixture puts a registry into a fake session and initialises the loader
 * with it. A test then installs bundles into the process-wide ResourceManager, and the pairs take
 * their values from there without being told to reload. ResourceManager, Logger and ErrorServices
 * are shared by the whole process, so they are reset around each test.
 */
#include "FakeSession.h"

#include "platform/resources/ResourceManager.h"
#include "services/BindingHelper.h"
#include "services/ErrorServices.h"
#include "services/Logger.h"
#include "services/ResourceServices.h"
#include "services/Resources.h"
#include "services/errors/VariableNullError.h"

#include "platform/core/ChainWatcher.h"

#include <QSet>
#include <gtest/gtest.h>

namespace services::testing {
namespace {

// The protected operations, as a subclass reaches them.
class OpenResourceServices : public ResourceServices {
public:
    using ResourceServices::GetEnglishBundle;
    using ResourceServices::GetGermanBundle;
    using ResourceServices::PrintResources;
    using ResourceServices::resourceLines;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ResourceManager::resetInstance();
        Logger::resetForTests();
        ErrorServices::resetForTests();
        registry = std::make_shared<Resources>();
        session.set_Resources(registry);
        loader.Initialize(session);
    }
    // The session and the fixture drop the registry before the manager is reset, the reverse of
    // the order in SetUp.
    void TearDown() override {
        session.set_Resources(nullptr);
        registry.reset();
        platform::ResourceManager::resetInstance();
        Logger::resetForTests();
        ErrorServices::resetForTests();
    }
    static platform::ResourceManager& bundles() { return platform::ResourceManager::instance(); }
    // Pairs see the new texts as soon as this returns, provided the bundle's locale is on the
    // chain.
    void install(const ResourceBundle& b) { bundles().addResourceBundle(b.locale, b.name, b.content); }

    std::shared_ptr<Resources> registry;
    FakeSession session;
    OpenResourceServices loader;
};

TEST_F(ResourcesTest, RegistryHoldsEveryKeyInOrderWithoutValues) {
    ASSERT_EQ(registry->_Properties().size(), 158);
    ASSERT_EQ(Resources::keys().size(), 158);
    // Equal counts would still allow a key listed twice; the set collapses duplicates, so 158 here
    // proves the keys distinct.
    EXPECT_EQ(QSet<QString>(Resources::keys().begin(), Resources::keys().end()).size(), 158);
    for (int i = 0; i < 158; ++i) {
        ResourcePair* pair = registry->_Properties().at(i);
        EXPECT_EQ(pair->Key(), Resources::keys().at(i));
        // Null, not merely empty: null means no bundle supplies the key, while an empty string is
        // a text that was installed.
        EXPECT_TRUE(pair->Value().isNull()) << pair->Key().toStdString();
        // The property of the same name holds the same pair.
        EXPECT_EQ(registry->property(pair->Key().toLatin1()).value<ResourcePair*>(), pair);
    }
    EXPECT_EQ(registry->_Properties().first()->Key(), "RoomTitleLabel_Text");
    EXPECT_EQ(registry->_Properties().last()->Key(), "VideoVolumePopUpButton_ToolTip");
}

// The bundles carry 156 texts for 158 registered keys, so some pairs stay null even with a bundle
// installed.
TEST_F(ResourcesTest, EnglishBundleAndItsTestCopy) {
    const ResourceBundle english = loader.GetEnglishBundle();
    EXPECT_EQ(english.locale, "en_US");
    EXPECT_EQ(english.name, "Halvex");
    EXPECT_EQ(english.content.size(), 156);
    int empty = 0;
    for (const QString& text : english.content)
        empty += text.isEmpty() ? 1 : 0;
    // 22 texts are present but empty, which leaves 134 with something to show.
    EXPECT_EQ(empty, 22);

    const ResourceBundle test = loader.GetGermanBundle();
    EXPECT_EQ(test.locale, "de_DE");
    EXPECT_EQ(test.content.size(), 156);
    // Non-empty texts stand in square brackets in the test copy, with placeholders and markup kept
    // inside them, while an empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"RoomTitleLabel_Text", "[Room]"},
        {"EjectUserButton_Label", ""},
        {"AssetsManager_FilesTab_UploadProgressBar_Label", "[Uploading %3%%]"},
        {"PositionInSpeakersQueueLabel_Waiting_Text",
         "[You are <font size='20'>{Number}</font> in the queue]"},
        {"ClearSpeakersQueueButton_Label", "[clear queue]"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(test.content.value(key), QString::fromUtf8(text)) << key;
    // contains() is needed here: value() on a missing key gives a null string, which compares
    // equal to an empty one.
    EXPECT_FALSE(test.content.contains("CamSettingsButton_Label"));
    EXPECT_FALSE(english.content.contains("CamSettingsButton_ToolTip"));
}

TEST_F(ResourcesTest, PairsFollowTheLocaleChainEachByItsOwnKey) {
    install({"en_US", "Halvex", {{"PositionInSpeakersQueueLabel_NotInQueue_Text", "Not queued"}}});
    ResourcePair* text = registry->PositionInSpeakersQueueLabel_NotInQueue_Text();
    EXPECT_EQ(text->Value(), "Not queued");
    // The sibling key shares a long prefix with the installed one and still has no value, so the
    // lookup is by the full key.
    EXPECT_TRUE(registry->PositionInSpeakersQueueLabel_NotInQueue_ToolTip()->Value().isNull());

    install(loader.GetGermanBundle());
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), QString()) << "de_DE is not on the chain yet";
    // The chain alone changes here, with no new install, and the pairs still move to the German
    // texts.
    bundles().setLocaleChain({"de_DE", "en_US"});
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), "[Room]");
    EXPECT_EQ(registry->EjectUserButton_Label()->Value(), "");
    // The comparison with "" would also pass for a null string; this check tells an installed
    // empty text from a missing one.
    EXPECT_FALSE(registry->EjectUserButton_Label()->Value().isNull());
    // Neither bundle on the chain has this key: the German copy lacks it and the installed English
    // one holds a single other key.
    EXPECT_TRUE(registry->CamSettingsButton_Label()->Value().isNull());

    // A bundle of another name is not seen.
    install({"de_DE", "Other", {{"RoomTitleLabel_Text", "Other"}}});
    EXPECT_EQ(registry->RoomTitleLabel_Text()->Value(), "[Room]");
}

TEST_F(ResourcesTest, BindAndBindSetterFollowThePair) {
    ResourcePair target("target");
    auto bound = Resources::Bind(&target, "Value", registry->ExitRoomButton_Label());
    QStringList seen;
    // Runs once on binding with the current value, still null and so noted as "none", and again on
    // a change, which gives the two entries expected below.
    auto setter = Resources::BindSetter([&](const QString& v) { seen << (v.isNull() ? "none" : v); },
                                        registry->ExitRoomButton_Label());
    install(loader.GetEnglishBundle());
    EXPECT_EQ(target.Value(), "Exit Room");
    EXPECT_EQ(seen, QStringList({"none", "Exit Room"}));
    setter.reset();
    // No fr_FR bundle is installed, so this takes the English text off the chain; a live setter
    // would have been called a third time.
    bundles().setLocaleChain({"fr_FR"});
    EXPECT_EQ(seen.size(), 2) << "a dropped binding calls nothing";
}

TEST_F(ResourcesTest, DumpWritesOneLinePerPair) {
    QStringList lines = loader.resourceLines();
    ASSERT_EQ(lines.size(), 158);
    EXPECT_EQ(lines.first(), "RoomTitleLabel_Text\tnull");
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith("\tnull"));

    install(loader.GetEnglishBundle());
    lines = loader.resourceLines();
    EXPECT_EQ(lines.first(), "RoomTitleLabel_Text\tRoom");

    // Static because a Qt message handler is a plain function pointer, so the lambda cannot
    // capture a local. Cleared next, since it keeps its contents if the test is repeated in one
    // process.
    static QStringList printed;
    printed.clear();
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            // Other categories may log meanwhile; their messages would spoil the comparison with
            // the lines.
            if (QLatin1String(c.category) == QLatin1String("halvex.services.resources"))
                printed << m;
        });
    loader.PrintResources();
    // Restored before the check, so that a failure is reported with the usual handler in place.
    qInstallMessageHandler(previous);
    EXPECT_EQ(printed, lines);
}

TEST_F(ResourcesTest, WithoutARegistryPopulateAndDumpFailThroughTheGuard) {
    session.set_Resources(nullptr);
    EXPECT_THROW(loader.GetEnglishBundle(), errors::VariableNullError);
    EXPECT_THROW(loader.PrintResources(), errors::VariableNullError);
    // One queued error for each of the two refused calls: the guard logs as well as throws.
    EXPECT_EQ(Logger::queued(Logger::Queue::Errors), 2);
}

} // namespace
} // namespace services::testing
