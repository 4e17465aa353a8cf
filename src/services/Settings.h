#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QString>
#include <QVariantList>

namespace services {

// The client settings of one room entry: 53 named keys with built-in defaults, each an observable
// property of the same name (a write of a different value notifies, a write of the same value is
// silent). Nothing loads or saves them. Text keys without a default hold a null text, which a write
// of "" changes. The addresses follow the build's HALVEX_WEB_HOST and HALVEX_MEDIA_HOST.
//
// Not the room's settings row of the replicated room database (roomapi), which shares the name.
class Settings : public QObject, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString LoginType READ LoginType WRITE setLoginType NOTIFY LoginTypeChanged)
    Q_PROPERTY(bool AutoLogin READ AutoLogin WRITE setAutoLogin NOTIFY AutoLoginChanged)
    Q_PROPERTY(QString RoomName READ RoomName WRITE setRoomName NOTIFY RoomNameChanged)
    Q_PROPERTY(QString ScreenName READ ScreenName WRITE setScreenName NOTIFY ScreenNameChanged)
    Q_PROPERTY(QString Ticket READ Ticket WRITE setTicket NOTIFY TicketChanged)
    Q_PROPERTY(QString PlaybackStreamName READ PlaybackStreamName WRITE setPlaybackStreamName NOTIFY
                   PlaybackStreamNameChanged)
    Q_PROPERTY(QString ExitRoomUrl READ ExitRoomUrl WRITE setExitRoomUrl NOTIFY ExitRoomUrlChanged)
    Q_PROPERTY(bool SendWebcam READ SendWebcam WRITE setSendWebcam NOTIFY SendWebcamChanged)
    Q_PROPERTY(bool ReceiveWebcam READ ReceiveWebcam WRITE setReceiveWebcam NOTIFY ReceiveWebcamChanged)
    Q_PROPERTY(bool RedirectToLobbyOnConnectionClose READ RedirectToLobbyOnConnectionClose WRITE
                   setRedirectToLobbyOnConnectionClose NOTIFY RedirectToLobbyOnConnectionCloseChanged)
    Q_PROPERTY(QString FileAssetsUrl READ FileAssetsUrl WRITE setFileAssetsUrl NOTIFY FileAssetsUrlChanged)
    Q_PROPERTY(
        QString VideoAssetsUrl READ VideoAssetsUrl WRITE setVideoAssetsUrl NOTIFY VideoAssetsUrlChanged)
    Q_PROPERTY(QString FMSApplicationUrl READ FMSApplicationUrl WRITE setFMSApplicationUrl NOTIFY
                   FMSApplicationUrlChanged)
    Q_PROPERTY(
        QString UploadAssetsUrl READ UploadAssetsUrl WRITE setUploadAssetsUrl NOTIFY UploadAssetsUrlChanged)
    Q_PROPERTY(QString ManageAssetsGatewayUrl READ ManageAssetsGatewayUrl WRITE setManageAssetsGatewayUrl
                   NOTIFY ManageAssetsGatewayUrlChanged)
    Q_PROPERTY(
        QString TextChatCSSUrl READ TextChatCSSUrl WRITE setTextChatCSSUrl NOTIFY TextChatCSSUrlChanged)
    Q_PROPERTY(int PlaybackStartTime READ PlaybackStartTime WRITE setPlaybackStartTime NOTIFY
                   PlaybackStartTimeChanged)
    Q_PROPERTY(
        int PlaybackEndTime READ PlaybackEndTime WRITE setPlaybackEndTime NOTIFY PlaybackEndTimeChanged)
    Q_PROPERTY(int ScreenHeightAdjustment READ ScreenHeightAdjustment WRITE setScreenHeightAdjustment NOTIFY
                   ScreenHeightAdjustmentChanged)
    Q_PROPERTY(bool ShowCurrentSpeakerInSpeakersQueue READ ShowCurrentSpeakerInSpeakersQueue WRITE
                   setShowCurrentSpeakerInSpeakersQueue NOTIFY ShowCurrentSpeakerInSpeakersQueueChanged)
    Q_PROPERTY(bool ShowNextSpeakerInSpeakersQueue READ ShowNextSpeakerInSpeakersQueue WRITE
                   setShowNextSpeakerInSpeakersQueue NOTIFY ShowNextSpeakerInSpeakersQueueChanged)
    Q_PROPERTY(bool ShowModeratorInSpeakersQueue READ ShowModeratorInSpeakersQueue WRITE
                   setShowModeratorInSpeakersQueue NOTIFY ShowModeratorInSpeakersQueueChanged)
    Q_PROPERTY(bool AutoPlayIndividualSpeakers READ AutoPlayIndividualSpeakers WRITE
                   setAutoPlayIndividualSpeakers NOTIFY AutoPlayIndividualSpeakersChanged)
    Q_PROPERTY(QString ResourcesGatewayUrl READ ResourcesGatewayUrl WRITE setResourcesGatewayUrl NOTIFY
                   ResourcesGatewayUrlChanged)
    Q_PROPERTY(QString LoggerGatewayUrl READ LoggerGatewayUrl WRITE setLoggerGatewayUrl NOTIFY
                   LoggerGatewayUrlChanged)
    Q_PROPERTY(bool LogTraces READ LogTraces WRITE setLogTraces NOTIFY LogTracesChanged)
    Q_PROPERTY(bool LogErrors READ LogErrors WRITE setLogErrors NOTIFY LogErrorsChanged)
    Q_PROPERTY(QString FMSMicCamTestUrl READ FMSMicCamTestUrl WRITE setFMSMicCamTestUrl NOTIFY
                   FMSMicCamTestUrlChanged)
    Q_PROPERTY(bool RemoveUnoccupiedRoomMembers READ RemoveUnoccupiedRoomMembers WRITE
                   setRemoveUnoccupiedRoomMembers NOTIFY RemoveUnoccupiedRoomMembersChanged)
    Q_PROPERTY(QString AffiliateGatewayUrl READ AffiliateGatewayUrl WRITE setAffiliateGatewayUrl NOTIFY
                   AffiliateGatewayUrlChanged)
    Q_PROPERTY(
        bool SessionIDEnabled READ SessionIDEnabled WRITE setSessionIDEnabled NOTIFY SessionIDEnabledChanged)
    Q_PROPERTY(bool HideExitRoomButton READ HideExitRoomButton WRITE setHideExitRoomButton NOTIFY
                   HideExitRoomButtonChanged)
    Q_PROPERTY(bool EnableJavaScriptInterface READ EnableJavaScriptInterface WRITE
                   setEnableJavaScriptInterface NOTIFY EnableJavaScriptInterfaceChanged)
    Q_PROPERTY(
        bool ShowWebAssetsTab READ ShowWebAssetsTab WRITE setShowWebAssetsTab NOTIFY ShowWebAssetsTabChanged)
    Q_PROPERTY(bool ShowUploadVideoAssetPanel READ ShowUploadVideoAssetPanel WRITE
                   setShowUploadVideoAssetPanel NOTIFY ShowUploadVideoAssetPanelChanged)
    Q_PROPERTY(double VideoAssetSeekThreshold READ VideoAssetSeekThreshold WRITE setVideoAssetSeekThreshold
                   NOTIFY VideoAssetSeekThresholdChanged)
    Q_PROPERTY(bool AllowRoomMemberSelect READ AllowRoomMemberSelect WRITE setAllowRoomMemberSelect NOTIFY
                   AllowRoomMemberSelectChanged)
    Q_PROPERTY(bool AllowRoomMemberDrag READ AllowRoomMemberDrag WRITE setAllowRoomMemberDrag NOTIFY
                   AllowRoomMemberDragChanged)
    Q_PROPERTY(bool ShowExplicitRecordingButton READ ShowExplicitRecordingButton WRITE
                   setShowExplicitRecordingButton NOTIFY ShowExplicitRecordingButtonChanged)
    Q_PROPERTY(int MaxConsecutiveReconnectAttempts READ MaxConsecutiveReconnectAttempts WRITE
                   setMaxConsecutiveReconnectAttempts NOTIFY MaxConsecutiveReconnectAttemptsChanged)
    Q_PROPERTY(int MaxReconnectAttemptsPerTime READ MaxReconnectAttemptsPerTime WRITE
                   setMaxReconnectAttemptsPerTime NOTIFY MaxReconnectAttemptsPerTimeChanged)
    Q_PROPERTY(int MaxTimePerReconnectAttempts READ MaxTimePerReconnectAttempts WRITE
                   setMaxTimePerReconnectAttempts NOTIFY MaxTimePerReconnectAttemptsChanged)
    Q_PROPERTY(int MinReconnectWaitTime READ MinReconnectWaitTime WRITE setMinReconnectWaitTime NOTIFY
                   MinReconnectWaitTimeChanged)
    Q_PROPERTY(int MaxReconnectWaitTime READ MaxReconnectWaitTime WRITE setMaxReconnectWaitTime NOTIFY
                   MaxReconnectWaitTimeChanged)
    Q_PROPERTY(int MicrophoneRate READ MicrophoneRate WRITE setMicrophoneRate NOTIFY MicrophoneRateChanged)
    Q_PROPERTY(double MicrophoneSilenceLevel READ MicrophoneSilenceLevel WRITE setMicrophoneSilenceLevel
                   NOTIFY MicrophoneSilenceLevelChanged)
    Q_PROPERTY(int MicrophoneSilenceTimeout READ MicrophoneSilenceTimeout WRITE setMicrophoneSilenceTimeout
                   NOTIFY MicrophoneSilenceTimeoutChanged)
    Q_PROPERTY(double VideoFPS READ VideoFPS WRITE setVideoFPS NOTIFY VideoFPSChanged)
    Q_PROPERTY(int VideoBandwidth READ VideoBandwidth WRITE setVideoBandwidth NOTIFY VideoBandwidthChanged)
    Q_PROPERTY(int VideoQuality READ VideoQuality WRITE setVideoQuality NOTIFY VideoQualityChanged)
    Q_PROPERTY(
        QString ClientFileName READ ClientFileName WRITE setClientFileName NOTIFY ClientFileNameChanged)
    Q_PROPERTY(QString ClientFolder READ ClientFolder WRITE setClientFolder NOTIFY ClientFolderChanged)
    Q_PROPERTY(QVariantList Roles READ Roles WRITE setRoles NOTIFY RolesChanged)

