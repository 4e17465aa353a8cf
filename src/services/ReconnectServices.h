#pragma once

#include "platform/core/Observable.h"
#include "platform/core/Timer.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace roomapi {
class HalvexAPI;
class LoginEvent;
} // namespace roomapi

namespace services {

class ISession;

// What happens when the connection of a logged-in room entry is lost or a reconnection fails: a
// reconnect after a short random wait, within two limits of the client settings (failures in a row
// since the last success, failures within a time window). At a limit it gives up and reports it
// with ReconnectEvent "reconnectGiveUp"; the application decides where the user goes. Giving up
// also cancels a wait that is still pending, so a user sent away is never brought back into the
// room by an attempt that was already scheduled.
class ReconnectServices : public QObject, public platform::Observable {
    Q_OBJECT
public:
    struct Attempt {
        qint64 Time = 0;        // milliseconds since the epoch, on the platform clock
        bool Connected = false; // a successful login; false for a reconnect attempt
    };
    // A uniform random number in [0, 1).
    using Random = std::function<double()>;

    // Attaches to the session's room API at once. The login that is being dispatched while the
    // policy is made (the controller makes it in its "loginSuccess" handler) is not seen.
    explicit ReconnectServices(ISession& session, Random random = {});
    ~ReconnectServices() override;

    // Detaches, stops the wait and drops the session: nothing happens afterwards.
    void close();

    const std::vector<Attempt>& history() const { return m_history; }
    bool isWaiting() const { return m_wait.isActive(); }
    // The delay of the last wait drawn (1000 ms before the first).
    int waitDelay() const { return m_wait.interval(); }
    bool isClosed() const { return m_session == nullptr; }
    // Reconnects made since construction (the history forgets old ones).
    int attemptCount() const { return m_attempts; }

private:
    void onLoginSuccess(platform::Event& event);
    void onFailure(platform::Event& event);
    void onWaitEnded();
    void decide();
    void giveUp(const QString& exitRoomUrl);
    bool sessionAlive() const;

    ISession* m_session = nullptr;
    // The session as an object, so that a session released before close() is noticed.
    QPointer<QObject> m_sessionObject;
    bool m_sessionIsObject = false;
    QPointer<roomapi::HalvexAPI> m_api;
    Random m_random;
    std::vector<Attempt> m_history;
    platform::Timer m_wait{1000, true};
    int m_attempts = 0;
};

} // namespace services
