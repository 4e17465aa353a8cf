/*
 * Turns keyboard, tab and flag changes into layout state and scroll requests for the chat. Each
 * setter stores its value before it emits, and a repeated value does nothing, so one keyboard
 * close gives one scroll.
 */
#include "ui/room/RoomViewLogic.h"

#include "foundation/util/PlatformUtils.h"

namespace ui::room {

using foundation::util::PlatformUtils;

RoomViewLogic::RoomViewLogic(QObject* parent) : QObject(parent) {}

void RoomViewLogic::setPhone(bool phone) {
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit phoneChanged();
}

void RoomViewLogic::setKeyboardOpen(bool open) {
    if (open == m_keyboardOpen)
        return;
    m_keyboardOpen = open;
    emit keyboardOpenChanged();
    if (!m_phone)
        return;
    if (open) {
        // iOS lays its keyboard over the window: without the speaker box the chat stays in sight.
        if (PlatformUtils::isIOS())
            setSpeakerBoxInLayout(false);
        return;
    }
    // Where opening left the box in place, this call changes nothing, but the scroll still goes
    // out.
    setSpeakerBoxInLayout(true);
    emit scrollChatToBottom();
}

void RoomViewLogic::setSpeakerBoxInLayout(bool in) {
    if (in == m_speakerBoxInLayout)
        return;
    m_speakerBoxInLayout = in;
    emit speakerBoxInLayoutChanged();
}

void RoomViewLogic::setOnKeyboardActivate(bool on) {
    if (on == m_onKeyboardActivate)
        return;
    m_onKeyboardActivate = on;
    emit onKeyboardActivateChanged();
    if (!on)
        emit scrollChatToBottom();
}

// Tab 0 scrolls on every click, even if it was already selected.
void RoomViewLogic::tabBarClicked(int selectedTab) {
    if (selectedTab == 0)
        emit scrollChatToBottom();
}

} // namespace ui::room
