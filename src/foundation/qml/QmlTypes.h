#pragma once

#include "foundation/util/AlertDialog.h"
#include "foundation/view/Alert.h"

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

// What Halvex.Foundation offers to QML: the dialog models its items bind to, and the foundation's
// static facilities as singletons for screens and components written in QML.
namespace foundation::qml {

struct AlertDialogForeign {
    Q_GADGET
    QML_FOREIGN(foundation::util::AlertDialog)
    QML_NAMED_ELEMENT(AlertDialog)
    QML_UNCREATABLE("Alert dialogs are made by Alert.show")
};

struct MessageAlertForeign {
    Q_GADGET
    QML_FOREIGN(foundation::view::Alert)
    QML_NAMED_ELEMENT(MessageAlert)
    QML_UNCREATABLE("Message pop-ups are opened by ViewUtils.displayMessage")
};

class AlertSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Alert)
    QML_SINGLETON
    Q_PROPERTY(int YES READ yes CONSTANT)
    Q_PROPERTY(int NO READ no CONSTANT)
    Q_PROPERTY(int OK READ ok CONSTANT)
    Q_PROPERTY(int CANCEL READ cancel CONSTANT)
public:
    using QObject::QObject;
    int yes() const;
    int no() const;
    int ok() const;
    int cancel() const;
    Q_INVOKABLE bool isShowing() const;
    // closeHandler: a function called with {type: "close", detail: flag}.
    Q_INVOKABLE void show(const QString& resourceIDOrText,
                          const QString& resourceIDOrTitle = QStringLiteral("defaultTitle"), int flags = 4,
                          const QJSValue& closeHandler = QJSValue());
};

class ViewUtilsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ViewUtils)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void setBusy(QObject* component, bool busy = true);
    Q_INVOKABLE void displayMessage(const QString& title, const QString& message);
};

class PlatformUtilsSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PlatformUtils)
    QML_SINGLETON
    Q_PROPERTY(bool isIOS READ isIOS CONSTANT)
    Q_PROPERTY(bool isAndroid READ isAndroid CONSTANT)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT)
    Q_PROPERTY(bool isPhone READ isPhone CONSTANT)
    Q_PROPERTY(int platformId READ platformId CONSTANT)
public:
    using QObject::QObject;
    bool isIOS() const;
    bool isAndroid() const;
    bool isMobile() const;
    bool isPhone() const;
    int platformId() const;
};

// Script values keep script semantics: assertExists fails for what is false as a condition,
// assertEqual is ===.
class AssertSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Assert)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void assertTrue(bool condition, const QString& message);
    Q_INVOKABLE void assertExists(const QJSValue& value, const QString& message);
    Q_INVOKABLE void assertFunctionExists(const QJSValue& value, const QString& message);
    Q_INVOKABLE void assertEqual(const QJSValue& first, const QJSValue& second, const QString& message);
};

} // namespace foundation::qml
