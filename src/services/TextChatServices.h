#pragma once

#include "services/ITextChatServices.h"

#include <QObject>

namespace roomapi {
class HalvexAPI;
}

namespace services {

// Sends chat lines through the room API. A line goes out exactly as given: trimming is the chat
// entry's business.
class TextChatServices : public QObject, public ITextChatServices {
    Q_OBJECT
public:
    static inline const QString SEND_PUBLIC_MESSAGE = QStringLiteral("sendPublicMessage");
    static inline const QString SEND_PRIVATE_MESSAGE = QStringLiteral("sendPrivateMessage");

    explicit TextChatServices(QObject* parent = nullptr);
    ~TextChatServices() override;

    void Initialize(ISession& session) override;
    // Into the room's default chat channel; an error (recorded by the guard) while the room has
    // none yet.
    void SendPublicTextMessage(const QString& text) override;
    void SendPrivateTextMessage(const QString& text, roomapi::ChatChannel* channel) override;
    void SendPublicMessage() override;
    void SendPrivateMessage(roomapi::ChatChannel* channel) override;

private:
    roomapi::HalvexAPI& api() const;

    ISession* m_session = nullptr;
};

} // namespace services
