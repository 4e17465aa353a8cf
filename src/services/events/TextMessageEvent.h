#pragma once

#include "platform/core/Event.h"

namespace roomapi {
class ChatChannel;
}

namespace services::events {

// Asks for a chat line in a channel; the text chat service sends it as "sendPrivateMessage".
class TextMessageEvent : public platform::Event {
public:
    explicit TextMessageEvent(QString type, roomapi::ChatChannel* channel = nullptr, bool bubbles = false,
                              bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Channel(channel) {}

    roomapi::ChatChannel* Channel;
};

} // namespace services::events
