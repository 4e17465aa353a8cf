#pragma once

#include "platform/core/Observable.h"
#include "services/IRequireSession.h"

namespace services {

// The business-logic service of the older client: closing the discussion, the server's redirect
// to the lobby, the pause and play signals of a recorded playback.
class IBLLServices : public IRequireSession, public platform::Observable {
public:
    virtual void CloseDiscussion() = 0;
    virtual void PausePlayback() = 0;
    virtual void PlayPlayback() = 0;
};

} // namespace services
