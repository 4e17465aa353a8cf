#pragma once

#include "platform/core/Observable.h"
#include "services/IRequireSession.h"

#include <QString>

namespace roomapi {
class ChatChannel;
}

namespace services {

// Chat lines into the room's chat channels, and the two events that ask a chat entry to send.
class ITextChatServices : public platform::Observable, public IRequireSession {
public:
    virtual void SendPublicTextMessage(const QString& text) = 0;
    virtual void SendPrivateTextMessage(const QString& text, roomapi::ChatChannel* channel) = 0;
    virtual void SendPublicMessage() = 0;
    virtual void SendPrivateMessage(roomapi::ChatChannel* channel) = 0;
};

} // namespace services
