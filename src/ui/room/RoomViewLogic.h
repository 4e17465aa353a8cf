#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace ui::room {

// The room screens' rules for the chat entry's soft keyboard and the phone's tab bar. The phone:
// while the keyboard is open on an iOS phone the speaker box is out of the layout (so the chat stays
// above the keyboard); when it closes, on any platform, the box is back and the chat scrolls to its
// newest line; a click on the tab bar that leaves the chat tab selected scrolls the chat too. The
// tablet: `onKeyboardActivate` moves the chat output below the entry, and clearing it moves it back
// and scrolls the chat. The platform is the device's (PlatformUtils), so tests can inject a phone.
class RoomViewLogic : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool keyboardOpen READ keyboardOpen WRITE setKeyboardOpen NOTIFY keyboardOpenChanged)
    Q_PROPERTY(bool speakerBoxInLayout READ speakerBoxInLayout NOTIFY speakerBoxInLayoutChanged)
    Q_PROPERTY(bool onKeyboardActivate READ onKeyboardActivate WRITE setOnKeyboardActivate NOTIFY
                   onKeyboardActivateChanged)
    Q_PROPERTY(bool chatOutputFirst READ chatOutputFirst NOTIFY onKeyboardActivateChanged)
public:
    explicit RoomViewLogic(QObject* parent = nullptr);

    bool phone() const { return m_phone; }
    void setPhone(bool phone);
    // The chat entry's soft keyboard (the phone's rules).
    bool keyboardOpen() const { return m_keyboardOpen; }
    void setKeyboardOpen(bool open);
    bool speakerBoxInLayout() const { return m_speakerBoxInLayout; }
    // The tablet's flag; nothing sets it but a caller that wants the entry above the chat.
    bool onKeyboardActivate() const { return m_onKeyboardActivate; }
    void setOnKeyboardActivate(bool on);
    bool chatOutputFirst() const { return !m_onKeyboardActivate; }

    // The phone's tab bar was clicked; `selectedTab` is the tab selected after the click (0: chat).
    Q_INVOKABLE void tabBarClicked(int selectedTab);

signals:
    void phoneChanged();
    void keyboardOpenChanged();
    void speakerBoxInLayoutChanged();
    void onKeyboardActivateChanged();
    void scrollChatToBottom();

private:
    void setSpeakerBoxInLayout(bool in);

    bool m_phone = false;
    bool m_keyboardOpen = false;
    bool m_speakerBoxInLayout = true;
    bool m_onKeyboardActivate = false;
};

} // namespace ui::room
