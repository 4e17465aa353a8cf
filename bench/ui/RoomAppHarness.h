#pragma once

#include "standin/media/testing/MediaStandin.h"
#include "standin/web/testing/WebStandin.h"
#include "support/QuickItems.h"
#include "support/Stats.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <pthread.h>
#include <vector>

namespace ui::shell {
class Shell;
class ThemeStyles;
} // namespace ui::shell

namespace roombench {

// The stand-in's web services and media server on a thread of their own, so that the app's thread
// (and the CPU figures of the app) carry only the client's work. The server's own CPU is read from
// its thread's clock and can be taken off the process's.
class Peer {
public:
    Peer();
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Runs `f` on the peer's thread and waits for it.
    void run(const std::function<void()>& f);
    standin::media::testing::MediaStandin& media() { return *m_media; }

    qint64 cpuNs() const;           // CPU time of the peer's thread
    long voluntarySwitches() const; // how often the peer's thread blocked
    pid_t threadId() const { return m_tid; }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<standin::web::testing::WebStandin> m_web;
    std::unique_ptr<standin::media::testing::MediaStandin> m_media;
    pthread_t m_pthread{};
    pid_t m_tid = 0;
};

// CPU time of the whole process (every thread, user + system), in ns.
qint64 processCpuNs();
// Voluntary context switches of the whole process: each is a thread blocking, so each return from
// it is a wake-up.
long processVoluntarySwitches();

struct ThreadStat {
    pid_t tid = 0;
    QString name;
    qint64 cpuTicks = 0;
    long voluntarySwitches = 0;
};
std::vector<ThreadStat> threadStats();

// The real app as a user starts it with a room link: the controller, the shell and the app's QML
// (Halvex/Shell/Main.qml) in a 1024 x 768 desktop window, which opens the room screen
// (LargeRoomView) at once; without a room it opens on the site list. `beforeStart` runs after the
// controller is made and before the shell starts, so a caller can watch the controller from the
// first step.
class RoomApp {
public:
    explicit RoomApp(const QString& room, const std::function<void()>& beforeStart = {});
    // Hands a room link to the running app, as a second start of the app does.
    void enter(const QString& room);
    // Leaves the room by its own back sequence, then closes the window.
    ~RoomApp();
    RoomApp(const RoomApp&) = delete;
    RoomApp& operator=(const RoomApp&) = delete;

    bool loaded() const { return m_window != nullptr; }
    QQuickWindow* window() const { return m_window; }
    QQuickItem* find(const QString& objectName) const;
    QQuickItem* top() const;
    const QStringList& warnings() const { return m_warnings; }

private:
    std::unique_ptr<ui::shell::Shell> m_shell;
    QStringList m_warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<ui::shell::ThemeStyles> m_styles;
    QQuickWindow* m_window = nullptr;
};

using testsupport::findNamed;
// Runs the event loop until `done` holds or `limitMs` pass, blocking between events (no polling,
// so it adds no wake-ups of its own but the one at the limit).
bool processUntil(const std::function<bool()>& done, int limitMs);
// Wakes the app's thread from another thread, so a processUntil looks at its condition again.
void wakeMainThread();
using benchsupport::median;
using benchsupport::minimum;

} // namespace roombench
