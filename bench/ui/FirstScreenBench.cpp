// From nothing to the first frame of the site list (the real window, shell and controller, the
// sites fetched from the stand-in's demo directory on loopback), against a bare Qt Quick window
// with one rectangle (the peer), in the same run; a window with one text and one picture besides
// shows what the kinds of element any list row draws cost. Run it under xvfb-run for a real GL
// surface.
//
// The stand-in serves from a thread of its own, as the hosted service answers from another
// machine: on the app's thread its reply would wait until the app's first frame is drawn. The app
// asks for the sites while the window is built (the shell pushes the site list as it comes on the
// stage, and the list asks at its activation), so the reply is usually in before that first frame.
// Each run is one repetition, so the report gives min, median and mean over the runs. The time is
// that of the first frame on screen showing the state each side waits for; the counters give the
// phases (QML loaded, first frame of the window, state first seen on the GUI thread), and each
// side's label says what it does. With --frames=DIR the first run of each side leaves its frame
// in DIR as a PNG, to compare what the user sees (a grab costs the process CPU time of its own
// for a while after: take the figures from a run without it).
//
// The first run of whichever side goes first also pays what a process pays once (the GL driver,
// fonts, the Qt Quick plugins), so the medians compare warm starts. BM_AppStartAgainstBareProgram
// times whole programs instead, from their start to the frame: this program started again as the
// app, against a program of its own that loads only Qt Quick.
#include "app/MainController.h"
#include "app/StylesController.h"
#include "foundation/theme/Theme.h"
#include "platform/resources/ResourceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "standin/web/testing/WebStandin.h"
#include "support/QuickItems.h"
#include "support/Stats.h"
#include "support/Wait.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ThemeStyles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace {

using benchsupport::median;
using benchsupport::minimum;
using testsupport::findNamed;

// The moments of one run, in ms from its start: the window's QML loaded (types and objects made),
// the window's first frame on screen, and the first frame on screen that shows what `ready` asks
// for. A frame shows it when `ready` held at that frame's sync (the GUI thread is blocked then, so
// the scene is the one synced); the time is taken on the render thread right after that frame's
// swap, the same way for both sides.
struct Phases {
    double loaded = 0;
    double firstFrame = 0;
    double ready = 0;
    double shown = 0;
};

class FrameWatch {
public:
    FrameWatch(QQuickWindow* window, const QElapsedTimer& clock, std::function<bool()> ready)
        : m_clock(clock), m_ready(std::move(ready)) {
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [this] {
                if (!m_armed && m_ready())
                    m_armed = true;
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [this] {
                const qint64 now = m_clock.nsecsElapsed();
                if (m_firstFrame.load() < 0)
                    m_firstFrame = now;
                if (m_armed && m_shown.load() < 0)
                    m_shown = now;
            },
            Qt::DirectConnection);
    }

    // Runs the event loop until the frame that shows the state is on screen.
    bool wait(QQuickWindow* window) {
        bool asked = false;
        return testsupport::waitFor(
            [&] {
                // A state that came without a change of the scene still needs a frame of its own.
                if (!asked && m_ready()) {
                    asked = true;
                    m_readySeen = m_clock.nsecsElapsed();
                    window->update();
                }
                return m_shown.load() >= 0;
            },
            10000);
    }
    double firstFrameMs() const { return double(m_firstFrame.load()) / 1e6; }
    double shownMs() const { return double(m_shown.load()) / 1e6; }
    double readyMs() const { return double(m_readySeen) / 1e6; }

private:
    const QElapsedTimer& m_clock;
    std::function<bool()> m_ready;
    bool m_armed = false;    // render thread only, while the GUI thread waits for the sync
    qint64 m_readySeen = -1; // first seen on the GUI thread
    std::atomic<qint64> m_firstFrame{-1};
    std::atomic<qint64> m_shown{-1};
};

// Where --frames= asks the first frame of each side to go; empty: nowhere.
QString& framesDir() {
    static QString dir;
    return dir;
}

