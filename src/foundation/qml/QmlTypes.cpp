/*
 * Passes calls from QML on to the static C++ facilities, holding no state of its own. Most methods
 * forward their arguments directly. The work lies where script values cross over: a close function
 * is wrapped as a C++ handler that builds a script event object, and values to be asserted are
 * carried inside a QVariant without being converted.
 */
#include "foundation/qml/QmlTypes.h"

#include "foundation/error/Assert.h"
#include "foundation/util/Alert.h"
#include "foundation/util/PlatformUtils.h"
#include "foundation/utils/ViewUtils.h"

#include <QDebug>
#include <QJSEngine>
#include <QPointer>

namespace foundation::qml {

using error::Assert;
using util::Alert;
using util::CloseEvent;
using util::PlatformUtils;
using utils::ViewUtils;

int AlertSingleton::yes() const {
    return Alert::YES;
}
int AlertSingleton::no() const {
    return Alert::NO;
}
int AlertSingleton::ok() const {
    return Alert::OK;
}
int AlertSingleton::cancel() const {
    return Alert::CANCEL;
}
bool AlertSingleton::isShowing() const {
    return Alert::isShowing();
}

void AlertSingleton::show(const QString& resourceIDOrText, const QString& resourceIDOrTitle, int flags,
                          const QJSValue& closeHandler) {
    Alert::CloseHandler handler;
    // Without a function, as with the default argument, the handler stays empty and the alert is
    // shown all the same.
    if (closeHandler.isCallable()) {
        // The alert may be closed after the engine has gone; the weak pointer lets the handler
        // notice that and do nothing.
        QPointer<QJSEngine> engine = qjsEngine(this);
        handler = [closeHandler, engine](CloseEvent& e) {
            if (!engine)
                return;
            QJSValue event = engine->newObject();
            event.setProperty(QStringLiteral("type"), e.type);
            event.setProperty(QStringLiteral("detail"), e.detail);
            QJSValue result = QJSValue(closeHandler).call({event});
            // An exception in the script function comes back as an error value, not as a C++
            // exception, so without this test it would pass unnoticed.
            if (result.isError())
                qWarning().noquote() << "Alert close handler:" << result.toString();
        };
    }
    // QML hands over a signed int while the facility takes unsigned flag bits.
    Alert::show(resourceIDOrText, resourceIDOrTitle, quint32(flags), std::move(handler));
}

void ViewUtilsSingleton::setBusy(QObject* component, bool busy) {
    ViewUtils::setBusy(component, busy);
}

void ViewUtilsSingleton::displayMessage(const QString& title, const QString& message) {
    ViewUtils::displayMessage(title, message);
}

bool PlatformUtilsSingleton::isIOS() const {
    return PlatformUtils::isIOS();
}
bool PlatformUtilsSingleton::isAndroid() const {
    return PlatformUtils::isAndroid();
}
bool PlatformUtilsSingleton::isMobile() const {
    return PlatformUtils::isMobile();
}
bool PlatformUtilsSingleton::isPhone() const {
    return PlatformUtils::isPhone();
}
int PlatformUtilsSingleton::platformId() const {
    return PlatformUtils::getPlatformId();
}

void AssertSingleton::assertTrue(bool condition, const QString& message) {
    Assert::assertTrue(condition, message);
}

void AssertSingleton::assertExists(const QJSValue& value, const QString& message) {
    // The QVariant holds the QJSValue itself, which sends the check down the script branch: an
    // empty script string fails by the script's own rule.
    Assert::assertExists(QVariant::fromValue(value), message);
}

void AssertSingleton::assertFunctionExists(const QJSValue& value, const QString& message) {
    Assert::assertFunctionExists(value, message);
}

void AssertSingleton::assertEqual(const QJSValue& first, const QJSValue& second, const QString& message) {
    // Both sides are wrapped alike, since strict equality uses the script's === only when the two
    // are script values.
    Assert::assertEqual(QVariant::fromValue(first), QVariant::fromValue(second), message);
}

} // namespace foundation::qml
