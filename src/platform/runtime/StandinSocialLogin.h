#pragma once

#include "platform/runtime/ISocialLogin.h"

#include <QList>

namespace platform {

// A social-login SDK that answers as a test says: each init or login waits until answer() gives
// its outcome, as the real service answers later, after its web page.
class StandinSocialLogin : public ISocialLogin {
public:
    struct Call {
        enum class Kind { Init, Login } kind;
        QString appId;           // init
        QStringList permissions; // login
        QRect viewport;          // login
    };

    void init(const QString& appId, Handler callback) override;
    void login(Handler handler, const QStringList& permissions, const QRect& viewport) override;

    const QList<Call>& calls() const { return m_calls; }
    bool waiting() const { return bool(m_pending); }
    // Answers the call that waits; false when none does.
    bool answer(const SocialLoginOutcome& outcome);

private:
    QList<Call> m_calls;
    Handler m_pending;
};

} // namespace platform
