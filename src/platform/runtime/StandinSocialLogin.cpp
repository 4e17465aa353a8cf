#include "platform/runtime/StandinSocialLogin.h"

namespace platform {

void StandinSocialLogin::init(const QString& appId, Handler callback) {
    m_calls << Call{Call::Kind::Init, appId, {}, {}};
    m_pending = std::move(callback);
}

void StandinSocialLogin::login(Handler handler, const QStringList& permissions, const QRect& viewport) {
    m_calls << Call{Call::Kind::Login, {}, permissions, viewport};
    m_pending = std::move(handler);
}

bool StandinSocialLogin::answer(const SocialLoginOutcome& outcome) {
    if (!m_pending)
        return false;
    // Taken first: the handler may call in again and leave a new call waiting.
    Handler handler = std::exchange(m_pending, nullptr);
    handler(outcome);
    return true;
}

} // namespace platform
