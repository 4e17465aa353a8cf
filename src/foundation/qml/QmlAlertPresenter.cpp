/*
 * Turns an alert or message model into a QML pop-up over the window's content. Both entry points
 * go through one creation step that loads the file, passes the model in, ties the lifetimes
 * together and opens the item. That step takes the model over only when it succeeds; after a
 * failure the caller still holds it and deletes it.
 */
#include "foundation/qml/QmlAlertPresenter.h"

#include "foundation/util/Alert.h"
#include "foundation/util/AlertDialog.h"
#include "foundation/view/Alert.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace foundation::qml {

using util::Alert;
using util::AlertDialog;

QmlAlertPresenter::QmlAlertPresenter(QQmlEngine* engine, QQuickWindow* window, QObject* parent)
    : QObject(parent), m_engine(engine), m_window(window) {}

QmlAlertPresenter::~QmlAlertPresenter() {
    // A presenter registered later stays in place when this one goes.
    if (Alert::presenter() == this)
        Alert::setPresenter(nullptr);
}

QString QmlAlertPresenter::moduleUrl(const QString& file) {
    return QStringLiteral("qrc:/qt/qml/Halvex/Foundation/") + file;
}

QObject* QmlAlertPresenter::create(const QString& file, QObject* model) {
    if (!m_window) {
        qWarning() << "No window to show" << file << "in";
        return nullptr;
    }
    QQmlComponent component(m_engine, QUrl(moduleUrl(file)));
    if (!component.isReady()) {
        qWarning().noquote() << "Cannot load" << file << ":" << component.errorString();
        return nullptr;
    }
    // Passed as initial properties so that the model and the visual parent are there when the
    // item's bindings are first evaluated.
    QObject* popup = component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(model)},
         {QStringLiteral("parent"), QVariant::fromValue(m_window->contentItem())}});
    if (!popup) {
        qWarning().noquote() << "Cannot create" << file << ":" << component.errorString();
        return nullptr;
    }
    // The model lives as long as its item; the item goes once it has faded out after closing, or
    // with the window.
    model->setParent(popup);
    popup->setParent(m_window);
    // Keeps the script engine's garbage collector from deleting an item that the window now owns.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    // The signal belongs to a QML type with no C++ class named here, so it is connected by its
    // text signature.
    connect(popup, SIGNAL(closed()), popup, SLOT(deleteLater()));
    m_last = popup;
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

void QmlAlertPresenter::presentAlert(AlertDialog* dialog) {
    if (!create(dialog->qmlFile(), dialog))
        delete dialog; // frees the facility for the next alert
}

void QmlAlertPresenter::presentMessage(view::Alert* popup) {
    if (!create(QStringLiteral("MessagePopup.qml"), popup))
        delete popup;
}

} // namespace foundation::qml
