#pragma once

#include <QString>

namespace app {

// The app's identifier at the social-login service: the build's setting HALVEX_SOCIAL_LOGIN_APP_ID.
// The social login opens with it and a hero made on the create-your-room screen carries it.
QString socialLoginAppId();

} // namespace app
