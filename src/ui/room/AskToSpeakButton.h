#pragma once

#include "ui/room/RoomActionButton.h"

#include <QtQml/qqmlregistration.h>

namespace ui::room {

// What the action bar's ask-to-speak button does and shows: enters or leaves the room's default
// speakers queue (leaving also ends the user's turn); its label follows the user's place in the
// queue and it is enabled while the user may queue. The QML button shows `text` and `enabled`
// and calls onClick().
// (The base is named in full: Qt 6.4's type registrar resolves it only so.)
class AskToSpeakButton : public ui::room::RoomActionButton {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AskToSpeakButton(QObject* parent = nullptr);

    // Chooses the label by the user's place in the queue.
    Q_INVOKABLE void onIChangedInSpeakersQueue();
    // Leaves the queue when in it, else enters it. Does nothing while there is no room or queue, or
    // while the room is not connected (the room API would refuse the call).
    Q_INVOKABLE void onClick();

protected:
    QString startText() const override;
    void bind(QObject* session, platform::WatcherList& bindings) override;

private:
    void applyEnabled();
    void onLiveSupport(const QVariant& value);

    bool m_inLiveSupport = false;
};

} // namespace ui::room
