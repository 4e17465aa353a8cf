#pragma once

#include "platform/core/Observable.h"
#include "services/IRequireSession.h"

namespace services {

class SpeakerStream;

// The older speaker service: plays the stream "speakers" on the older client's connection, or
// publishes the user's microphone and camera to it. Events are raised on the object itself.
class ISpeakerServices : public IRequireSession, public platform::Observable {
public:
    virtual SpeakerStream* _PlayNetStream() const = 0;
    // A stream given here stays its giver's; the service owns only the streams its logins make.
    virtual void set_PlayNetStream(SpeakerStream* stream) = 0;
    virtual void SetPlaybackStream(SpeakerStream* ns) = 0;
    virtual void StartSpeaking() = 0;
    virtual void StopSpeaking() = 0;
    virtual void ResetStream() = 0;
    virtual bool IsSpeaking() const = 0;
};

} // namespace services