// The first run's frame, kept outside the timed part.
void keepFrame(QQuickWindow* window, const QString& name, bool& kept) {
    if (kept || framesDir().isEmpty())
        return;
    kept = true;
    QDir().mkpath(framesDir());
    window->grabWindow().save(framesDir() + QLatin1Char('/') + name);
}

void report(benchmark::State& state, const Phases& phases, const char* what) {
    state.SetIterationTime(phases.shown / 1e3);
    state.SetLabel(what);
    state.counters["loaded_ms"] = phases.loaded;
    state.counters["first_frame_ms"] = phases.firstFrame;
    state.counters["ready_ms"] = phases.ready;
    state.counters["shown_ms"] = phases.shown;
}

// The demo directory's web services on a thread of their own; the "Room" bundle's addresses point
// at it for the object's lifetime.
class StandinThread {
public:
    StandinThread() {
        std::promise<QString> base;
        std::future<QString> ready = base.get_future();
        m_thread.reset(QThread::create([this, &base] {
            using standin::web::testing::WebStandin;
            // Made and destroyed on this thread: its sockets and timers live here.
            WebStandin standin{
                WebStandin::Options{.demo = true, .pointRoomBundle = false, .mapWebHost = false}};
            base.set_value(standin.base());
            QEventLoop loop; // until quit()
            loop.exec();
        }));
        m_thread->start();
        const QString address = ready.get();
        m_base = address;
        auto& resources = platform::ResourceManager::instance();
        m_savedChain = resources.localeChain();
        resources.addResourceBundle(LOCALE, ROOM, {{QStringLiteral("baseServerURL"), address}});
        resources.setLocaleChain(QStringList{LOCALE} + m_savedChain);
    }
    ~StandinThread() {
        auto& resources = platform::ResourceManager::instance();
        resources.setLocaleChain(m_savedChain);
        resources.removeResourceBundle(LOCALE, ROOM);
        m_thread->quit();
        m_thread->wait();
    }
    StandinThread(const StandinThread&) = delete;
    StandinThread& operator=(const StandinThread&) = delete;
    const QString& base() const { return m_base; }

private:
    static inline const QString LOCALE = QStringLiteral("x_standin_thread");
    static inline const QString ROOM = QStringLiteral("Room");
    std::unique_ptr<QThread> m_thread;
    QStringList m_savedChain;
    QString m_base;
};

// A plain window from QML text: its first frame.
void plainWindowFirstFrame(benchmark::State& state, const QByteArray& qml, const char* what,
                           const QString& png) {
    bool kept = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Phases phases;
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData(qml);
        phases.loaded = double(clock.nsecsElapsed()) / 1e6;
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
        if (!window) {
            state.SkipWithError("no window");
            return;
        }
        FrameWatch watch(window, clock, [] { return true; });
        if (!watch.wait(window)) {
            state.SkipWithError("no frame");
            return;
        }
        phases.firstFrame = watch.firstFrameMs();
        phases.ready = watch.readyMs();
        phases.shown = watch.shownMs();
        report(state, phases, what);
        keepFrame(window, png, kept);
    }
}

// The peer: a window with one rectangle, nothing else loaded.
void BM_BareWindowFirstFrame(benchmark::State& state) {
    plainWindowFirstFrame(state,
                          "import QtQuick\nWindow { width: 1024; height: 768; visible: true\n"
                          " Rectangle { anchors.fill: parent; color: \"#7990ae\" } }",
                          "peer: engine, a Window with one Rectangle, its first frame",
                          QStringLiteral("first-screen-bare.png"));
}

