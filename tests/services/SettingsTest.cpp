/*
 * Checks the settings object both through Qt's property system and through its setters. One table
 * of keys and defaults drives the test of a new object, and the key list is compared with the
 * class's own properties, so a key added in one place alone makes a test fail. The other tests pin
 * down what counts as a change, how null text differs from empty text, and that a list set on one
 * object doesn't show up in another. Each test builds its own objects, so the order of the tests
 * doesn't matter.
 */
#include "services/Settings.h"

#include "platform/core/PropertyChangeEvent.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

using services::Settings;

namespace {

QString web(const char* path) {
    return QStringLiteral(HALVEX_TEST_WEB_HOST) + QString::fromLatin1(path);
}
// QUrl writes a port that was set explicitly even if it is the scheme's usual one, so the result
// has ":80" between host and path. The defaults are compared as text, and the same address without
// the port would not match.
QString onPort80(const char* path) {
    QUrl url(QStringLiteral(HALVEX_TEST_WEB_HOST));
    url.setPort(80);
    return url.toString() + QString::fromLatin1(path);
}
QString media(const char* path) {
    return QStringLiteral(HALVEX_TEST_MEDIA_HOST) + QString::fromLatin1(path);
}

struct Default {
    const char* key;
    QVariant value; // invalid: a text without a default
};

// Every key with the default a new object must hold.
const std::vector<Default>& defaults() {
    // An empty {} makes an invalid QVariant, which marks a text without a default, while
    // QVariantList{} is a valid value that happens to be empty. Write numbers with the property's
    // type, such as 4.0 for a double, because the types are compared too.
    static const std::vector<Default> d{
        {"LoginType", QStringLiteral("NormalLogin")},
        {"AutoLogin", false},
        {"RoomName", QStringLiteral("vezazuzuvidizuridi")},
        {"ScreenName", QStringLiteral("Guest")},
        {"Ticket", {}},
        {"PlaybackStreamName", {}},
        {"ExitRoomUrl", QStringLiteral("/")},
        {"SendWebcam", true},
        {"ReceiveWebcam", true},
        {"RedirectToLobbyOnConnectionClose", false},
        {"FileAssetsUrl", web("/Assets/ByName/")},
        {"VideoAssetsUrl", media("/assets/pellham")},
        {"FMSApplicationUrl", media("/Production/")},
        {"UploadAssetsUrl", web("/UploadAsset.axd")},
        {"ManageAssetsGatewayUrl", onPort80("/Gateway.aspx")},
        {"TextChatCSSUrl", QStringLiteral("TextChat.BrevantRoom.css")},
        {"PlaybackStartTime", 0},
        {"PlaybackEndTime", 0},
        {"ScreenHeightAdjustment", 0},
        {"ShowCurrentSpeakerInSpeakersQueue", false},
        {"ShowNextSpeakerInSpeakersQueue", false},
        {"ShowModeratorInSpeakersQueue", true},
        {"AutoPlayIndividualSpeakers", false},
        {"ResourcesGatewayUrl", web("/Gateway.aspx")},
        {"LoggerGatewayUrl", web("/Gateway.aspx")},
        {"LogTraces", true},
        {"LogErrors", true},
        {"FMSMicCamTestUrl", media("/HX.FMS.MicCamTest")},
        {"RemoveUnoccupiedRoomMembers", false},
        {"AffiliateGatewayUrl", {}},
        {"SessionIDEnabled", false},
        {"HideExitRoomButton", true},
        {"EnableJavaScriptInterface", false},
        {"ShowWebAssetsTab", true},
        {"ShowUploadVideoAssetPanel", true},
        {"VideoAssetSeekThreshold", 4.0},
        {"AllowRoomMemberSelect", true},
        {"AllowRoomMemberDrag", false},
        {"ShowExplicitRecordingButton", true},
        {"MaxConsecutiveReconnectAttempts", 3},
        {"MaxReconnectAttemptsPerTime", 6},
        {"MaxTimePerReconnectAttempts", 60000},
        {"MinReconnectWaitTime", 100},
        {"MaxReconnectWaitTime", 1000},
        {"MicrophoneRate", 22},
        {"MicrophoneSilenceLevel", 0.0},
        {"MicrophoneSilenceTimeout", -1},
        {"VideoFPS", 10.0},
        {"VideoBandwidth", 0},
        {"VideoQuality", 75},
        {"ClientFileName", {}},
        {"ClientFolder", {}},
        {"Roles", QVariantList{}},
    };
    return d;
}

} // namespace

