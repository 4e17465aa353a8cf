#include "foundation/utils/ViewUtils.h"

#include "foundation/util/Alert.h"
#include "foundation/util/AlertPresenter.h"
#include "foundation/view/Alert.h"
#include "platform/core/Deferred.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

namespace foundation::utils {
namespace {

int& busyRefCount() {
    static int count = 0;
    return count;
}

// The cursor belongs to a GUI application; a console program (a tool, a C++ test) has none.
bool hasCursor() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

void setEnabled(QObject* component, bool enabled) {
    if (component)
        component->setProperty("enabled", enabled);
}

} // namespace

void ViewUtils::setBusy(QObject* component, bool busy) {
    int& count = busyRefCount();
    if (busy && count == 0) {
        if (hasCursor())
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        setEnabled(component, false);
    } else if (!busy && count == 1) {
        if (hasCursor())
            QGuiApplication::restoreOverrideCursor();
        setEnabled(component, true);
    }
    count += busy ? 1 : -1;
}

int ViewUtils::busyCount() {
    return busyRefCount();
}

void ViewUtils::displayMessage(const QString& title, const QString& message) {
    util::AlertPresenter* presenter = util::Alert::presenter();
    if (!presenter) {
        qDebug().noquote() << "Message (no window to show it in):" << title << "-" << message;
        return;
    }
    auto* popup = new view::Alert;
    popup->setTitleText(title);
    popup->setMessageText(message);
    QPointer<view::Alert> shown(popup);
    presenter->presentMessage(popup); // deletes it when it cannot show it
    // Centred once its item has its size, like a pop-up centred by the pop-up manager after opening.
    if (shown)
        platform::callLater(popup, [popup] { popup->centre(); });
}

void ViewUtils::resetForTests() {
    busyRefCount() = 0;
}

} // namespace foundation::utils
