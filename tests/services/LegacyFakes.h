/*
 * Supplies in-memory versions of the session, the device service and the media stream. FakeSession
 * keeps its state in public fields that its getters and setters share, so a value set by a test is
 * seen by a service at once, and the other way round. Components it does not hold read as null,
 * and their setters drop what they are given. FakeSpeakerStream works in both directions: calls on
 * it become lines in a log owned by the test, and report() sends a status event back to its
 * listeners.
 */
#pragma once

// A session of one's own for the older client and the older services, a microphone and camera
// service whose selection tests set, and streams that record what the speaker service does with them.
#include "platform/core/Observable.h"
#include "platform/rtmp/NetStatusEvent.h"
#include "services/CameraInfo.h"
#include "services/IMicCamServices.h"
#include "services/ISession.h"
#include "services/MicrophoneInfo.h"
#include "services/Settings.h"
#include "services/SpeakerStream.h"
#include "services/boundary/IServerAPI.h"

#include <QStringList>
#include <memory>

namespace legacytest {

using platform::amf::Value;

class FakeMicCam : public services::IMicCamServices {
public:
    void Initialize(services::ISession&) override {}
    services::MicrophoneInfo* SelectedMicrophoneInfo() const override { return mic.get(); }
    services::CameraInfo* SelectedCameraInfo() const override { return cam.get(); }
    bool isDefaultCamera() const override { return true; }
    std::shared_ptr<platform::media::Camera> getCamera() override { return nullptr; }
    int getCameraCount() const override { return 0; }

    // Both are null until a test fills them. A pointer from the getters goes stale when its field
    // is replaced.
    std::unique_ptr<services::MicrophoneInfo> mic;
    std::unique_ptr<services::CameraInfo> cam;
};

// The session's state properties as plain fields; of the components only the older client, the
// settings and the microphone and camera service.
class FakeSession : public services::ISession {
public:
    // Settings exist from the start, unlike the server API, which stays null until it is set.
    FakeSession() : settings(std::make_shared<services::Settings>()) {}

    void Initialize() override {}
    services::IBLLServices* BLL() const override { return nullptr; }
    void setBLL(std::shared_ptr<services::IBLLServices>) override {}
    services::IAssetServices* AssetServices() const override { return nullptr; }
    void setAssetServices(std::shared_ptr<services::IAssetServices>) override {}
    services::IRoomServices* RoomServices() const override { return nullptr; }
    void setRoomServices(std::shared_ptr<services::IRoomServices>) override {}
    services::ITextChatServices* TextChatServices() const override { return nullptr; }
    void setTextChatServices(std::shared_ptr<services::ITextChatServices>) override {}
    services::ISpeakerServices* SpeakerServices() const override { return nullptr; }
    void setSpeakerServices(std::shared_ptr<services::ISpeakerServices>) override {}
    services::boundary::IServerAPI* ServerAPI() const override { return serverAPI.get(); }
    void setServerAPI(std::shared_ptr<services::boundary::IServerAPI> v) override {
        serverAPI = std::move(v);
    }
    services::Settings* _Settings() const override { return settings.get(); }
    void set_Settings(std::shared_ptr<services::Settings> v) override { settings = std::move(v); }
    services::IResourceServices* ResourceServices() const override { return nullptr; }
    void setResourceServices(std::shared_ptr<services::IResourceServices>) override {}
    services::Resources* _Resources() const override { return nullptr; }
    void set_Resources(std::shared_ptr<services::Resources>) override {}
    services::IMicCamServices* MicCamServices() const override { return micCam.get(); }
    // Ignores its argument, so the micCam field below stays the object that services see.
    void setMicCamServices(std::shared_ptr<services::IMicCamServices>) override {}
    services::IExternalInterfaceServices* ExternalInterfaceServices() const override { return nullptr; }
    void setExternalInterfaceServices(std::shared_ptr<services::IExternalInterfaceServices>) override {}
    // Always null, so code run on this session must not dereference the room API.
    roomapi::HalvexAPI* API() const override { return nullptr; }
    void setAPI(std::shared_ptr<roomapi::HalvexAPI>) override {}

