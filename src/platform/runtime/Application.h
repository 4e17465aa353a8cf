#pragma once

#include <QGuiApplication>

namespace platform {

// The app's application object. notify() is the last catch point: an error thrown from an event
// handler that nothing else caught goes to platform::uncaughtErrorEvents() instead of through Qt's
// frames to std::terminate.
class Application : public QGuiApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
