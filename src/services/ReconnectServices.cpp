#include "services/ReconnectServices.h"

#include "platform/core/Clock.h"
#include "platform/core/Logging.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/events/LoginEvent.h"
#include "services/ISession.h"
#include "services/Settings.h"
#include "services/events/ReconnectEvent.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace services {

using roomapi::LoginEvent;

ReconnectServices::ReconnectServices(ISession& session, Random random)
    : m_session(&session), m_sessionObject(dynamic_cast<QObject*>(&session)),
      m_sessionIsObject(m_sessionObject), m_api(session.API()), m_random(std::move(random)) {
    if (!m_random)
        m_random = [] { return QRandomGenerator::global()->generateDouble(); };
    m_wait.onTimeout([this] { onWaitEnded(); });
    if (m_api) {
        // A listener added during a dispatch does not receive it, so the login that is being
        // reported while the controller makes the policy never reaches the history.
        m_api->addEventListener(LoginEvent::LOGIN_SUCCESS, this, &ReconnectServices::onLoginSuccess);
        m_api->addEventListener(LoginEvent::LOGIN_FAIL, this, &ReconnectServices::onFailure);
        m_api->addEventListener(LoginEvent::CONNECTION_CLOSED, this, &ReconnectServices::onFailure);
    }
}

ReconnectServices::~ReconnectServices() {
    close();
}

void ReconnectServices::close() {
    if (m_api)
        m_api->removeListenersOf(this);
    m_api = nullptr;
    m_wait.stop();
    m_wait.onTimeout({});
    m_session = nullptr;
}

void ReconnectServices::onLoginSuccess(platform::Event&) {
    m_history.push_back({platform::Clock::instance().now(), true});
}

bool ReconnectServices::sessionAlive() const {
    return m_session && (m_sessionObject || !m_sessionIsObject);
}

void ReconnectServices::onFailure(platform::Event&) {
    if (sessionAlive())
        decide();
}

void ReconnectServices::decide() {
    const Settings* settings = m_session->_Settings();
    if (!settings)
        return;
    const qint64 now = platform::Clock::instance().now();
    const qint64 windowStart = now - settings->MaxTimePerReconnectAttempts();

    // Prune what is older than the window, but only from the newest success back: failures after
    // the last success are what the consecutive count is made of.
    auto newestSuccess =
        std::find_if(m_history.rbegin(), m_history.rend(), [](const Attempt& a) { return a.Connected; });
    if (newestSuccess != m_history.rend()) {
        const auto end = newestSuccess.base(); // one past the newest success
        const auto kept = std::remove_if(m_history.begin(), end,
                                         [windowStart](const Attempt& a) { return a.Time < windowStart; });
        m_history.erase(kept, end);
    }

    int trailing = 0;
    for (auto it = m_history.rbegin(); it != m_history.rend() && !it->Connected; ++it)
        ++trailing;
    int inWindow = 0;
    for (auto it = m_history.rbegin(); it != m_history.rend() && it->Time >= windowStart; ++it)
        if (!it->Connected)
            ++inWindow;

    qCDebug(lcReconnect) << "ReconnectServices.decide()" << trailing << "in a row," << inWindow
                         << "in the window";
    if (trailing >= settings->MaxConsecutiveReconnectAttempts() ||
        inWindow >= settings->MaxReconnectAttemptsPerTime()) {
        giveUp(settings->ExitRoomUrl());
        return;
    }

    const int minWait = settings->MinReconnectWaitTime();
    const int range = std::max(0, settings->MaxReconnectWaitTime() - minWait);
    // An injected source outside [0, 1) must not push the wait outside its bounds.
    const double r = std::clamp(m_random(), 0.0, std::nextafter(1.0, 0.0));
    const int wait = int(std::floor(r * range)) + minWait;
    // A decision while a wait is pending starts that wait again: one attempt follows, not two.
    m_wait.start(wait);
}

void ReconnectServices::giveUp(const QString& exitRoomUrl) {
    m_wait.stop();
    qCInfo(lcReconnect) << "ReconnectServices: giving up reconnecting";
    events::ReconnectEvent event(events::ReconnectEvent::GIVE_UP, exitRoomUrl);
    dispatchEvent(event);
}

void ReconnectServices::onWaitEnded() {
    m_wait.stop();
    if (!sessionAlive())
        return;
    m_history.push_back({platform::Clock::instance().now(), false});
    ++m_attempts;
    if (m_api)
        m_api->Reconnect();
}

} // namespace services
