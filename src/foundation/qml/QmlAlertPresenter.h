#pragma once

#include "foundation/util/AlertPresenter.h"

#include <QObject>
#include <QPointer>

class QQmlEngine;
class QQuickWindow;

namespace foundation::qml {

// Shows alerts and message pop-ups in a Qt Quick window: each one is an item of the Halvex.Foundation
// module created over the window's content (in its pop-up overlay) and destroyed once it has faded out.
// The application window registers one of these as the alert presenter.
class QmlAlertPresenter : public QObject, public util::AlertPresenter {
    Q_OBJECT
public:
    QmlAlertPresenter(QQmlEngine* engine, QQuickWindow* window, QObject* parent = nullptr);
    ~QmlAlertPresenter() override;

    void presentAlert(util::AlertDialog* dialog) override;
    void presentMessage(view::Alert* popup) override;

    // The pop-up made last (for tests that look inside it); null once it is gone.
    QObject* lastPopup() const { return m_last; }

    // Where the module's QML files are served from.
    static QString moduleUrl(const QString& file);

private:
    QObject* create(const QString& file, QObject* model);

    QQmlEngine* m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_last;
};

} // namespace foundation::qml