TEST(Settings, NewObjectHoldsEveryDefaultWithItsType) {
    Settings s;
    // The loop below visits just the table's keys. The two counts make a key that was added to the
    // class but not to the table fail here instead of going unchecked.
    ASSERT_EQ(defaults().size(), 53u);
    ASSERT_EQ(Settings::keyNames().size(), 53);
    for (const Default& d : defaults()) {
        SCOPED_TRACE(d.key);
        const int index = s.metaObject()->indexOfProperty(d.key);
        ASSERT_GE(index, 0);
        const QMetaProperty p = s.metaObject()->property(index);
        EXPECT_TRUE(p.hasNotifySignal());
        const QVariant value = p.read(&s);
        // An invalid QVariant also reads as a null string, so the null check alone would not show
        // that the property is a QString.
        if (!d.value.isValid()) {
            EXPECT_EQ(p.metaType(), QMetaType::fromType<QString>());
            EXPECT_TRUE(value.toString().isNull());
        } else {
            // QVariant compares numbers by value across types, so an int 0 equals a double 0.0.
            // Only the separate type check catches a property of the wrong numeric type.
            EXPECT_EQ(p.metaType(), d.value.metaType());
            EXPECT_EQ(value, d.value);
        }
    }
}

TEST(Settings, KeyNamesAreTheProperties) {
    Settings s;
    const QMetaObject* mo = s.metaObject();
    QStringList own;
    // Starting at propertyOffset leaves out inherited properties such as QObject's objectName. The
    // lists are compared in order, so keyNames must follow the order in which the properties are
    // declared.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        own << QString::fromLatin1(mo->property(i).name());
    EXPECT_EQ(own, Settings::keyNames());
}

TEST(Settings, WriteNotifiesOnlyOnChange) {
    Settings s;
    std::vector<platform::PropertyChangeEvent> changes;
    // The downcast holds because the listener is registered for PROPERTY_CHANGE alone. The event
    // is copied, so it can be examined after the dispatch is over.
    s.addEventListener(
        platform::PropertyChangeEvent::PROPERTY_CHANGE, {&changes, "t"},
        [&](platform::Event& e) { changes.push_back(static_cast<platform::PropertyChangeEvent&>(e)); });
    QSignalSpy rate(&s, &Settings::MicrophoneRateChanged);

    // These three values are the defaults, so writing them must cause no event.
    s.setMicrophoneRate(22);
    s.setLoginType(QStringLiteral("NormalLogin"));
    s.setVideoFPS(10.0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(rate.count(), 0);

    s.setMicrophoneRate(44);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].property, QStringLiteral("MicrophoneRate"));
    EXPECT_EQ(changes[0].oldValue, QVariant(22));
    EXPECT_EQ(changes[0].newValue, QVariant(44));
    EXPECT_EQ(rate.count(), 1);
}

// A text without a default is null, not "": writing "" is a change, writing null back is one too.
TEST(Settings, NullTextDiffersFromEmptyText) {
    Settings s;
    QSignalSpy ticket(&s, &Settings::TicketChanged);
    s.setTicket(QString());
    EXPECT_EQ(ticket.count(), 0);
    // QString's == treats null and "" as equal, so a setter that compared with == alone would
    // leave the count at 0 here.
    s.setTicket(QStringLiteral(""));
    EXPECT_EQ(ticket.count(), 1);
    EXPECT_FALSE(s.Ticket().isNull());
    s.setTicket(QString());
    EXPECT_EQ(ticket.count(), 2);
    EXPECT_TRUE(s.Ticket().isNull());
}

TEST(Settings, RolesBelongToEachObject) {
    Settings a, b;
    a.setRoles({QStringLiteral("Moderator")});
    EXPECT_EQ(a.Roles().size(), 1);
    EXPECT_TRUE(b.Roles().isEmpty());
    // An object made after the write must also start empty, which would fail if setRoles had
    // altered a default list shared by the class.
    EXPECT_TRUE(Settings().Roles().isEmpty());
}
