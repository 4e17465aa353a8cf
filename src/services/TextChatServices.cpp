/*
 * Sends text messages to the room's chat channels and, separately, raises events that ask
 * listeners to act on a message. Initialize must come first for the sending methods, which reach
 * the room through the stored session; the two event methods work without it.
 */
#include "services/TextChatServices.h"

#include "platform/core/Error.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/Entities.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/events/TextMessageEvent.h"

namespace services {

TextChatServices::TextChatServices(QObject* parent) : QObject(parent) {}
TextChatServices::~TextChatServices() = default;

void TextChatServices::Initialize(ISession& session) {
    ErrorServices::guard([&] { m_session = &session; });
}

roomapi::HalvexAPI& TextChatServices::api() const {
    // Looked up at every call, so a room API that the session gains or changes later is used
    // without another Initialize.
    roomapi::HalvexAPI* api = m_session ? m_session->API() : nullptr;
    if (!api)
        throw platform::IllegalOperationError(QStringLiteral("TextChatServices has no room API."));
    return *api;
}

void TextChatServices::SendPublicTextMessage(const QString& text) {
    ErrorServices::guard([&] {
        roomapi::HalvexAPI& room = api();
        const roomapi::ChatChannel* channel = room.Room()->DefaultChatChannel();
        if (!channel)
            throw platform::IllegalOperationError(
                QStringLiteral("The room has no default chat channel yet."));
        room.OutAPI()->SendTextMessage(room.RoomMemberID(), channel->ID(), text);
    });
}

void TextChatServices::SendPrivateTextMessage(const QString& text, roomapi::ChatChannel* channel) {
    ErrorServices::guard([&] {
        // Checked before the room is looked up, so a null channel is reported as such even without
        // a room.
        if (!channel)
            throw platform::ArgumentError(QStringLiteral("Parameter channel cannot be null"));
        roomapi::HalvexAPI& room = api();
        room.OutAPI()->SendTextMessage(room.RoomMemberID(), channel->ID(), text);
    });
}

void TextChatServices::SendPublicMessage() {
    ErrorServices::guard([&] {
        // Nothing goes to the server here; the event carries no text.
        platform::Event event(SEND_PUBLIC_MESSAGE);
        dispatchEvent(event);
    });
}

void TextChatServices::SendPrivateMessage(roomapi::ChatChannel* channel) {
    ErrorServices::guard([&] {
        // The channel is passed on unchecked, so listeners have to expect null.
        events::TextMessageEvent event(SEND_PRIVATE_MESSAGE, channel);
        dispatchEvent(event);
    });
}

} // namespace services