// Not the peer: the least a screen with a list row draws (a text and a picture beside the
// rectangle). Under a software renderer each new kind of element costs the new context its own
// shader compilation, so this shows how much of the gap any such screen pays.
void BM_TextAndImageWindowFirstFrame(benchmark::State& state) {
    plainWindowFirstFrame(state,
                          "import QtQuick\nWindow { width: 1024; height: 768; visible: true\n"
                          " Rectangle { anchors.fill: parent; color: \"#7990ae\" }\n"
                          " Image { source: \"qrc:/qt/qml/Halvex/Lobby/images/defaultLogo.png\" }\n"
                          " Text { x: 60; text: \"Chess Corner\"; font.pixelSize: 16 } }",
                          "reference: the peer plus one Image and one Text, its first frame",
                          QStringLiteral("first-screen-text-image.png"));
}

// One start of the app, timed by `clock` (started by the caller): the shell and its controller made
// and started, the real window loaded, the sites asked for and shown in the list, enabled. Null when
// it failed (`error` says why).
std::optional<Phases> siteListRun(const QElapsedTimer& clock, const char** error, bool* kept) {
    app::StylesController::resetForTests();
    app::MainController::release();
    Phases phases;
    auto shell = std::make_unique<ui::shell::Shell>(app::MainController::instance(), QString());
    ui::shell::Shell::setInstance(shell.get());
    shell->start();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine->load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
    phases.loaded = double(clock.nsecsElapsed()) / 1e6;
    auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
    auto* theme =
        engine->singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
    if (!window || !theme) {
        *error = "the window did not load";
        return std::nullopt;
    }
    ui::shell::ThemeStyles styles(*app::StylesController::instance().styleSheet(), *theme);
    window->resize(1024, 768);
    FrameWatch watch(window, clock, [window] {
        QQuickItem* list = findNamed(window->contentItem(), "allSitesList");
        QQuickItem* view = findNamed(window->contentItem(), "sitesView");
        return view && view->isEnabled() && list && list->property("count").toInt() > 0;
    });
    if (!watch.wait(window)) {
        *error = "the site list did not show";
        return std::nullopt;
    }
    phases.firstFrame = watch.firstFrameMs();
    phases.ready = watch.readyMs();
    phases.shown = watch.shownMs();
    if (kept)
        keepFrame(window, QStringLiteral("first-screen-sitelist.png"), *kept);
    engine.reset();
    shell.reset();
    app::StylesController::resetForTests();
    app::MainController::release();
    return phases;
}

// The app in this process, one start after another (the process's one-time costs paid once).
void BM_SiteListFirstFrame(benchmark::State& state) {
    QTemporaryDir store;
    platform::setStoreLocation(store.path());
    StandinThread standin;
    platform::Runtime::instance().setDevice(platform::devices::linuxDesktop());
    bool kept = false;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const char* error = nullptr;
        const std::optional<Phases> phases = siteListRun(clock, &error, &kept);
        if (!phases) {
            state.SkipWithError(error);
            return;
        }
        report(state, *phases,
               "shell and controller, engine, Main.qml, the sites over loopback, the enabled list's frame");
    }
}

// ---- whole processes: from starting the program to the frame, as a user starts the app

// Monotonic time in ns, the same clock in every process of the machine.
qint64 monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child side of an app start: this program started again with --child-sitelist=<sites base>
// does what the app's main does up to the enabled site list's frame, against the parent's stand-in,
// and prints that frame's monotonic time.
int childSiteList(const QString& base) {
    QTemporaryDir store;
    platform::setStoreLocation(store.path());
    auto& resources = platform::ResourceManager::instance();
    resources.addResourceBundle(QStringLiteral("x_parent_standin"), QStringLiteral("Room"),
                                {{QStringLiteral("baseServerURL"), base}});
    resources.setLocaleChain(QStringList{QStringLiteral("x_parent_standin")} + resources.localeChain());
    platform::Runtime::instance().setDevice(platform::devices::linuxDesktop());
    QElapsedTimer clock;
    const qint64 startNs = monotonicNs();
    clock.start();
    const char* error = nullptr;
    const std::optional<Phases> phases = siteListRun(clock, &error, nullptr);
    if (!phases) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    std::printf("shown_ns=%lld\n", static_cast<long long>(startNs + qint64(phases->shown * 1e6)));
    std::fflush(stdout);
    return 0;
}