    QString ScreenName() const override { return screenName; }
    void setScreenName(const QString& v) override { screenName = v; }
    QString RoomName() const override { return roomName; }
    void setRoomName(const QString& v) override { roomName = v; }
    QString FMSUrl() const override { return fmsUrl; }
    void setFMSUrl(const QString& v) override { fmsUrl = v; }
    QVariantMap User() const override { return user; }
    void setUser(const QVariantMap& v) override { user = v; }
    bool IsPlayback() const override { return isPlayback; }
    void setIsPlayback(bool v) override { isPlayback = v; }
    int ServerToClientTimeOffset() const override { return offset; }
    void setServerToClientTimeOffset(int v) override { offset = v; }
    bool IsLoggedIn() const override { return isLoggedIn; }
    void setIsLoggedIn(bool v) override { isLoggedIn = v; }
    bool RecordSession() const override { return recordSession; }
    void setRecordSession(bool v) override { recordSession = v; }
    QString SessionID() const override { return sessionID; }
    void setSessionID(const QString& v) override { sessionID = v; }
    void switchCamera() override {}
    bool isDefaultCamera() override { return true; }
    void ejectMe() override {}

    std::shared_ptr<services::boundary::IServerAPI> serverAPI;
    std::shared_ptr<services::Settings> settings;
    // Held by its concrete type, so tests can reach the mic and cam fields without a cast.
    std::shared_ptr<FakeMicCam> micCam = std::make_shared<FakeMicCam>();
    QString screenName;
    QString roomName;
    QString fmsUrl;
    // The three role flags are present and false before a user is stored. setUser replaces the
    // whole map and keeps none of these entries.
    QVariantMap user{{"isAdmin", false}, {"isModerator", false}, {"isObserver", false}};
    bool isPlayback = false;
    int offset = 0;
    bool isLoggedIn = false;
    bool recordSession = false;
    QString sessionID = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
};

// Records every operation as a line ("play speakers -1", "receiveVideo false", "publish speakers
// append", "close") and reports what the test tells it to.
class FakeSpeakerStream : public services::SpeakerStream {
public:
    // The prefix tells the two roles apart when streams share one log. The log is held by
    // reference, so it must outlive the stream.
    FakeSpeakerStream(QStringList& log, bool publishing)
        : m_log(log), m_prefix(publishing ? "pub " : "play ") {}

    // Leaves no line in the log. The pointer is kept for tests to call back through and is not
    // owned.
    void setClient(platform::rtmp::ClientObject* c) override { client = c; }
    // On a playing stream, the name "speakers" and start -1 give "play play speakers -1": the
    // first word is the prefix, the second the operation.
    void play(const QString& name, double start) override {
        add(QStringLiteral("play %1 %2").arg(name).arg(start));
    }
    void publish(const QString& name, const QString& type) override { add("publish " + name + " " + type); }
    void receiveAudio(bool on) override { add(on ? "receiveAudio true" : "receiveAudio false"); }
    void receiveVideo(bool on) override { add(on ? "receiveVideo true" : "receiveVideo false"); }
    // Stores the device first and then logs by the field, because m is empty after the move. Null
    // is logged as "attachAudio none".
    void attachAudio(std::shared_ptr<platform::media::Microphone> m) override {
        microphone = std::move(m);
        add(microphone ? "attachAudio" : "attachAudio none");
    }
    void attachCamera(std::shared_ptr<platform::media::Camera> c) override {
        camera = std::move(c);
        add(camera ? "attachCamera" : "attachCamera none");
    }
    void close() override { add("close"); }
    void release() override { add("release"); }
    double currentFPS() const override { return fps; }

    // Raises a status event on this stream as if the connection had sent it. The level is "status"
    // whatever the code, even one that names a failure. The event is a local object, so a listener
    // must not keep a pointer to it.
    void report(const QString& code) {
        platform::rtmp::NetStatusEvent e(Value::object({{"code", code}, {"level", "status"}}));
        dispatchEvent(e);
    }

    platform::rtmp::ClientObject* client = nullptr;
    std::shared_ptr<platform::media::Microphone> microphone;
    std::shared_ptr<platform::media::Camera> camera;
    // Set by a test to choose what currentFPS() returns.
    double fps = 0;

private:
    void add(const QString& line) { m_log.append(m_prefix + line); }
    QStringList& m_log;
    QString m_prefix;
};

} // namespace legacytest
