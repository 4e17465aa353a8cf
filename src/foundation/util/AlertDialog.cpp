/*
 * Holds one alert's content and turns a button press into a single close event. The texts and
 * buttons are set first; a press then maps its label back to a flag and passes it to close(),
 * whose event reaches the listener added in Alert::show().
 */
#include "foundation/util/AlertDialog.h"

#include "foundation/util/Alert.h"
#include "foundation/util/PopUpEvent.h"
#include "platform/core/UncaughtErrors.h"

#include <algorithm>

namespace foundation::util {

AlertDialog::AlertDialog(int maxWidth, int lrPadding, QObject* parent)
    : QObject(parent), m_maxWidth(maxWidth), m_lrPadding(lrPadding) {}

void AlertDialog::show(const QString& text, const QString& title, quint32 flags) {
    m_text = text;
    m_title = title;
    m_buttonFlags = flags;
    setUpButtons();
    emit contentChanged();
}

void AlertDialog::setUpButtons() {
    // YES wins over OK on the left, NO over CANCEL on the right.
    m_buttonCount = 0;
    // Later tests overwrite the label, so their order sets the precedence. YES with NO (1 + 2 = 3)
    // gives "Yes", "No" and a count of 2, which makes the right button visible.
    if (m_buttonFlags & Alert::OK) {
        m_okLabel = QStringLiteral("OK");
        ++m_buttonCount;
    }
    if (m_buttonFlags & Alert::YES) {
        m_okLabel = QStringLiteral("Yes");
        ++m_buttonCount;
    }
    if (m_buttonFlags & Alert::CANCEL) {
        m_cancelLabel = QStringLiteral("Cancel");
        ++m_buttonCount;
    }
    if (m_buttonFlags & Alert::NO) {
        m_cancelLabel = QStringLiteral("No");
        ++m_buttonCount;
    }
}

double AlertDialog::boxWidth(double screenWidth) const {
    // On a screen 400 wide the iOS dialog is capped at 300, giving a box of 255 and a text width
    // of 255 - 48 = 207.
    const int capped = int(std::min(screenWidth, double(m_maxWidth)));
    return capped * PERCENT_WIDTH;
}

double AlertDialog::textWidth(double screenWidth) const {
    return boxWidth(screenWidth) - 2 * m_lrPadding;
}

// The label literals here must match those in setUpButtons(): any text other than "OK" is reported
// as YES.
void AlertDialog::pressOk() {
    // Called from QML: nothing a close handler throws may cross back into the engine.
    platform::guarded("AlertDialog.pressOk",
                      [this] { close(m_okLabel == QLatin1String("OK") ? Alert::OK : Alert::YES); });
}

void AlertDialog::pressCancel() {
    platform::guarded("AlertDialog.pressCancel", [this] {
        close(m_cancelLabel == QLatin1String("Cancel") ? Alert::CANCEL : Alert::NO);
    });
}

void AlertDialog::close(quint32 flag) {
    if (m_closed)
        return;
    // Set before anything is emitted, so a slot or listener that calls close() again returns
    // early.
    m_closed = true;
    emit closedChanged();
    PopUpEvent event(PopUpEvent::CLOSE, true, QVariant::fromValue(flag));
    dispatchEvent(event);
}

} // namespace foundation::util