public:
    explicit Settings(QObject* parent = nullptr);

    // Every key's name, in the order of the table the defaults come from.
    static const QStringList& keyNames();

    // "http://web-host<path>", "rtmp://media-host<path>", and the web host on port 80 explicitly.
    static QString webAddress(const QString& path);
    static QString mediaAddress(const QString& path);
    static QString webAddressOnPort80(const QString& path);
    // Replaces the build's hosts for this run (a deployment's or a test's own service); an empty
    // text keeps the build's host. Affects settings made afterwards.
    static void setHosts(const QString& webHost, const QString& mediaHost);
    static QString webHost();
    static QString mediaHost();
    static QString defaultScreenName();

    QString LoginType() const { return m_LoginType; }
    void setLoginType(const QString& v) {
        writeText(m_LoginType, v, "LoginType", &Settings::LoginTypeChanged);
    }
    bool AutoLogin() const { return m_AutoLogin; }
    void setAutoLogin(bool v) {
        writeProperty(this, m_AutoLogin, v, "AutoLogin", &Settings::AutoLoginChanged);
    }
    QString RoomName() const { return m_RoomName; }
    void setRoomName(const QString& v) { writeText(m_RoomName, v, "RoomName", &Settings::RoomNameChanged); }
    QString ScreenName() const { return m_ScreenName; }
    void setScreenName(const QString& v) {
        writeText(m_ScreenName, v, "ScreenName", &Settings::ScreenNameChanged);
    }
    QString Ticket() const { return m_Ticket; }
    void setTicket(const QString& v) { writeText(m_Ticket, v, "Ticket", &Settings::TicketChanged); }
    QString PlaybackStreamName() const { return m_PlaybackStreamName; }
    void setPlaybackStreamName(const QString& v) {
        writeText(m_PlaybackStreamName, v, "PlaybackStreamName", &Settings::PlaybackStreamNameChanged);
    }
    QString ExitRoomUrl() const { return m_ExitRoomUrl; }
    void setExitRoomUrl(const QString& v) {
        writeText(m_ExitRoomUrl, v, "ExitRoomUrl", &Settings::ExitRoomUrlChanged);
    }
    bool SendWebcam() const { return m_SendWebcam; }
    void setSendWebcam(bool v) {
        writeProperty(this, m_SendWebcam, v, "SendWebcam", &Settings::SendWebcamChanged);
    }
    bool ReceiveWebcam() const { return m_ReceiveWebcam; }
    void setReceiveWebcam(bool v) {
        writeProperty(this, m_ReceiveWebcam, v, "ReceiveWebcam", &Settings::ReceiveWebcamChanged);
    }
    bool RedirectToLobbyOnConnectionClose() const { return m_RedirectToLobbyOnConnectionClose; }
    void setRedirectToLobbyOnConnectionClose(bool v) {
        writeProperty(this, m_RedirectToLobbyOnConnectionClose, v, "RedirectToLobbyOnConnectionClose",
                      &Settings::RedirectToLobbyOnConnectionCloseChanged);
    }
    QString FileAssetsUrl() const { return m_FileAssetsUrl; }
    void setFileAssetsUrl(const QString& v) {
        writeText(m_FileAssetsUrl, v, "FileAssetsUrl", &Settings::FileAssetsUrlChanged);
    }
    QString VideoAssetsUrl() const { return m_VideoAssetsUrl; }
    void setVideoAssetsUrl(const QString& v) {
        writeText(m_VideoAssetsUrl, v, "VideoAssetsUrl", &Settings::VideoAssetsUrlChanged);
    }
    QString FMSApplicationUrl() const { return m_FMSApplicationUrl; }
    void setFMSApplicationUrl(const QString& v) {
        writeText(m_FMSApplicationUrl, v, "FMSApplicationUrl", &Settings::FMSApplicationUrlChanged);
    }
    QString UploadAssetsUrl() const { return m_UploadAssetsUrl; }
    void setUploadAssetsUrl(const QString& v) {
        writeText(m_UploadAssetsUrl, v, "UploadAssetsUrl", &Settings::UploadAssetsUrlChanged);
    }
    QString ManageAssetsGatewayUrl() const { return m_ManageAssetsGatewayUrl; }
    void setManageAssetsGatewayUrl(const QString& v) {
        writeText(m_ManageAssetsGatewayUrl, v, "ManageAssetsGatewayUrl",
                  &Settings::ManageAssetsGatewayUrlChanged);
    }
    QString TextChatCSSUrl() const { return m_TextChatCSSUrl; }
    void setTextChatCSSUrl(const QString& v) {
        writeText(m_TextChatCSSUrl, v, "TextChatCSSUrl", &Settings::TextChatCSSUrlChanged);
    }
    int PlaybackStartTime() const { return m_PlaybackStartTime; }
    void setPlaybackStartTime(int v) {
        writeProperty(this, m_PlaybackStartTime, v, "PlaybackStartTime", &Settings::PlaybackStartTimeChanged);
    }
    int PlaybackEndTime() const { return m_PlaybackEndTime; }
    void setPlaybackEndTime(int v) {
        writeProperty(this, m_PlaybackEndTime, v, "PlaybackEndTime", &Settings::PlaybackEndTimeChanged);
    }
    int ScreenHeightAdjustment() const { return m_ScreenHeightAdjustment; }
    void setScreenHeightAdjustment(int v) {
        writeProperty(this, m_ScreenHeightAdjustment, v, "ScreenHeightAdjustment",
                      &Settings::ScreenHeightAdjustmentChanged);
    }
    bool ShowCurrentSpeakerInSpeakersQueue() const { return m_ShowCurrentSpeakerInSpeakersQueue; }
    void setShowCurrentSpeakerInSpeakersQueue(bool v) {
        writeProperty(this, m_ShowCurrentSpeakerInSpeakersQueue, v, "ShowCurrentSpeakerInSpeakersQueue",
                      &Settings::ShowCurrentSpeakerInSpeakersQueueChanged);
    }
    bool ShowNextSpeakerInSpeakersQueue() const { return m_ShowNextSpeakerInSpeakersQueue; }
    void setShowNextSpeakerInSpeakersQueue(bool v) {
        writeProperty(this, m_ShowNextSpeakerInSpeakersQueue, v, "ShowNextSpeakerInSpeakersQueue",
                      &Settings::ShowNextSpeakerInSpeakersQueueChanged);
    }
    bool ShowModeratorInSpeakersQueue() const { return m_ShowModeratorInSpeakersQueue; }
    void setShowModeratorInSpeakersQueue(bool v) {
        writeProperty(this, m_ShowModeratorInSpeakersQueue, v, "ShowModeratorInSpeakersQueue",
                      &Settings::ShowModeratorInSpeakersQueueChanged);
    }
    bool AutoPlayIndividualSpeakers() const { return m_AutoPlayIndividualSpeakers; }
    void setAutoPlayIndividualSpeakers(bool v) {
        writeProperty(this, m_AutoPlayIndividualSpeakers, v, "AutoPlayIndividualSpeakers",
                      &Settings::AutoPlayIndividualSpeakersChanged);
    }
    QString ResourcesGatewayUrl() const { return m_ResourcesGatewayUrl; }
    void setResourcesGatewayUrl(const QString& v) {
        writeText(m_ResourcesGatewayUrl, v, "ResourcesGatewayUrl", &Settings::ResourcesGatewayUrlChanged);
    }
    QString LoggerGatewayUrl() const { return m_LoggerGatewayUrl; }
    void setLoggerGatewayUrl(const QString& v) {
        writeText(m_LoggerGatewayUrl, v, "LoggerGatewayUrl", &Settings::LoggerGatewayUrlChanged);
    }
    bool LogTraces() const { return m_LogTraces; }
    void setLogTraces(bool v) {
        writeProperty(this, m_LogTraces, v, "LogTraces", &Settings::LogTracesChanged);
    }
    bool LogErrors() const { return m_LogErrors; }
    void setLogErrors(bool v) {
        writeProperty(this, m_LogErrors, v, "LogErrors", &Settings::LogErrorsChanged);
    }
    QString FMSMicCamTestUrl() const { return m_FMSMicCamTestUrl; }
    void setFMSMicCamTestUrl(const QString& v) {
        writeText(m_FMSMicCamTestUrl, v, "FMSMicCamTestUrl", &Settings::FMSMicCamTestUrlChanged);
    }
    bool RemoveUnoccupiedRoomMembers() const { return m_RemoveUnoccupiedRoomMembers; }
    void setRemoveUnoccupiedRoomMembers(bool v) {
        writeProperty(this, m_RemoveUnoccupiedRoomMembers, v, "RemoveUnoccupiedRoomMembers",
                      &Settings::RemoveUnoccupiedRoomMembersChanged);
    }
    QString AffiliateGatewayUrl() const { return m_AffiliateGatewayUrl; }
    void setAffiliateGatewayUrl(const QString& v) {
        writeText(m_AffiliateGatewayUrl, v, "AffiliateGatewayUrl", &Settings::AffiliateGatewayUrlChanged);
    }
    bool SessionIDEnabled() const { return m_SessionIDEnabled; }
    void setSessionIDEnabled(bool v) {
        writeProperty(this, m_SessionIDEnabled, v, "SessionIDEnabled", &Settings::SessionIDEnabledChanged);
    }
    bool HideExitRoomButton() const { return m_HideExitRoomButton; }
    void setHideExitRoomButton(bool v) {
        writeProperty(this, m_HideExitRoomButton, v, "HideExitRoomButton",
                      &Settings::HideExitRoomButtonChanged);
    }
    bool EnableJavaScriptInterface() const { return m_EnableJavaScriptInterface; }
    void setEnableJavaScriptInterface(bool v) {
        writeProperty(this, m_EnableJavaScriptInterface, v, "EnableJavaScriptInterface",
                      &Settings::EnableJavaScriptInterfaceChanged);
    }
    bool ShowWebAssetsTab() const { return m_ShowWebAssetsTab; }
    void setShowWebAssetsTab(bool v) {
        writeProperty(this, m_ShowWebAssetsTab, v, "ShowWebAssetsTab", &Settings::ShowWebAssetsTabChanged);
    }
    bool ShowUploadVideoAssetPanel() const { return m_ShowUploadVideoAssetPanel; }
    void setShowUploadVideoAssetPanel(bool v) {
        writeProperty(this, m_ShowUploadVideoAssetPanel, v, "ShowUploadVideoAssetPanel",
                      &Settings::ShowUploadVideoAssetPanelChanged);
    }
    double VideoAssetSeekThreshold() const { return m_VideoAssetSeekThreshold; }
    void setVideoAssetSeekThreshold(double v) {
        writeProperty(this, m_VideoAssetSeekThreshold, v, "VideoAssetSeekThreshold",
                      &Settings::VideoAssetSeekThresholdChanged);
    }
    bool AllowRoomMemberSelect() const { return m_AllowRoomMemberSelect; }
    void setAllowRoomMemberSelect(bool v) {
        writeProperty(this, m_AllowRoomMemberSelect, v, "AllowRoomMemberSelect",
                      &Settings::AllowRoomMemberSelectChanged);
    }
    bool AllowRoomMemberDrag() const { return m_AllowRoomMemberDrag; }
    void setAllowRoomMemberDrag(bool v) {
        writeProperty(this, m_AllowRoomMemberDrag, v, "AllowRoomMemberDrag",
                      &Settings::AllowRoomMemberDragChanged);
    }
    bool ShowExplicitRecordingButton() const { return m_ShowExplicitRecordingButton; }
    void setShowExplicitRecordingButton(bool v) {
        writeProperty(this, m_ShowExplicitRecordingButton, v, "ShowExplicitRecordingButton",
                      &Settings::ShowExplicitRecordingButtonChanged);
    }
    int MaxConsecutiveReconnectAttempts() const { return m_MaxConsecutiveReconnectAttempts; }
    void setMaxConsecutiveReconnectAttempts(int v) {
        writeProperty(this, m_MaxConsecutiveReconnectAttempts, v, "MaxConsecutiveReconnectAttempts",
                      &Settings::MaxConsecutiveReconnectAttemptsChanged);
    }
    int MaxReconnectAttemptsPerTime() const { return m_MaxReconnectAttemptsPerTime; }
    void setMaxReconnectAttemptsPerTime(int v) {
        writeProperty(this, m_MaxReconnectAttemptsPerTime, v, "MaxReconnectAttemptsPerTime",
                      &Settings::MaxReconnectAttemptsPerTimeChanged);
    }
    int MaxTimePerReconnectAttempts() const { return m_MaxTimePerReconnectAttempts; }
    void setMaxTimePerReconnectAttempts(int v) {
        writeProperty(this, m_MaxTimePerReconnectAttempts, v, "MaxTimePerReconnectAttempts",
                      &Settings::MaxTimePerReconnectAttemptsChanged);
    }
    int MinReconnectWaitTime() const { return m_MinReconnectWaitTime; }
    void setMinReconnectWaitTime(int v) {
        writeProperty(this, m_MinReconnectWaitTime, v, "MinReconnectWaitTime",
                      &Settings::MinReconnectWaitTimeChanged);
    }
    int MaxReconnectWaitTime() const { return m_MaxReconnectWaitTime; }
    void setMaxReconnectWaitTime(int v) {
        writeProperty(this, m_MaxReconnectWaitTime, v, "MaxReconnectWaitTime",
                      &Settings::MaxReconnectWaitTimeChanged);
    }
    int MicrophoneRate() const { return m_MicrophoneRate; }
    void setMicrophoneRate(int v) {
        writeProperty(this, m_MicrophoneRate, v, "MicrophoneRate", &Settings::MicrophoneRateChanged);
    }
    double MicrophoneSilenceLevel() const { return m_MicrophoneSilenceLevel; }
    void setMicrophoneSilenceLevel(double v) {
        writeProperty(this, m_MicrophoneSilenceLevel, v, "MicrophoneSilenceLevel",
                      &Settings::MicrophoneSilenceLevelChanged);
    }
    int MicrophoneSilenceTimeout() const { return m_MicrophoneSilenceTimeout; }
    void setMicrophoneSilenceTimeout(int v) {
        writeProperty(this, m_MicrophoneSilenceTimeout, v, "MicrophoneSilenceTimeout",
                      &Settings::MicrophoneSilenceTimeoutChanged);
    }
    double VideoFPS() const { return m_VideoFPS; }
    void setVideoFPS(double v) { writeProperty(this, m_VideoFPS, v, "VideoFPS", &Settings::VideoFPSChanged); }
    int VideoBandwidth() const { return m_VideoBandwidth; }
    void setVideoBandwidth(int v) {
        writeProperty(this, m_VideoBandwidth, v, "VideoBandwidth", &Settings::VideoBandwidthChanged);
    }
    int VideoQuality() const { return m_VideoQuality; }
    void setVideoQuality(int v) {
        writeProperty(this, m_VideoQuality, v, "VideoQuality", &Settings::VideoQualityChanged);
    }
    QString ClientFileName() const { return m_ClientFileName; }
    void setClientFileName(const QString& v) {
        writeText(m_ClientFileName, v, "ClientFileName", &Settings::ClientFileNameChanged);
    }
    QString ClientFolder() const { return m_ClientFolder; }
    void setClientFolder(const QString& v) {
        writeText(m_ClientFolder, v, "ClientFolder", &Settings::ClientFolderChanged);
    }
    QVariantList Roles() const { return m_Roles; }
    void setRoles(const QVariantList& v) {
        writeProperty(this, m_Roles, v, "Roles", &Settings::RolesChanged);
    }

