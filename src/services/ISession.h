/*
 * Gives the services of one room entry a single place to find each other, the room API and the
 * settings. Setters take shared pointers and getters hand out raw ones, so a caller borrows what
 * it gets and must not delete it. Services receive the session by reference through their own
 * Initialize and look up the rest through it when needed, as HXAssetServices does for the room
 * name and the upload address.
 */
#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

namespace roomapi {
class HalvexAPI;
}

namespace services {

namespace boundary {
class IServerAPI;
}

class IBLLServices;
class IAssetServices;
class IRoomServices;
class ITextChatServices;
class ISpeakerServices;
class Settings;
class IResourceServices;
class Resources;
class IMicCamServices;
class IExternalInterfaceServices;

// The registry of one room entry: the room API, every service of the room library, the client
// settings and the older client's session state. Component setters refuse null
// (SetPropertyNullError); the state properties and API accept anything.
class ISession {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~ISession() = default;

    // Takes no argument, unlike the Initialize of the services, which are handed this session.
    // MicCamServices keeps its address, so the session should outlive the services it serves.
    virtual void Initialize() = 0;

    virtual IBLLServices* BLL() const = 0;
    virtual void setBLL(std::shared_ptr<IBLLServices> value) = 0;
    virtual IAssetServices* AssetServices() const = 0;
    virtual void setAssetServices(std::shared_ptr<IAssetServices> value) = 0;
    virtual IRoomServices* RoomServices() const = 0;
    virtual void setRoomServices(std::shared_ptr<IRoomServices> value) = 0;
    virtual ITextChatServices* TextChatServices() const = 0;
    virtual void setTextChatServices(std::shared_ptr<ITextChatServices> value) = 0;
    virtual ISpeakerServices* SpeakerServices() const = 0;
    virtual void setSpeakerServices(std::shared_ptr<ISpeakerServices> value) = 0;
    virtual boundary::IServerAPI* ServerAPI() const = 0;
    virtual void setServerAPI(std::shared_ptr<boundary::IServerAPI> value) = 0;
    // A method named plainly Settings would hide the class of that name, which the return type and
    // the setter's parameter need; _Resources follows the same pattern.
    virtual Settings* _Settings() const = 0;
    virtual void set_Settings(std::shared_ptr<Settings> value) = 0;
    virtual IResourceServices* ResourceServices() const = 0;
    virtual void setResourceServices(std::shared_ptr<IResourceServices> value) = 0;
    virtual Resources* _Resources() const = 0;
    virtual void set_Resources(std::shared_ptr<Resources> value) = 0;
    virtual IMicCamServices* MicCamServices() const = 0;
    virtual void setMicCamServices(std::shared_ptr<IMicCamServices> value) = 0;
    virtual IExternalInterfaceServices* ExternalInterfaceServices() const = 0;
    virtual void setExternalInterfaceServices(std::shared_ptr<IExternalInterfaceServices> value) = 0;
    // May be null: HXAssetServices tests it before asking for the room name and goes on with a
    // null string when there is none.
    virtual roomapi::HalvexAPI* API() const = 0;
    virtual void setAPI(std::shared_ptr<roomapi::HalvexAPI> value) = 0;

    virtual QString ScreenName() const = 0;
    virtual void setScreenName(const QString& value) = 0;
    // Separate from the room API's own RoomName, which is the one HXAssetServices sends with its
    // requests; setting this property does not change that call's source.
    virtual QString RoomName() const = 0;
    virtual void setRoomName(const QString& value) = 0;
    virtual QString FMSUrl() const = 0;
    virtual void setFMSUrl(const QString& value) = 0;
    // {isAdmin, isModerator, isObserver}, all false at start.
    virtual QVariantMap User() const = 0;
    virtual void setUser(const QVariantMap& value) = 0;
    virtual bool IsPlayback() const = 0;
    virtual void setIsPlayback(bool value) = 0;
    virtual int ServerToClientTimeOffset() const = 0;
    virtual void setServerToClientTimeOffset(int value) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual void setIsLoggedIn(bool value) = 0;
    virtual bool RecordSession() const = 0;
    virtual void setRecordSession(bool value) = 0;
    virtual QString SessionID() const = 0;
    virtual void setSessionID(const QString& value) = 0;

    virtual void switchCamera() = 0;
    virtual bool isDefaultCamera() = 0;
    virtual void ejectMe() = 0;
};

} // namespace services
