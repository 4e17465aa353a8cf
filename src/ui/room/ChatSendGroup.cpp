/*
 * Holds the text being typed and sends it as a public chat line. Two things here set off send():
 * the chat service's SEND_PUBLIC_MESSAGE event, listened for from componentStart() on, and on
 * Android the closing of the soft keyboard. Three watched values of the room decide through
 * applyEnabled() whether the group is enabled.
 */
#include "ui/room/ChatSendGroup.h"

#include "foundation/util/PlatformUtils.h"
#include "roomapi/datamodel/Entities.h"
#include "services/ISession.h"
#include "services/ITextChatServices.h"
#include "services/TextChatServices.h"

namespace ui::room {

ChatSendGroup::ChatSendGroup(QObject* parent) : QObject(parent) {}

ChatSendGroup::~ChatSendGroup() {
    // A service already destroyed leaves m_chat null, so the cast gives null and nothing is
    // removed.
    if (auto* chat = dynamic_cast<services::ITextChatServices*>(m_chat.data()))
        chat->removeListenersOf(this);
}

void ChatSendGroup::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    m_controller = controller;
    emit controllerChanged();
    m_start.arm(controller, [this] { componentStart(); });
}

void ChatSendGroup::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void ChatSendGroup::setSoftKeyboardOpen(bool open) {
    // A repeated report of a closed keyboard stops here and does not reach send().
    if (open == m_softKeyboardOpen)
        return;
    m_softKeyboardOpen = open;
    emit softKeyboardOpenChanged();
    // Android's keyboard has no enter key of ours to rely on: closing it is how a line goes out.
    if (!open && foundation::util::PlatformUtils::isAndroid())
        send();
}

void ChatSendGroup::componentStart() {
    services::ISession* session = currentSession(m_controller);
    services::ITextChatServices* chat = session ? session->TextChatServices() : nullptr;
    // The interface is cast across to its QObject so that m_chat notices its destruction; the
    // service has to be a QObject for the destructor to find it again.
    m_chat = dynamic_cast<QObject*>(chat);
    if (chat)
        chat->addEventListener(services::TextChatServices::SEND_PUBLIC_MESSAGE, {this, "send"},
                               [this](platform::Event&) { send(); });
    QObject* root = m_controller;
    const auto rule = [this](const QVariant&) { applyEnabled(); };
    using platform::ChainWatcher;
    for (const char* chain : {"session.API.Room.DefaultChatChannel.TextChatEnabled",
                              "session.API.Room.Me.Muted", "session.API.Room.Me.InLiveSupportChat"})
        m_bindings.add(ChainWatcher::bindSetter(root, QString::fromLatin1(chain), rule));
}

void ChatSendGroup::applyEnabled() {
    const roomapi::RoomState* room = currentRoom(m_controller);
    const roomapi::RoomMember* me = room ? room->Me() : nullptr;
    const roomapi::ChatChannel* channel = room ? room->DefaultChatChannel() : nullptr;
    const bool on = me && !me->Muted() && !me->InLiveSupportChat() && channel && channel->TextChatEnabled();
    // Three watches call this, so an unchanged result ends here and enabledChanged marks a real
    // change.
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit enabledChanged();
}

void ChatSendGroup::send() {
    if (m_text.isEmpty())
        return;
    // QString::trimmed takes blanks, tabs, line breaks and form feeds from both ends.
    const QString line = m_text.trimmed();
    // The field is emptied before sending, so a second trigger for the same line finds no text. "
    // hi " goes out as "hi"; blanks alone are cleared and not sent.
    setText(QString());
    if (line.isEmpty())
        return;
    services::ISession* session = currentSession(m_controller);
    if (session && session->TextChatServices())
        session->TextChatServices()->SendPublicTextMessage(line);
}

} // namespace ui::room
