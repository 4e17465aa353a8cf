#pragma once

#include "platform/core/ChainWatcher.h"
#include "platform/core/Observable.h"
#include "roomapi/api/HalvexAPI.h"
#include "services/ISession.h"

#include <QObject>
#include <functional>
#include <memory>

namespace platform::media {
class MediaDevices;
class Microphone;
} // namespace platform::media

namespace services {

// The registry of one room entry. Initialize builds the room API and every service through the
// factories (a derived session may override any of them), hands the session to the services, binds
// eight client settings into the room API's services, attaches the microphone and the next camera
// whenever the room connection comes up, and takes the device's session identifier. ejectMe leaves
// the room. A session that goes away closes its room connection.
class Session : public QObject, public platform::Observable, public ISession {
    Q_OBJECT
    Q_PROPERTY(QObject* BLL READ bllObject NOTIFY BLLChanged)
    Q_PROPERTY(QObject* AssetServices READ assetServicesObject NOTIFY AssetServicesChanged)
    Q_PROPERTY(QObject* RoomServices READ roomServicesObject NOTIFY RoomServicesChanged)
    Q_PROPERTY(QObject* TextChatServices READ textChatServicesObject NOTIFY TextChatServicesChanged)
    Q_PROPERTY(QObject* SpeakerServices READ speakerServicesObject NOTIFY SpeakerServicesChanged)
    Q_PROPERTY(QObject* ServerAPI READ serverAPIObject NOTIFY ServerAPIChanged)
    Q_PROPERTY(QObject* _Settings READ settingsObject NOTIFY _SettingsChanged)
    Q_PROPERTY(QObject* ResourceServices READ resourceServicesObject NOTIFY ResourceServicesChanged)
    Q_PROPERTY(QObject* _Resources READ resourcesObject NOTIFY _ResourcesChanged)
    Q_PROPERTY(QObject* MicCamServices READ micCamServicesObject NOTIFY MicCamServicesChanged)
    Q_PROPERTY(QObject* ExternalInterfaceServices READ externalInterfaceServicesObject NOTIFY
                   ExternalInterfaceServicesChanged)
    Q_PROPERTY(roomapi::HalvexAPI* API READ API NOTIFY APIChanged)
    Q_PROPERTY(QString ScreenName READ ScreenName WRITE setScreenName NOTIFY ScreenNameChanged)
    Q_PROPERTY(QString RoomName READ RoomName WRITE setRoomName NOTIFY RoomNameChanged)
    Q_PROPERTY(QString FMSUrl READ FMSUrl WRITE setFMSUrl NOTIFY FMSUrlChanged)
    Q_PROPERTY(QVariantMap User READ User WRITE setUser NOTIFY UserChanged)
    Q_PROPERTY(bool IsPlayback READ IsPlayback WRITE setIsPlayback NOTIFY IsPlaybackChanged)
    Q_PROPERTY(int ServerToClientTimeOffset READ ServerToClientTimeOffset WRITE setServerToClientTimeOffset
                   NOTIFY ServerToClientTimeOffsetChanged)
    Q_PROPERTY(bool IsLoggedIn READ IsLoggedIn WRITE setIsLoggedIn NOTIFY IsLoggedInChanged)
    Q_PROPERTY(bool RecordSession READ RecordSession WRITE setRecordSession NOTIFY RecordSessionChanged)
    Q_PROPERTY(QString SessionID READ SessionID WRITE setSessionID NOTIFY SessionIDChanged)
public:
    // The local shared store's record of the session identifier, and its field.
    static inline const QString STORE_NAME = QStringLiteral("HXRoomUserSettings");
    static inline const QString SESSION_ID_KEY = QStringLiteral("SessionID");

    using MicrophoneSource = std::function<std::shared_ptr<platform::media::Microphone>()>;

    explicit Session(QObject* parent = nullptr);
    ~Session() override;

    void Initialize() override;

    IBLLServices* BLL() const override { return m_bll.get(); }
    void setBLL(std::shared_ptr<IBLLServices> value) override;
    IAssetServices* AssetServices() const override { return m_assetServices.get(); }
    void setAssetServices(std::shared_ptr<IAssetServices> value) override;
    IRoomServices* RoomServices() const override { return m_roomServices.get(); }
    void setRoomServices(std::shared_ptr<IRoomServices> value) override;
    ITextChatServices* TextChatServices() const override { return m_textChatServices.get(); }
    void setTextChatServices(std::shared_ptr<ITextChatServices> value) override;
    ISpeakerServices* SpeakerServices() const override { return m_speakerServices.get(); }
    void setSpeakerServices(std::shared_ptr<ISpeakerServices> value) override;
    boundary::IServerAPI* ServerAPI() const override { return m_serverAPI.get(); }
    void setServerAPI(std::shared_ptr<boundary::IServerAPI> value) override;
    Settings* _Settings() const override { return m_settings.get(); }
    void set_Settings(std::shared_ptr<Settings> value) override;
    IResourceServices* ResourceServices() const override { return m_resourceServices.get(); }
    void setResourceServices(std::shared_ptr<IResourceServices> value) override;
    Resources* _Resources() const override { return m_resources.get(); }
    void set_Resources(std::shared_ptr<Resources> value) override;
    IMicCamServices* MicCamServices() const override { return m_micCamServices.get(); }
    void setMicCamServices(std::shared_ptr<IMicCamServices> value) override;
    IExternalInterfaceServices* ExternalInterfaceServices() const override {
        return m_externalInterfaceServices.get();
    }
    void setExternalInterfaceServices(std::shared_ptr<IExternalInterfaceServices> value) override;
    roomapi::HalvexAPI* API() const override { return m_api.get(); }
    void setAPI(std::shared_ptr<roomapi::HalvexAPI> value) override;
    const std::shared_ptr<roomapi::HalvexAPI>& sharedAPI() const { return m_api; }
    const std::shared_ptr<Settings>& sharedSettings() const { return m_settings; }

