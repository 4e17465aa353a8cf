#pragma once

#include <QObject>

namespace roomapi {

class HalvexAPI;

// Derives the members' InLiveSupportChat from the chat-channel links.
class ChatChannelServices : public QObject {
    Q_OBJECT
public:
    explicit ChatChannelServices(HalvexAPI& api) : m_api(api) {}

private:
    [[maybe_unused]] HalvexAPI& m_api;
};

} // namespace roomapi
