/*
 * Wraps the build's macro, which must expand to a string literal.
 */
#include "app/SocialLoginAppId.h"

namespace app {

QString socialLoginAppId() {
    return QStringLiteral(HALVEX_SOCIAL_LOGIN_APP_ID);
}

} // namespace app
