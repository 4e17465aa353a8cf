/*
 * Implements the session interface as plain storage, so that a service can be tested with only the
 * neighbours it needs. Each service slot takes shared ownership through its setter and lends out a
 * raw pointer through its getter, which is null until something has been set. The simple values,
 * such as the screen name or the login flag, are not stored: their setters discard the argument
 * and their getters return constants.
 */
#pragma once

#include "roomapi/api/HalvexAPI.h"
#include "services/ISession.h"
#include "services/Resources.h"
#include "services/Settings.h"

#include <memory>

namespace services::testing {

// A session that holds what it is given and builds nothing, for the services that take a session.
class FakeSession : public ISession {
public:
    // Creates no services, so a test has to fill the slots it needs itself.
    void Initialize() override {}

    // The pointer is borrowed. It stays valid only while this session or another shared owner
    // holds the object, so setting the slot again can leave an earlier result dangling.
    IBLLServices* BLL() const override { return m_bll.get(); }
    // Null is accepted and empties the slot; the other slot setters behave the same way.
    void setBLL(std::shared_ptr<IBLLServices> v) override { m_bll = std::move(v); }
    IAssetServices* AssetServices() const override { return m_assets.get(); }
    void setAssetServices(std::shared_ptr<IAssetServices> v) override { m_assets = std::move(v); }
    IRoomServices* RoomServices() const override { return m_room.get(); }
    void setRoomServices(std::shared_ptr<IRoomServices> v) override { m_room = std::move(v); }
    ITextChatServices* TextChatServices() const override { return m_chat.get(); }
    void setTextChatServices(std::shared_ptr<ITextChatServices> v) override { m_chat = std::move(v); }
    ISpeakerServices* SpeakerServices() const override { return m_speaker.get(); }
    void setSpeakerServices(std::shared_ptr<ISpeakerServices> v) override { m_speaker = std::move(v); }
    boundary::IServerAPI* ServerAPI() const override { return m_server.get(); }
    void setServerAPI(std::shared_ptr<boundary::IServerAPI> v) override { m_server = std::move(v); }
    Settings* _Settings() const override { return m_settings.get(); }
    void set_Settings(std::shared_ptr<Settings> v) override { m_settings = std::move(v); }
    IResourceServices* ResourceServices() const override { return m_resourceServices.get(); }
    void setResourceServices(std::shared_ptr<IResourceServices> v) override {
        m_resourceServices = std::move(v);
    }
    Resources* _Resources() const override { return m_resources.get(); }
    void set_Resources(std::shared_ptr<Resources> v) override { m_resources = std::move(v); }
    IMicCamServices* MicCamServices() const override { return m_micCam.get(); }
    void setMicCamServices(std::shared_ptr<IMicCamServices> v) override { m_micCam = std::move(v); }
    // Inside this class the name means this getter and hides the class
    // services::ExternalInterfaceServices.
    IExternalInterfaceServices* ExternalInterfaceServices() const override { return m_page.get(); }
    void setExternalInterfaceServices(std::shared_ptr<IExternalInterfaceServices> v) override {
        m_page = std::move(v);
    }
    roomapi::HalvexAPI* API() const override { return m_api.get(); }
    void setAPI(std::shared_ptr<roomapi::HalvexAPI> v) override { m_api = std::move(v); }

    // From here on, writes do not show in reads: after setScreenName("Ann") the name is still
    // empty. A test that depends on such a value needs a subclass that overrides the getter.
    QString ScreenName() const override { return {}; }
    void setScreenName(const QString&) override {}
    QString RoomName() const override { return {}; }
    void setRoomName(const QString&) override {}
    QString FMSUrl() const override { return {}; }
    void setFMSUrl(const QString&) override {}
    QVariantMap User() const override { return {}; }
    void setUser(const QVariantMap&) override {}
    bool IsPlayback() const override { return false; }
    void setIsPlayback(bool) override {}
    // An offset of 0 makes server time and client time the same for code that adds it.
    int ServerToClientTimeOffset() const override { return 0; }
    void setServerToClientTimeOffset(int) override {}
    // Stays false even after setIsLoggedIn(true), so code under test sees a session that is not
    // logged in.
    bool IsLoggedIn() const override { return false; }
    void setIsLoggedIn(bool) override {}
    bool RecordSession() const override { return false; }
    void setRecordSession(bool) override {}
    QString SessionID() const override { return {}; }
    void setSessionID(const QString&) override {}

    void switchCamera() override {}
    // Not affected by switchCamera, which does nothing here.
    bool isDefaultCamera() override { return true; }
    void ejectMe() override {}

private:
    // Members are destroyed in reverse order, m_api first and m_bll last. A service whose
    // destructor reaches back into the session would find the slots declared after its own already
    // gone.
    std::shared_ptr<IBLLServices> m_bll;
    std::shared_ptr<IAssetServices> m_assets;
    std::shared_ptr<IRoomServices> m_room;
    std::shared_ptr<ITextChatServices> m_chat;
    std::shared_ptr<ISpeakerServices> m_speaker;
    std::shared_ptr<boundary::IServerAPI> m_server;
    std::shared_ptr<Settings> m_settings;
    std::shared_ptr<IResourceServices> m_resourceServices;
    std::shared_ptr<Resources> m_resources;
    std::shared_ptr<IMicCamServices> m_micCam;
    std::shared_ptr<IExternalInterfaceServices> m_page;
    std::shared_ptr<roomapi::HalvexAPI> m_api;
};

} // namespace services::testing
