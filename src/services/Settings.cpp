#include "services/Settings.h"

#include <QUrl>

namespace services {

namespace {
QString& webHostOverride() {
    static QString host;
    return host;
}
QString& mediaHostOverride() {
    static QString host;
    return host;
}

// The configured host without a trailing "/", so a path can follow it.
QString base(QString host) {
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    return host;
}
} // namespace

Settings::Settings(QObject* parent) : QObject(parent) {}

void Settings::setHosts(const QString& webHost, const QString& mediaHost) {
    webHostOverride() = webHost;
    mediaHostOverride() = mediaHost;
}

QString Settings::webHost() {
    return webHostOverride().isEmpty() ? QStringLiteral(HALVEX_WEB_HOST) : webHostOverride();
}

QString Settings::mediaHost() {
    return mediaHostOverride().isEmpty() ? QStringLiteral(HALVEX_MEDIA_HOST) : mediaHostOverride();
}

const QStringList& Settings::keyNames() {
    static const QStringList names{QStringLiteral("LoginType"),
                                   QStringLiteral("AutoLogin"),
                                   QStringLiteral("RoomName"),
                                   QStringLiteral("ScreenName"),
                                   QStringLiteral("Ticket"),
                                   QStringLiteral("PlaybackStreamName"),
                                   QStringLiteral("ExitRoomUrl"),
                                   QStringLiteral("SendWebcam"),
                                   QStringLiteral("ReceiveWebcam"),
                                   QStringLiteral("RedirectToLobbyOnConnectionClose"),
                                   QStringLiteral("FileAssetsUrl"),
                                   QStringLiteral("VideoAssetsUrl"),
                                   QStringLiteral("FMSApplicationUrl"),
                                   QStringLiteral("UploadAssetsUrl"),
                                   QStringLiteral("ManageAssetsGatewayUrl"),
                                   QStringLiteral("TextChatCSSUrl"),
                                   QStringLiteral("PlaybackStartTime"),
                                   QStringLiteral("PlaybackEndTime"),
                                   QStringLiteral("ScreenHeightAdjustment"),
                                   QStringLiteral("ShowCurrentSpeakerInSpeakersQueue"),
                                   QStringLiteral("ShowNextSpeakerInSpeakersQueue"),
                                   QStringLiteral("ShowModeratorInSpeakersQueue"),
                                   QStringLiteral("AutoPlayIndividualSpeakers"),
                                   QStringLiteral("ResourcesGatewayUrl"),
                                   QStringLiteral("LoggerGatewayUrl"),
                                   QStringLiteral("LogTraces"),
                                   QStringLiteral("LogErrors"),
                                   QStringLiteral("FMSMicCamTestUrl"),
                                   QStringLiteral("RemoveUnoccupiedRoomMembers"),
                                   QStringLiteral("AffiliateGatewayUrl"),
                                   QStringLiteral("SessionIDEnabled"),
                                   QStringLiteral("HideExitRoomButton"),
                                   QStringLiteral("EnableJavaScriptInterface"),
                                   QStringLiteral("ShowWebAssetsTab"),
                                   QStringLiteral("ShowUploadVideoAssetPanel"),
                                   QStringLiteral("VideoAssetSeekThreshold"),
                                   QStringLiteral("AllowRoomMemberSelect"),
                                   QStringLiteral("AllowRoomMemberDrag"),
                                   QStringLiteral("ShowExplicitRecordingButton"),
                                   QStringLiteral("MaxConsecutiveReconnectAttempts"),
                                   QStringLiteral("MaxReconnectAttemptsPerTime"),
                                   QStringLiteral("MaxTimePerReconnectAttempts"),
                                   QStringLiteral("MinReconnectWaitTime"),
                                   QStringLiteral("MaxReconnectWaitTime"),
                                   QStringLiteral("MicrophoneRate"),
                                   QStringLiteral("MicrophoneSilenceLevel"),
                                   QStringLiteral("MicrophoneSilenceTimeout"),
                                   QStringLiteral("VideoFPS"),
                                   QStringLiteral("VideoBandwidth"),
                                   QStringLiteral("VideoQuality"),
                                   QStringLiteral("ClientFileName"),
                                   QStringLiteral("ClientFolder"),
                                   QStringLiteral("Roles")};
    return names;
}

QString Settings::webAddress(const QString& path) {
    return base(webHost()) + path;
}

QString Settings::mediaAddress(const QString& path) {
    return base(mediaHost()) + path;
}

QString Settings::webAddressOnPort80(const QString& path) {
    QUrl url(base(webHost()));
    url.setPort(80);
    return url.toString(QUrl::FullyEncoded) + path;
}

QString Settings::defaultScreenName() {
    return QStringLiteral("Guest");
}

void Settings::writeText(QString& field, const QString& value, const char* name, void (Settings::*notify)()) {
    if (field == value && field.isNull() == value.isNull())
        return;
    const QString old = field;
    field = value;
    (this->*notify)();
    notifyPropertyChange(this, name, old.isNull() ? QVariant() : QVariant(old),
                         field.isNull() ? QVariant() : QVariant(field));
}

} // namespace services