signals:
    void LoginTypeChanged();
    void AutoLoginChanged();
    void RoomNameChanged();
    void ScreenNameChanged();
    void TicketChanged();
    void PlaybackStreamNameChanged();
    void ExitRoomUrlChanged();
    void SendWebcamChanged();
    void ReceiveWebcamChanged();
    void RedirectToLobbyOnConnectionCloseChanged();
    void FileAssetsUrlChanged();
    void VideoAssetsUrlChanged();
    void FMSApplicationUrlChanged();
    void UploadAssetsUrlChanged();
    void ManageAssetsGatewayUrlChanged();
    void TextChatCSSUrlChanged();
    void PlaybackStartTimeChanged();
    void PlaybackEndTimeChanged();
    void ScreenHeightAdjustmentChanged();
    void ShowCurrentSpeakerInSpeakersQueueChanged();
    void ShowNextSpeakerInSpeakersQueueChanged();
    void ShowModeratorInSpeakersQueueChanged();
    void AutoPlayIndividualSpeakersChanged();
    void ResourcesGatewayUrlChanged();
    void LoggerGatewayUrlChanged();
    void LogTracesChanged();
    void LogErrorsChanged();
    void FMSMicCamTestUrlChanged();
    void RemoveUnoccupiedRoomMembersChanged();
    void AffiliateGatewayUrlChanged();
    void SessionIDEnabledChanged();
    void HideExitRoomButtonChanged();
    void EnableJavaScriptInterfaceChanged();
    void ShowWebAssetsTabChanged();
    void ShowUploadVideoAssetPanelChanged();
    void VideoAssetSeekThresholdChanged();
    void AllowRoomMemberSelectChanged();
    void AllowRoomMemberDragChanged();
    void ShowExplicitRecordingButtonChanged();
    void MaxConsecutiveReconnectAttemptsChanged();
    void MaxReconnectAttemptsPerTimeChanged();
    void MaxTimePerReconnectAttemptsChanged();
    void MinReconnectWaitTimeChanged();
    void MaxReconnectWaitTimeChanged();
    void MicrophoneRateChanged();
    void MicrophoneSilenceLevelChanged();
    void MicrophoneSilenceTimeoutChanged();
    void VideoFPSChanged();
    void VideoBandwidthChanged();
    void VideoQualityChanged();
    void ClientFileNameChanged();
    void ClientFolderChanged();
    void RolesChanged();

