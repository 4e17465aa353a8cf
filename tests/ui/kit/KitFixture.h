#pragma once

#include "foundation/util/Alert.h"
#include "foundation/util/AlertDialog.h"
#include "foundation/util/AlertPresenter.h"
#include "foundation/view/Alert.h"
#include "platform/core/TestClock.h"
#include "support/Output.h"
#include "support/QmlEngine.h"
#include "support/QuickItems.h"
#include "support/Wait.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace kittest {

// A plain icon for the touch buttons, written once as a PNG the QML images load.
inline QString iconFile(const QString& name, QColor colour) {
    const QString path = testsupport::outputPath("ui", "icons/" + name + ".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::exists(path)) {
        QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 2.5));
        p.drawEllipse(QRectF(4, 4, 16, 16));
        p.setBrush(colour);
        p.drawEllipse(QRectF(9, 9, 6, 6));
        p.end();
        image.save(path);
    }
    return QUrl::fromLocalFile(path).toString();
}

inline QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

inline QQuickItem* findAccessible(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (accessibleName(root) == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findAccessible(child, name))
            return found;
    return nullptr;
}

// Records the alerts that components show instead of drawing them.
class RecordingPresenter : public foundation::util::AlertPresenter {
public:
    void presentAlert(foundation::util::AlertDialog* dialog) override {
        texts << dialog->text();
        delete dialog;
    }
    void presentMessage(foundation::view::Alert* popup) override { delete popup; }
    QStringList texts;
};

// A window made from a QML snippet (the kit and the theme imported), on virtual time, with every QML
// warning collected: a binding that cannot reach the theme says so only there.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::util::Alert::resetForTests();
        foundation::util::Alert::setPresenter(&alerts);
    }

    void TearDown() override {
        engine.reset();
        foundation::util::Alert::setPresenter(nullptr);
        foundation::util::Alert::resetForTests();
    }

    void load(const QString& body, int width = 360, int height = 480) {
        engine = std::make_unique<QQmlApplicationEngine>();
        testsupport::useAppModules(*engine, warnings);
        const QString source = QString("import QtQuick\nimport QtQuick.Window\nimport Halvex.Kit\n"
                                       "import Halvex.Theme\nWindow {\n id: window\n width: %1\n height: %2\n"
                                       " visible: true\n color: Theme.windowColor\n%3\n}\n")
                                   .arg(width)
                                   .arg(height)
                                   .arg(body);
        engine->loadData(source.toUtf8(), QUrl("qrc:/kittest/Test.qml"));
        // Thrown, so that gtest ends the test here instead of it running on without a window.
        if (engine->rootObjects().isEmpty())
            throw std::runtime_error("the QML did not load: " + warnings.join('\n').toStdString());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        if (!window || !QTest::qWaitForWindowExposed(window))
            throw std::runtime_error("no window shown");
    }

    // By object name, through the visual tree and then the object tree.
    QQuickItem* item(const QString& objectName) const {
        if (QQuickItem* found = testsupport::findNamed(window->contentItem(), objectName))
            return found;
        return window->findChild<QQuickItem*>(objectName);
    }

    QQuickItem* accessible(const QString& name) const { return findAccessible(window->contentItem(), name); }

    QPoint centreOf(QQuickItem* i) const {
        return i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint();
    }

    void grab(const QString& file) {
        testsupport::runFor(30);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(testsupport::outputPath("ui", file)));
    }

    QRectF sceneRect(QQuickItem* i) const { return QRectF(i->mapToScene(QPointF(0, 0)), i->size()); }

    platform::TestClock clock;
    platform::TestClock::Scope clockScope{clock};
    RecordingPresenter alerts;
    QStringList warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

} // namespace kittest
