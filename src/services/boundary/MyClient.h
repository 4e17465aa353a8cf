#pragma once

#include "services/boundary/IMyClient.h"

#include <QHash>
#include <QObject>
#include <functional>

namespace services {
class ISession;
}

namespace services::boundary {

// The older client's callback object. The server's calls arrive through invoke() and reach the
// operation of the call's name; a return value goes back as the call's result.
class MyClient : public QObject, public IMyClient {
    Q_OBJECT
public:
    static inline const QString DISABLESPEAKBUTTON = QStringLiteral("disableSpeakButton");
    static inline const QString REDIRECTTOLOBBY = QStringLiteral("redirectToLobby");
    static inline const QString CLEAR_VIEWERS = QStringLiteral("clearViewers");
    static inline const QString RESET_STREAM = QStringLiteral("resetStream");
    static inline const QString START_SPEAKING = QStringLiteral("startSpeaking");
    static inline const QString STOP_SPEAKING = QStringLiteral("stopSpeaking");

    explicit MyClient(ISession* session, QObject* parent = nullptr);
    ~MyClient() override;

    // ClientObject: the 36 callbacks by name.
    bool hasOperation(const QString& name) const override;
    Value invoke(const QString& name, const QList<Value>& args) override;

    void setHistory(const QString& msg) override;
    void chatDisable(bool enabled) override;
    void chatAdmin(const QString& chatOpener) override;
    void chatAdminClose(const QString& chatCloser) override;
    void redirectToLobby() override;
    void disableSpeakBtn() override;
    void resetStream() override;
    void clearViewers() override;
    void updateFiles() override {}
    void setScaling(bool) override {}
    void handInput(bool) override {}
    double onBWCheck(const Value& ignored) override;
    void onBWDone(double bw, const QString& streamName) override;
    void selectText(const Value&) override {}
    void showCursor(bool showing) override;
    void setVideoVolume(double level) override;
    void setSpeakerVolume(double level) override;
    void loadVideo(const QString& streamName) override;
    void loadFile(const QString& filename) override;
    void loadWebpage(const QString& url) override;
    void startPlaying() override {}
    void close() override;
    void muteUser(const QString&) override {}
    void ejectUser(const QString& userName) override;
    void updateUser(const Value& user) override;
    void updateServerInterface_01(const Value&) override {}
    void updateAdmins_01(const Value& admins) override;
    void updateModerators_01(const Value& moderators) override;
    void updateObservers_01(const Value& observers) override;
    void loadVideo_01(const QString& streamName, double playPosition) override;
    void updateRoom(const Value& roomLayout) override;
    void speakersFromSrvr(const Value& speakers, bool isChanged) override;
    void msgFromSrvr(const QString& msg) override;
    void msgFromSrvrPrivate(const QString& msg, const QString& screenName) override;
    void startSpeaking() override;
    void stopSpeaking() override;

    double counter() const { return m_counter; }
    // The development trace of a callback: its name and arguments, credentials hidden.
    static QString traceOf(const QString& name, const QList<Value>& args);
    // The user object of the last "updateUser".
    const Value& lastUser() const { return m_lastUser; }

    // Told when the server has sent the user away (ejected, the discussion closed, sent to the
    // lobby), so that the client does not log in again after the closure that follows.
    void setDismissalHandler(std::function<void()> handler) { m_dismissed = std::move(handler); }

private:
    using Operation = std::function<Value(const QList<Value>&)>;
    void addOperations();
    void raise(const QString& type);
    void dismissed();

    ISession* _Session;
    double m_counter = 0;
    Value m_lastUser;
    QHash<QString, Operation> m_operations;
    std::function<void()> m_dismissed;
};

} // namespace services::boundary
