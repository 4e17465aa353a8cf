/*
 * Runs modal alerts one at a time through a single process-wide record of the busy flag, the
 * current dialog and the presenter. A request goes from text lookup to a new dialog, which gets
 * its close and destruction hooks before the presenter receives it. Either hook frees the facility
 * for the next alert.
 */
#include "foundation/util/Alert.h"

#include "foundation/util/AlertDialog.h"
#include "foundation/util/AlertPresenter.h"
#include "foundation/util/PlatformUtils.h"
#include "foundation/util/PopUpEvent.h"
#include "platform/resources/ResourceManager.h"

#include <QDebug>

namespace foundation::util {
namespace {

struct State {
    bool showing = false;
    // The dialog of the showing alert (compared only, never used): a dialog destroyed without closing
    // (its window went away) must not leave the facility blocked for good.
    const AlertDialog* dialog = nullptr;
    AlertPresenter* presenter = nullptr;
};

State& state() {
    static State s;
    return s;
}

AlertDialog* makeDialog() {
    if (PlatformUtils::isMobile() && PlatformUtils::isIOS())
        return new IOSAlertDialog;
    return new AndroidAlertDialog;
}

} // namespace

void Alert::show(const QString& resourceIDOrText, const QString& resourceIDOrTitle, quint32 flags,
                 CloseHandler closeHandler) {
    State& s = state();
    if (s.showing)
        return;

    const auto& resources = platform::ResourceManager::instance();
    const QString text = resources.text(ALERT_RESOURCE_BUNDLE, resourceIDOrText);
    const QString title = resources.text(ALERT_RESOURCE_BUNDLE, resourceIDOrTitle);

    // Tested before the busy flag is set: with no dialog to close, nothing would clear the flag
    // and later alerts would be dropped.
    if (!s.presenter) {
        qDebug().noquote() << "Alert (no window to show it in):" << title << "-" << text;
        return;
    }
    s.showing = true;

    AlertDialog* dialog = makeDialog();
    s.dialog = dialog;
    // The comparison matters when a dialog dies late: if A closes, its handler shows B and A is
    // deleted afterwards, the record holds B, so B stays showing.
    QObject::connect(dialog, &QObject::destroyed, [dialog] {
        if (state().dialog == dialog) {
            state().dialog = nullptr;
            state().showing = false;
        }
    });
    dialog->addEventListener(PopUpEvent::CLOSE, {dialog, "alert"},
                             [handler = std::move(closeHandler)](platform::Event& e) {
                                 auto& closed = static_cast<PopUpEvent&>(e);
                                 // Cleared before the handler runs, so a follow-up alert shown
                                 // from the handler is not dropped.
                                 state().showing = false;
                                 state().dialog = nullptr;
                                 if (handler) {
                                     CloseEvent event(CloseEvent::CLOSE, closed.data.toUInt());
                                     handler(event);
                                 }
                             });
    dialog->show(text, title, flags);
    // Comes last because the presenter takes ownership and may delete the dialog at once: the
    // hooks must already be in place.
    s.presenter->presentAlert(dialog);
}

bool Alert::isShowing() {
    return state().showing;
}

void Alert::setPresenter(AlertPresenter* presenter) {
    state().presenter = presenter;
}

AlertPresenter* Alert::presenter() {
    return state().presenter;
}

void Alert::resetForTests() {
    State& s = state();
    s.showing = false;
    s.dialog = nullptr;
}

} // namespace foundation::util
