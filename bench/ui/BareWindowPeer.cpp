// The peer of the app's start: a program that loads only Qt Quick and shows a window with one
// rectangle (the same as the first-screen benchmark's bare window), printing the monotonic time of
// its first frame on screen, then ending. With a picture's path as its argument it shows that
// picture and one text besides (the first-screen benchmark's reference window).
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QByteArray qml = "import QtQuick\nWindow { width: 1024; height: 768; visible: true\n"
                     " Rectangle { anchors.fill: parent; color: \"#7990ae\" }\n";
    if (argc > 1)
        qml += " Image { source: \"" + QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1])).toEncoded() +
               "\" }\n Text { x: 60; text: \"Chess Corner\"; font.pixelSize: 16 }\n";
    engine.loadData(qml + "}");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    std::atomic<bool> done{false};
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (done.exchange(true))
                return;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf(
                "shown_ns=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return app.exec();
}
