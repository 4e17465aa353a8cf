// From nothing to the first frame of the site list (the real window, shell and controller, the
// sites fetched from the stand-in's demo directory on loopback), against a bare Qt Quick window
// with one rectangle, in the same run. Run it under xvfb-run for a real GL surface.
//
// The stand-in serves from a thread of its own, as the hosted service answers from another
// machine: on the app's thread its reply would wait until the app's first frame is drawn. The app
// asks for the sites while the window is built (the shell pushes the site list as it comes on the
// stage, and the list asks at its activation), so the reply is in before that first frame.
// Each run is one repetition, so the report gives min, median and mean over the runs.
#include "app/MainController.h"
#include "app/StylesController.h"
#include "foundation/theme/Theme.h"
#include "platform/resources/ResourceManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Wait.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ThemeStyles.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <future>
#include <memory>

namespace {

QQuickItem* findNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

// Waits for the next frame the window puts on screen after `ready` holds.
bool frameAfter(QQuickWindow* window, const std::function<bool()>& ready) {
    if (!testsupport::waitFor(ready, 10000))
        return false;
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    window->update();
    return testsupport::waitFor([&] { return swapped; }, 10000);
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

private:
    static inline const QString LOCALE = QStringLiteral("x_standin_thread");
    static inline const QString ROOM = QStringLiteral("Room");
    std::unique_ptr<QThread> m_thread;
    QStringList m_savedChain;
};

void BM_BareWindowFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData("import QtQuick\nWindow { width: 1024; height: 768; visible: true\n"
                         " Rectangle { anchors.fill: parent; color: \"#7990ae\" } }");
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
        if (!window || !frameAfter(window, [] { return true; })) {
            state.SkipWithError("no frame");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
    }
}

void BM_SiteListFirstFrame(benchmark::State& state) {
    QTemporaryDir store;
    platform::setStoreLocation(store.path());
    StandinThread standin;
    platform::Runtime::instance().setDevice(platform::devices::linuxDesktop());
    for (auto _ : state) {
        app::StylesController::resetForTests();
        app::MainController::release();
        QElapsedTimer clock;
        clock.start();
        auto shell = std::make_unique<ui::shell::Shell>(app::MainController::instance(), QString());
        ui::shell::Shell::setInstance(shell.get());
        shell->start();
        auto engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine->load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().value(0));
        auto* theme =
            engine->singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
        if (!window || !theme) {
            state.SkipWithError("the window did not load");
            return;
        }
        ui::shell::ThemeStyles styles(*app::StylesController::instance().styleSheet(), *theme);
        window->resize(1024, 768);
        const bool shown = frameAfter(window, [&] {
            QQuickItem* list = findNamed(window->contentItem(), "allSitesList");
            QQuickItem* view = findNamed(window->contentItem(), "sitesView");
            return view && view->isEnabled() && list && list->property("count").toInt() > 0;
        });
        if (!shown) {
            state.SkipWithError("the site list did not show");
            return;
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        engine.reset();
        shell.reset();
    }
    app::StylesController::resetForTests();
    app::MainController::release();
}

double minimum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_BareWindowFirstFrame)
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

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
