/*
 * Builds, wires and tears down everything one room entry uses. Initialize first fills every
 * component through a factory and its setter, then initializes the services, and only then ties
 * the settings and the connection state to the room API. From there control comes from outside: a
 * changed setting is written into an API service, and a change of Connected attaches or removes
 * the microphone and camera. Those callbacks hold raw pointers to the session and to the API's
 * services, so the destructor drops them before anything they point at.
 */
#include "services/Session.h"

#include "platform/core/Error.h"
#include "platform/core/Logging.h"
#include "platform/media/MediaDevices.h"
#include "platform/store/SharedStore.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/BLLServices.h"
#include "services/ErrorServices.h"
#include "services/ExternalInterfaceServices.h"
#include "services/HXAssetServices.h"
#include "services/Logger.h"
#include "services/MicCamServices.h"
#include "services/MyDataModelObjectBroker.h"
#include "services/ResourceServices.h"
#include "services/Resources.h"
#include "services/RoomServices.h"
#include "services/Settings.h"
#include "services/SpeakerServices.h"
#include "services/TextChatServices.h"
#include "services/boundary/ServerAPI.h"
#include "services/errors/SetPropertyNullError.h"

#include <QUuid>
#include <cmath>

namespace services {

namespace {
// Cross-casts from a service interface, which need not derive from QObject itself, to the QObject
// side of the concrete class. The result is null for an empty pointer and also for an
// implementation that is not a QObject, so property readers have to accept null.
template <class T> QObject* asObject(const std::shared_ptr<T>& p) {
    return dynamic_cast<QObject*>(p.get());
}
} // namespace

Session::Session(QObject* parent) : QObject(parent) {
    // The three flags exist from the start, so a lookup made before setUser finds a real false and
    // not an invalid QVariant.
    m_user = {{QStringLiteral("isAdmin"), false},
              {QStringLiteral("isModerator"), false},
              {QStringLiteral("isObserver"), false}};
}

Session::~Session() {
    // Watchers first: nothing of this session may run while it goes.
    m_connectedWatcher.reset();
    // The setters stored in here write through raw pointers to the API's services, so they have to
    // go before m_api is released.
    m_bindings.clear();
    // A replaced room entry must not stay in the room: its connection ends with it.
    if (m_api)
        m_api->Disconnect();
    // The services go in the reverse order of their Initialize, so none outlives what it was
    // handed; the room API and the settings last.
    m_externalInterfaceServices.reset();
    m_micCamServices.reset();
    m_resourceServices.reset();
    m_speakerServices.reset();
    m_textChatServices.reset();
    m_roomServices.reset();
    m_assetServices.reset();
    m_bll.reset();
    // RoomServices keeps this client as a raw pointer from its Initialize, which is why the client
    // is released after it.
    m_serverAPI.reset();
    m_resources.reset();
    m_api.reset();
    m_settings.reset();
}

// ---- components ---------------------------------------------------------------------------------

template <class T>
void Session::writeComponent(std::shared_ptr<T>& field, std::shared_ptr<T> value, const char* name,
                             const QString& errorName, void (Session::*notify)()) {
    // The check comes before the exchange, so a rejected null leaves the old component in place
    // and raises no signal.
    if (!value)
        throw errors::SetPropertyNullError(errorName);
    // Setting the same object again is silent. Initialize relies on this when it passes the
    // settings object back through its own setter.
    if (field == value)
        return;
    // The old component lives until its change report has been made.
    std::shared_ptr<T> old = std::exchange(field, std::move(value));
    (this->*notify)();
    // By now the field holds the new component, so listeners of the signal and of this report both
    // read the new state. On the first set the old value is a null QObject pointer.
    notifyPropertyChange(this, name, QVariant::fromValue(asObject(old)),
                         QVariant::fromValue(asObject(field)));
}

// The component setters differ only in the field, the names and the signal they hand to
// writeComponent; null throws and an unchanged object does nothing in each of them.
void Session::setBLL(std::shared_ptr<IBLLServices> value) {
    writeComponent(m_bll, std::move(value), "BLL", QStringLiteral("BLL"), &Session::BLLChanged);
}
void Session::setAssetServices(std::shared_ptr<IAssetServices> value) {
    writeComponent(m_assetServices, std::move(value), "AssetServices", QStringLiteral("AssetServices"),
                   &Session::AssetServicesChanged);
}
void Session::setRoomServices(std::shared_ptr<IRoomServices> value) {
    writeComponent(m_roomServices, std::move(value), "RoomServices", QStringLiteral("RoomServices"),
                   &Session::RoomServicesChanged);
}
void Session::setTextChatServices(std::shared_ptr<ITextChatServices> value) {
    writeComponent(m_textChatServices, std::move(value), "TextChatServices",
                   QStringLiteral("TextChatServices"), &Session::TextChatServicesChanged);
}
void Session::setSpeakerServices(std::shared_ptr<ISpeakerServices> value) {
    writeComponent(m_speakerServices, std::move(value), "SpeakerServices", QStringLiteral("SpeakerServices"),
                   &Session::SpeakerServicesChanged);
}
void Session::setServerAPI(std::shared_ptr<boundary::IServerAPI> value) {
    writeComponent(m_serverAPI, std::move(value), "ServerAPI", QStringLiteral("ServerAPI"),
                   &Session::ServerAPIChanged);
}
// The change report uses the property name with its underscore, while the error for null names it
// without; set_Resources does the same.
void Session::set_Settings(std::shared_ptr<Settings> value) {
    writeComponent(m_settings, std::move(value), "_Settings", QStringLiteral("Settings"),
                   &Session::_SettingsChanged);
}
void Session::setResourceServices(std::shared_ptr<IResourceServices> value) {
    writeComponent(m_resourceServices, std::move(value), "ResourceServices",
                   QStringLiteral("ResourceServices"), &Session::ResourceServicesChanged);
}
void Session::set_Resources(std::shared_ptr<Resources> value) {
    writeComponent(m_resources, std::move(value), "_Resources", QStringLiteral("Resources"),
                   &Session::_ResourcesChanged);
}
void Session::setMicCamServices(std::shared_ptr<IMicCamServices> value) {
    writeComponent(m_micCamServices, std::move(value), "MicCamServices", QStringLiteral("MicCamServices"),
                   &Session::MicCamServicesChanged);
}
void Session::setExternalInterfaceServices(std::shared_ptr<IExternalInterfaceServices> value) {
    writeComponent(m_externalInterfaceServices, std::move(value), "ExternalInterfaceServices",
                   QStringLiteral("ExternalInterfaceServices"), &Session::ExternalInterfaceServicesChanged);
}

void Session::setAPI(std::shared_ptr<roomapi::HalvexAPI> value) {
    // Unlike the component setters this one accepts null, which is why the methods below test
    // m_api before using it. The bindings and the connection watcher are not moved here: they stay
    // on the API object that Initialize gave them.
    if (m_api == value)
        return;
    std::shared_ptr<roomapi::HalvexAPI> old = std::exchange(m_api, std::move(value));
    emit APIChanged();
    notifyPropertyChange(this, "API", QVariant::fromValue(static_cast<QObject*>(old.get())),
                         QVariant::fromValue(static_cast<QObject*>(m_api.get())));
}

// These getters serve the Q_PROPERTY readers, which need a QObject pointer where the public
// getters return the interface. Each gives null until its component is set.
QObject* Session::bllObject() const {
    return asObject(m_bll);
}
QObject* Session::assetServicesObject() const {
    return asObject(m_assetServices);
}
QObject* Session::roomServicesObject() const {
    return asObject(m_roomServices);
}
QObject* Session::textChatServicesObject() const {
    return asObject(m_textChatServices);
}
QObject* Session::speakerServicesObject() const {
    return asObject(m_speakerServices);
}
QObject* Session::serverAPIObject() const {
    return asObject(m_serverAPI);
}
QObject* Session::settingsObject() const {
    return asObject(m_settings);
}
QObject* Session::resourceServicesObject() const {
    return asObject(m_resourceServices);
}
QObject* Session::resourcesObject() const {
    return asObject(m_resources);
}
QObject* Session::micCamServicesObject() const {
    return asObject(m_micCamServices);
}
QObject* Session::externalInterfaceServicesObject() const {
    return asObject(m_externalInterfaceServices);
}

// ---- state ----------------------------------------------------------------------------------------

void Session::setScreenName(const QString& value) {
    // The plain value setters make no check of their own: an empty string or map is handed to
    // writeProperty like any other value.
    writeProperty(this, m_screenName, value, "ScreenName", &Session::ScreenNameChanged);
}
void Session::setRoomName(const QString& value) {
    writeProperty(this, m_roomName, value, "RoomName", &Session::RoomNameChanged);
}
void Session::setFMSUrl(const QString& value) {
    writeProperty(this, m_fmsUrl, value, "FMSUrl", &Session::FMSUrlChanged);
}
void Session::setUser(const QVariantMap& value) {
    writeProperty(this, m_user, value, "User", &Session::UserChanged);
}
void Session::setIsPlayback(bool value) {
    writeProperty(this, m_isPlayback, value, "IsPlayback", &Session::IsPlaybackChanged);
}
void Session::setServerToClientTimeOffset(int value) {
    writeProperty(this, m_serverToClientTimeOffset, value, "ServerToClientTimeOffset",
                  &Session::ServerToClientTimeOffsetChanged);
}
void Session::setIsLoggedIn(bool value) {
    writeProperty(this, m_isLoggedIn, value, "IsLoggedIn", &Session::IsLoggedInChanged);
}
void Session::setRecordSession(bool value) {
    writeProperty(this, m_recordSession, value, "RecordSession", &Session::RecordSessionChanged);
}
// Concerns this session's value only; the stored record is written by takeSessionID.
void Session::setSessionID(const QString& value) {
    writeProperty(this, m_sessionID, value, "SessionID", &Session::SessionIDChanged);
}

// ---- factories ------------------------------------------------------------------------------------

std::shared_ptr<IBLLServices> Session::GetBLLServices() {
    // Initialize calls each factory and passes the result to the matching setter. An override must
    // therefore not return null: the component setters throw on it, and the API is dereferenced as
    // soon as the settings are bound.
    return std::make_shared<BLLServices>();
}
std::shared_ptr<IAssetServices> Session::GetAssetServices() {
    return std::make_shared<HXAssetServices>();
}
std::shared_ptr<IRoomServices> Session::GetRoomServices() {
    // The namespace is needed because inside Session the plain name RoomServices means the getter,
    // which hides the class. The same holds for the text chat, speaker, resource, microphone and
    // camera, and external interface services.
    return std::make_shared<services::RoomServices>();
}
std::shared_ptr<ITextChatServices> Session::GetTextChatServices() {
    return std::make_shared<services::TextChatServices>();
}
std::shared_ptr<ISpeakerServices> Session::GetSpeakerServices() {
    return std::make_shared<services::SpeakerServices>();
}
std::shared_ptr<boundary::IServerAPI> Session::GetServerAPI() {
    return std::make_shared<boundary::ServerAPI>();
}
std::shared_ptr<Settings> Session::GetSettings() {
    return m_settings;
}
std::shared_ptr<IResourceServices> Session::GetResourceServices() {
    return std::make_shared<services::ResourceServices>();
}
std::shared_ptr<Resources> Session::GetResources() {
    return std::make_shared<services::Resources>();
}
std::shared_ptr<IMicCamServices> Session::GetMicCamServices() {
    return std::make_shared<services::MicCamServices>();
}
std::shared_ptr<IExternalInterfaceServices> Session::GetExternalInterfaceServices() {
    return std::make_shared<services::ExternalInterfaceServices>();
}
std::shared_ptr<roomapi::HalvexAPI> Session::GetHalvexAPI() {
    return std::make_shared<roomapi::HalvexAPI>(std::make_shared<MyDataModelObjectBroker>());
}

// ---- Initialize -----------------------------------------------------------------------------------

void Session::Initialize() {
    // One guard spans all steps, so a throw skips the rest. With no settings object, for instance,
    // the first six components are already set, but no service has been initialized and no API has
    // been created.
    ErrorServices::guard([&] {
        qCDebug(lcSession) << "Session.Initialize()";
        // All components are set before the first service is initialized, because a service may
        // read others from the session at that moment, as RoomServices does with ServerAPI().
        setBLL(GetBLLServices());
        setAssetServices(GetAssetServices());
        setRoomServices(GetRoomServices());
        setTextChatServices(GetTextChatServices());
        setSpeakerServices(GetSpeakerServices());
        setServerAPI(GetServerAPI());
        // Through the setter again, so an unset settings object fails here.
        set_Settings(GetSettings());
        setResourceServices(GetResourceServices());
        set_Resources(GetResources());
        setMicCamServices(GetMicCamServices());
        setExternalInterfaceServices(GetExternalInterfaceServices());
        setAPI(GetHalvexAPI());

        // The older client first: it makes the callback object the business-logic service needs.
        m_serverAPI->Initialize(*this);
        m_bll->Initialize(*this);
        m_assetServices->Initialize(*this);
        m_roomServices->Initialize(*this);
        m_textChatServices->Initialize(*this);
        m_speakerServices->Initialize(*this);
        m_resourceServices->Initialize(*this);
        m_micCamServices->Initialize(*this);
        m_externalInterfaceServices->Initialize(*this);

        // Needs the new API in place, since the bindings take their target services from it.
        bindSettings(*m_settings);

        // The callback captures this, so the watcher must not outlive the session; the destructor
        // resets it first. Assigning here also drops a watcher left from an earlier Initialize.
        m_connectedWatcher = std::make_unique<platform::ChainWatcher>(
            m_api.get(), QStringList{QStringLiteral("Connected")},
            [this](const QVariant& value) { onConnectedChanged(value.toBool()); });

        // Comes last because it can throw when the store cannot be written. The services, bindings
        // and watcher are then already in place.
        takeSessionID();
    });
}

void Session::bindSettings(Settings& settings) {
    // Bound to this settings object: a settings object set later does not move the bindings.
    roomapi::PublishingServices* publishing = m_api->PublishingSvcs();
    // Ties one settings property, named by key, to one setter. The watcher goes into m_bindings,
    // which keeps it until the list is cleared.
    auto bind = [&](const char* key, std::function<void(const QVariant&)> apply) {
        m_bindings.add(
            platform::ChainWatcher::bindSetter(&settings, QString::fromLatin1(key), std::move(apply)));
    };
    // Real numbers bound into integer properties are truncated, as an integer property takes them.
    auto toInt = [](const QVariant& v) {
        // For example 22.7 becomes 22 and -1.9 becomes -1, always toward zero. Text that is not a
        // number already reads as 0.0. NaN and infinity are turned into 0 first, because
        // converting them to int is undefined.
        const double d = v.toDouble();
        return std::isfinite(d) ? int(std::trunc(d)) : 0;
    };
    // The lambdas copy the publishing pointer and toInt, so they stay usable after this method
    // returns, but they do not keep the service alive.
    bind("MicrophoneRate", [=](const QVariant& v) { publishing->setMicRate(toInt(v)); });
    // Passed on as a real number, like PlaybackStartTime below, so a fraction is kept.
    bind("MicrophoneSilenceLevel", [=](const QVariant& v) { publishing->setMicSilenceLevel(v.toDouble()); });
    bind("MicrophoneSilenceTimeout", [=](const QVariant& v) { publishing->setMicSilenceTimeout(toInt(v)); });
    bind("VideoFPS", [=](const QVariant& v) { publishing->setVideoFPS(toInt(v)); });
    bind("VideoBandwidth", [=](const QVariant& v) { publishing->setVideoBandwidth(toInt(v)); });
    bind("VideoQuality", [=](const QVariant& v) { publishing->setVideoQuality(toInt(v)); });
    roomapi::CommandServices* commands = m_api->CommandSvcs();
    bind("ExitRoomUrl", [=](const QVariant& v) { commands->setExitRoomUrl(v.toString()); });
    roomapi::PlaybackServices* playback = m_api->PlaybackSvcs();
    bind("PlaybackStartTime", [=](const QVariant& v) { playback->setRecordingStartOffset(v.toDouble()); });
}

void Session::onConnectedChanged(bool connected) {
    // The API can have been set to null since the watcher was made; there is then nothing to
    // attach to.
    roomapi::PublishingServices* publishing = m_api ? m_api->PublishingSvcs() : nullptr;
    if (!publishing)
        return;
    // Devices are attached for a live room only. A playback connection also reports Connected as
    // true, yet takes the other branch and gets no microphone or camera.
    if (connected && !m_api->ConnectedPlayback()) {
        publishing->setMic(defaultMicrophone());
        // The camera service steps on at every connect, so a reconnect brings the next camera.
        publishing->setCam(m_micCamServices ? m_micCamServices->getCamera()
                                            : std::shared_ptr<platform::media::Camera>());
    } else {
        // Reached on a lost connection and on a playback connection alike; the null pointers
        // replace whatever devices an earlier live connection attached.
        publishing->setMic(std::shared_ptr<platform::media::Microphone>());
        publishing->setCam(std::shared_ptr<platform::media::Camera>());
    }
}

std::shared_ptr<platform::media::Microphone> Session::defaultMicrophone() {
    // A source that has been set wins on every call, even if it returns null; the platform's
    // devices are then not consulted.
    if (m_microphoneSource)
        return m_microphoneSource();
    // Created on first need and kept, so later reconnects ask the same object.
    if (!m_devices)
        m_devices = std::make_unique<platform::media::MediaDevices>();
    return m_devices->defaultMicrophone();
}

void Session::takeSessionID() {
    platform::SharedStore& store = platform::SharedStore::instance();
    // This is a local copy, so a new identifier reaches the store only through setRecord. Because
    // the whole map is written back, other fields in the record are preserved.
    QVariantMap record = store.record(STORE_NAME);
    QString id = record.value(SESSION_ID_KEY).toString();
    // A missing record, a missing field and an empty value all end here and get a new identifier;
    // otherwise the stored one is reused, so it stays the same across sessions.
    if (id.isEmpty()) {
        // Gives 36 characters, upper-case hex digits in groups of 8-4-4-4-12 joined by hyphens.
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        record.insert(SESSION_ID_KEY, id);
        store.setRecord(STORE_NAME, record);
    }
    // Taken without a change report, as the store's value rather than a change of the session.
    writeSilently(m_sessionID, id);
    // It identifies the device: never in a logged record.
    Logger::addSecret(id);
    // Flushed even when the identifier was already stored. On failure the session still has its
    // identifier in memory, and the error goes to the guard in Initialize.
    if (!store.flush())
        throw platform::IllegalOperationError(
            QStringLiteral("The session identifier could not be written to the device."));
}

// ---- operations -----------------------------------------------------------------------------------

void Session::switchCamera() {
    // Both are needed: one supplies the camera, the other publishes it. No guard surrounds this,
    // so the error reaches the caller.
    if (!m_api || !m_micCamServices)
        throw platform::IllegalOperationError(QStringLiteral("Session.switchCamera() before Initialize."));
    // Asking for the camera is what steps to the next one, so each call here also shifts which
    // camera the next reconnect brings.
    m_api->PublishingSvcs()->setCam(m_micCamServices->getCamera());
}

bool Session::isDefaultCamera() {
    // Only the camera service is asked, so a missing API does not matter here.
    if (!m_micCamServices)
        throw platform::IllegalOperationError(QStringLiteral("Session.isDefaultCamera() before Initialize."));
    return m_micCamServices->isDefaultCamera();
}

void Session::ejectMe() {
    // Without an API there is no connection to close, so this returns quietly where switchCamera
    // would throw.
    if (!m_api)
        return;
    roomapi::RoomMember* me = m_api->Room()->Me();
    if (me) {
        const int id = me->ID();
        // A snapshot: the calls change nothing at once, the server's row events do later.
        const roomapi::EntityCollection::Rows speakers = me->SpeakerList()->rows();
        // Rows that are not Speaker objects are skipped. A member with ID 7 in queues 2 and 5
        // sends ExitSpeakersQueue(7, 2) and ExitSpeakersQueue(7, 5), in the order of the rows, and
        // after them EjectRoomMember(7).
        for (const auto& row : speakers)
            if (auto* speaker = qobject_cast<roomapi::Speaker*>(row.get()))
                m_api->OutAPI()->ExitSpeakersQueue(id, speaker->SpeakersQueueID());
        m_api->OutAPI()->EjectRoomMember(id);
    } else {
        qCDebug(lcSession) << "Session.ejectMe(): not named by the server yet, closing only";
    }
    // Runs for both branches and has to stay last, because the requests above need the connection
    // still open when they are made.
    m_api->Disconnect();
}

} // namespace services
