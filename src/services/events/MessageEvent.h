#pragma once

#include "platform/core/Event.h"

namespace services::events {

// Chat of the older room application: the history, a public or private line, and the chat and
// admin-chat switches. `ScreenName` is none when not given.
class MessageEvent : public platform::Event {
public:
    static inline const QString ALL_MESSAGE_UPDATE = QStringLiteral("AllMessageUpdate");
    static inline const QString PUBLIC_MESSAGE_UPDATE = QStringLiteral("PublicMessageUpdate");
    static inline const QString PRIVATE_MESSAGE_UPDATE = QStringLiteral("PrivateMessageUpdate");
    static inline const QString CHAT_DISABLE = QStringLiteral("ChatDisable");
    static inline const QString ADMIN_CHAT_OPEN = QStringLiteral("AdminChatOpen");
    static inline const QString ADMIN_CHAT_CLOSE = QStringLiteral("AdminChatClose");

    explicit MessageEvent(QString type, QString message = {}, QString screenName = {},
                          bool chatEnabled = false, bool bubbles = false, bool cancelable = false)
        : platform::Event(std::move(type), bubbles, cancelable), Message(std::move(message)),
          ScreenName(std::move(screenName)), ChatEnabled(chatEnabled) {}

    QString Message;
    QString ScreenName;
    bool ChatEnabled;
};

} // namespace services::events