// Starts `program` and returns the ms from the start to the frame time it prints, or a negative
// value when it failed.
double processStartMs(const QString& program, const QStringList& arguments, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 t0 = monotonicNs();
    p.start(program, arguments);
    if (!p.waitForFinished(30'000) || p.exitCode() != 0) {
        *error =
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
        return -1;
    }
    const QByteArray out = p.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown_ns=");
    if (at < 0) {
        *error = QStringLiteral("%1 printed no frame time").arg(program);
        return -1;
    }
    return double(out.mid(at + 9).trimmed().toLongLong() - t0) / 1e6;
}

// From starting a program to its frame on screen: the app (this program as its child, see
// childSiteList) against the peer, a program of its own that loads only Qt Quick and shows the
// bare window (bench_ui_bare_window_peer). Both started afresh each time, taking turns, after one
// unmeasured start of each (so both find the files in the system's cache, as a user's second start
// of the day does).
void BM_AppStartAgainstBareProgram(benchmark::State& state) {
    StandinThread standin;
    const QString self = QCoreApplication::applicationFilePath();
    const QString peer =
        QCoreApplication::applicationDirPath() + QStringLiteral("/bench_ui_bare_window_peer");
    const QStringList appArgs{QStringLiteral("--child-sitelist=") + standin.base()};
    // The reference: the peer with the site list's default logo and a text.
    QTemporaryDir pictures;
    const QString logo = pictures.filePath(QStringLiteral("logo.png"));
    QFile::copy(QStringLiteral(":/qt/qml/Halvex/Lobby/images/defaultLogo.png"), logo);
    const QStringList referenceArgs{logo};
    QString error;
    if (processStartMs(peer, {}, &error) < 0 || processStartMs(peer, referenceArgs, &error) < 0 ||
        processStartMs(self, appArgs, &error) < 0) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    std::vector<double> appMs, bareMs, referenceMs, ratios, referenceRatios;
    int round = 0;
    for (auto _ : state) {
        double a = 0, b = 0, r = 0;
        if (round++ % 2 == 0) {
            b = processStartMs(peer, {}, &error);
            r = processStartMs(peer, referenceArgs, &error);
            a = processStartMs(self, appArgs, &error);
        } else {
            a = processStartMs(self, appArgs, &error);
            r = processStartMs(peer, referenceArgs, &error);
            b = processStartMs(peer, {}, &error);
        }
        if (a < 0 || b < 0 || r < 0) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        appMs.push_back(a);
        bareMs.push_back(b);
        referenceMs.push_back(r);
        ratios.push_back(a / b);
        referenceRatios.push_back(r / b);
        state.SetIterationTime(a / 1e3);
    }
    state.counters["text_image_ms"] = median(referenceMs);
    state.counters["text_image_ratio"] = median(referenceRatios);
    state.counters["app_ms"] = median(appMs);
    state.counters["app_min_ms"] = minimum(appMs);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["bare_min_ms"] = minimum(bareMs);
    state.counters["ratio"] = median(ratios);
    state.counters["ratio_min"] = minimum(ratios);
    state.SetLabel("app: this program started as the app up to the enabled site list's frame (sites from "
                   "the stand-in in the parent); bare: a program with only Qt Quick showing one rectangle; "
                   "text_image: that program with one picture and one text (a reference, not the peer); "
                   "from the start of each process to its frame, medians; ratio = app / bare, each round's");
}

BENCHMARK(BM_BareWindowFirstFrame)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextAndImageWindowFirstFrame)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SiteListFirstFrame)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min", minimum)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppStartAgainstBareProgram)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--child-sitelist="))
            return childSiteList(QString::fromLocal8Bit(arg.mid(17)));
        if (arg.startsWith("--frames="))
            framesDir() = QString::fromLocal8Bit(arg.mid(9));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
