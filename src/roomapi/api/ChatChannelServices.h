#pragma once

#include <QObject>

namespace platform {
class Event;
}

namespace roomapi {

class HalvexAPI;

// Derives the members' InLiveSupportChat from the chat-channel links: a "Supporter" link that
// joins a channel flags the channel's supportee (its first "Supportee" link); one that leaves
// clears the flag unless another supporter stays.
class ChatChannelServices : public QObject {
    Q_OBJECT
public:
    explicit ChatChannelServices(HalvexAPI& api);
    ~ChatChannelServices() override;

private:
    void onLinkChange(platform::Event& event);

    HalvexAPI& m_api;
};

} // namespace roomapi
