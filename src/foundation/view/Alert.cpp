/*
 * Holds the texts of a message pop-up and reports its close once, first as a Qt signal and then as
 * a platform event that counts as a dismissal.
 */
#include "foundation/view/Alert.h"

#include "foundation/util/PopUpEvent.h"
#include "platform/core/UncaughtErrors.h"

namespace foundation::view {

Alert::Alert(QObject* parent) : QObject(parent) {}

void Alert::setTitleText(const QString& text) {
    writeProperty(this, m_titleText, text, "titleText", &Alert::titleTextChanged);
}

void Alert::setMessageText(const QString& text) {
    writeProperty(this, m_messageText, text, "messageText", &Alert::messageTextChanged);
}

void Alert::close() {
    if (m_closed)
        return;
    // Set before anyone is told, so a listener that calls close() again returns at once.
    m_closed = true;
    emit closedChanged();
    util::PopUpEvent event(util::PopUpEvent::CLOSE, false);
    platform::guarded("MessageAlert.close", [&] { dispatchEvent(event); });
}

} // namespace foundation::view