private:
    // QString's == does not tell a null text from "", and a key without a default must.
    void writeText(QString& field, const QString& value, const char* name, void (Settings::*notify)());

    QString m_LoginType{QStringLiteral("NormalLogin")};
    bool m_AutoLogin{false};
    QString m_RoomName{QStringLiteral("vezazuzuvidizuridi")};
    QString m_ScreenName{defaultScreenName()};
    QString m_Ticket;
    QString m_PlaybackStreamName;
    QString m_ExitRoomUrl{QStringLiteral("/")};
    bool m_SendWebcam{true};
    bool m_ReceiveWebcam{true};
    bool m_RedirectToLobbyOnConnectionClose{false};
    QString m_FileAssetsUrl{webAddress(QStringLiteral("/Assets/ByName/"))};
    QString m_VideoAssetsUrl{mediaAddress(QStringLiteral("/assets/pellham"))};
    QString m_FMSApplicationUrl{mediaAddress(QStringLiteral("/Production/"))};
    QString m_UploadAssetsUrl{webAddress(QStringLiteral("/UploadAsset.axd"))};
    QString m_ManageAssetsGatewayUrl{webAddressOnPort80(QStringLiteral("/Gateway.aspx"))};
    QString m_TextChatCSSUrl{QStringLiteral("TextChat.BrevantRoom.css")};
    int m_PlaybackStartTime{0};
    int m_PlaybackEndTime{0};
    int m_ScreenHeightAdjustment{0};
    bool m_ShowCurrentSpeakerInSpeakersQueue{false};
    bool m_ShowNextSpeakerInSpeakersQueue{false};
    bool m_ShowModeratorInSpeakersQueue{true};
    bool m_AutoPlayIndividualSpeakers{false};
    QString m_ResourcesGatewayUrl{webAddress(QStringLiteral("/Gateway.aspx"))};
    QString m_LoggerGatewayUrl{webAddress(QStringLiteral("/Gateway.aspx"))};
    bool m_LogTraces{true};
    bool m_LogErrors{true};
    QString m_FMSMicCamTestUrl{mediaAddress(QStringLiteral("/HX.FMS.MicCamTest"))};
    bool m_RemoveUnoccupiedRoomMembers{false};
    QString m_AffiliateGatewayUrl;
    bool m_SessionIDEnabled{false};
    bool m_HideExitRoomButton{true};
    bool m_EnableJavaScriptInterface{false};
    bool m_ShowWebAssetsTab{true};
    bool m_ShowUploadVideoAssetPanel{true};
    double m_VideoAssetSeekThreshold{4};
    bool m_AllowRoomMemberSelect{true};
    bool m_AllowRoomMemberDrag{false};
    bool m_ShowExplicitRecordingButton{true};
    int m_MaxConsecutiveReconnectAttempts{3};
    int m_MaxReconnectAttemptsPerTime{6};
    int m_MaxTimePerReconnectAttempts{60000};
    int m_MinReconnectWaitTime{100};
    int m_MaxReconnectWaitTime{1000};
    int m_MicrophoneRate{22};
    double m_MicrophoneSilenceLevel{0};
    int m_MicrophoneSilenceTimeout{-1};
    double m_VideoFPS{10};
    int m_VideoBandwidth{0};
    int m_VideoQuality{75};
    QString m_ClientFileName;
    QString m_ClientFolder;
    QVariantList m_Roles;
};

} // namespace services