    QString ScreenName() const override { return m_screenName; }
    void setScreenName(const QString& value) override;
    QString RoomName() const override { return m_roomName; }
    void setRoomName(const QString& value) override;
    QString FMSUrl() const override { return m_fmsUrl; }
    void setFMSUrl(const QString& value) override;
    QVariantMap User() const override { return m_user; }
    void setUser(const QVariantMap& value) override;
    bool IsPlayback() const override { return m_isPlayback; }
    void setIsPlayback(bool value) override;
    int ServerToClientTimeOffset() const override { return m_serverToClientTimeOffset; }
    void setServerToClientTimeOffset(int value) override;
    bool IsLoggedIn() const override { return m_isLoggedIn; }
    void setIsLoggedIn(bool value) override;
    bool RecordSession() const override { return m_recordSession; }
    void setRecordSession(bool value) override;
    QString SessionID() const override { return m_sessionID; }
    void setSessionID(const QString& value) override;

    // The camera service's next camera on the published stream, connected or not.
    void switchCamera() override;
    bool isDefaultCamera() override;
    // Leaves the room: out of every speakers queue the member is in, ejected, disconnected. Before
    // the server has named the member there is nothing to leave on the server: no call is sent,
    // but the connection is closed all the same, so the member is not left in the room and no late
    // login of this entry reaches anyone.
    void ejectMe() override;

    // Where the default microphone comes from (by default the platform's media devices).
    void setMicrophoneSource(MicrophoneSource source) { m_microphoneSource = std::move(source); }

signals:
    void BLLChanged();
    void AssetServicesChanged();
    void RoomServicesChanged();
    void TextChatServicesChanged();
    void SpeakerServicesChanged();
    void ServerAPIChanged();
    void _SettingsChanged();
    void ResourceServicesChanged();
    void _ResourcesChanged();
    void MicCamServicesChanged();
    void ExternalInterfaceServicesChanged();
    void APIChanged();
    void ScreenNameChanged();
    void RoomNameChanged();
    void FMSUrlChanged();
    void UserChanged();
    void IsPlaybackChanged();
    void ServerToClientTimeOffsetChanged();
    void IsLoggedInChanged();
    void RecordSessionChanged();
    void SessionIDChanged();

protected:
    virtual std::shared_ptr<IBLLServices> GetBLLServices();
    virtual std::shared_ptr<IAssetServices> GetAssetServices();
    virtual std::shared_ptr<IRoomServices> GetRoomServices();
    virtual std::shared_ptr<ITextChatServices> GetTextChatServices();
    virtual std::shared_ptr<ISpeakerServices> GetSpeakerServices();
    virtual std::shared_ptr<boundary::IServerAPI> GetServerAPI();
    // The settings already set; creates nothing.
    virtual std::shared_ptr<Settings> GetSettings();
    virtual std::shared_ptr<IResourceServices> GetResourceServices();
    virtual std::shared_ptr<Resources> GetResources();
    virtual std::shared_ptr<IMicCamServices> GetMicCamServices();
    virtual std::shared_ptr<IExternalInterfaceServices> GetExternalInterfaceServices();
    virtual std::shared_ptr<roomapi::HalvexAPI> GetHalvexAPI();

private:
    template <class T>
    void writeComponent(std::shared_ptr<T>& field, std::shared_ptr<T> value, const char* name,
                        const QString& errorName, void (Session::*notify)());
    void bindSettings(Settings& settings);
    void onConnectedChanged(bool connected);
    void takeSessionID();
    std::shared_ptr<platform::media::Microphone> defaultMicrophone();

    QObject* bllObject() const;
    QObject* assetServicesObject() const;
    QObject* roomServicesObject() const;
    QObject* textChatServicesObject() const;
    QObject* speakerServicesObject() const;
    QObject* serverAPIObject() const;
    QObject* settingsObject() const;
    QObject* resourceServicesObject() const;
    QObject* resourcesObject() const;
    QObject* micCamServicesObject() const;
    QObject* externalInterfaceServicesObject() const;

    std::shared_ptr<IBLLServices> m_bll;
    std::shared_ptr<IAssetServices> m_assetServices;
    std::shared_ptr<IRoomServices> m_roomServices;
    std::shared_ptr<ITextChatServices> m_textChatServices;
    std::shared_ptr<ISpeakerServices> m_speakerServices;
    std::shared_ptr<boundary::IServerAPI> m_serverAPI;
    std::shared_ptr<Settings> m_settings;
    std::shared_ptr<IResourceServices> m_resourceServices;
    std::shared_ptr<Resources> m_resources;
    std::shared_ptr<IMicCamServices> m_micCamServices;
    std::shared_ptr<IExternalInterfaceServices> m_externalInterfaceServices;
    std::shared_ptr<roomapi::HalvexAPI> m_api;

    QString m_screenName;
    QString m_roomName;
    QString m_fmsUrl;
    QVariantMap m_user;
    bool m_isPlayback = false;
    int m_serverToClientTimeOffset = 0;
    bool m_isLoggedIn = false;
    bool m_recordSession = false;
    QString m_sessionID;

    // The eight settings bindings and the watcher of the connection, on the objects of Initialize.
    platform::WatcherList m_bindings;
    std::unique_ptr<platform::ChainWatcher> m_connectedWatcher;
    MicrophoneSource m_microphoneSource;
    std::unique_ptr<platform::media::MediaDevices> m_devices;
};

} // namespace services
