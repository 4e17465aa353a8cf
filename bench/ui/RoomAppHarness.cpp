#include "RoomAppHarness.h"
#include "support/BenchRoom.h"
#include "support/QmlEngine.h"

#include "app/MainController.h"
#include "app/StylesController.h"
#include "foundation/theme/Theme.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/StoreLocation.h"
#include "services/Logger.h"
#include "services/Settings.h"
#include "standin/media/testing/LoadRun.h"
#include "ui/shell/Shell.h"
#include "ui/shell/ThemeStyles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace roombench {

using app::MainController;

Peer::Peer() {
    m_thread.setObjectName(QStringLiteral("standin"));
    m_thread.start();
    // Must come before the first run(): a blocking queued call to an object still living on the
    // calling thread would deadlock.
    m_context.moveToThread(&m_thread);
    // The servers are built on the peer's thread, so the Qt objects they create belong to it and
    // are served by its event loop.
    run([this] {
        m_pthread = pthread_self();
        m_tid = pid_t(::syscall(SYS_gettid));
        m_web = std::make_unique<standin::web::testing::WebStandin>(
            standin::web::testing::WebStandin::Options{.demo = true});
        standin::media::testing::MediaStandin::Options o;
        // Rooms of the list stay when nobody is in them.
        o.rooms.rooms = {QStringLiteral("lobby"), QStringLiteral("bigroom"), QStringLiteral("stage"),
                         QStringLiteral("quiet")};
        // The large-room bench puts 5,000 members and 10,000 chat lines in one room, so this limit
        // and the next must stay above those numbers.
        o.rooms.maxMembersPerRoom = 6000;
        o.rooms.chatHistoryLimit = 20000;
        o.rooms.defaultSpeakerTime = 3600;
        m_media = std::make_unique<standin::media::testing::MediaStandin>(o);
    });
}

Peer::~Peer() {
    // Destroyed on the thread that made them, while its event loop still runs; only then is the
    // loop told to quit.
    run([this] {
        m_media.reset();
        m_web.reset();
    });
    m_thread.quit();
    m_thread.wait();
}

// Since the caller blocks until `f` returns, `f` may capture the caller's locals by reference.
// Calling this from the peer's own thread would deadlock.
void Peer::run(const std::function<void()>& f) {
    QMetaObject::invokeMethod(&m_context, f, Qt::BlockingQueuedConnection);
}

qint64 Peer::cpuNs() const {
    clockid_t id;
    timespec ts{};
    if (pthread_getcpuclockid(m_pthread, &id) != 0 || clock_gettime(id, &ts) != 0)
        return 0;
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

namespace {

long switchesOf(const QString& statusPath) {
    QFile f(statusPath);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The prefix is 24 characters long, hence mid(24). The "nonvoluntary_ctxt_switches:" line does
    // not match, because the test is on the start of the line.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return 0;
}

} // namespace

long Peer::voluntarySwitches() const {
    // /proc names threads by kernel id, which is why the constructor stores gettid() beside the
    // pthread handle.
    return switchesOf(QStringLiteral("/proc/self/task/%1/status").arg(m_tid));
}

qint64 processCpuNs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto ns = [](const timeval& t) {
        return qint64(t.tv_sec) * 1'000'000'000 + qint64(t.tv_usec) * 1000;
    };
    return ns(u.ru_utime) + ns(u.ru_stime);
}

long processVoluntarySwitches() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw;
}

std::vector<ThreadStat> threadStats() {
    std::vector<ThreadStat> out;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadStat s;
        s.tid = pid_t(tid.toInt());
        QFile stat(tasks.filePath(tid + QStringLiteral("/stat")));
        // A thread can end between the listing and this open; it is then left out of the result.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "tid (name) state ..." where the name may hold blanks: fields follow the last ')'.
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        s.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        // Skipping ") " makes the state letter fields[0]. That is field 3 of the stat line, so
        // utime and stime, fields 14 and 15, land at indexes 11 and 12.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() > 12)
            s.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong(); // utime, stime
        s.voluntarySwitches = switchesOf(tasks.filePath(tid + QStringLiteral("/status")));
        out.push_back(s);
    }
    return out;
}

bool processUntil(const std::function<bool()>& done, int limitMs) {
    return standin::media::testing::processUntil(done, limitMs);
}

void wakeMainThread() {
    // The empty call does nothing itself; posting it makes the main thread's event dispatcher
    // return from waiting.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
}

namespace {

QString storeFolder() {
    // Made on first use and removed at process exit, so what one RoomApp stores is still there for
    // the next.
    static QTemporaryDir store;
    return store.path();
}

QStringList linkTo(const QString& room) {
    return {QStringLiteral("brevant:?room=%1&screenName=Bench").arg(room)};
}

} // namespace

void RoomApp::enter(const QString& room) {
    platform::Runtime::instance().invoke(linkTo(room));
}

RoomApp::RoomApp(const QString& room, const std::function<void()>& beforeStart) {
    platform::setStoreLocation(storeFolder());
    MainController::release();
    app::StylesController::resetForTests();
    // No remote logger: the stand-in's gateway would only add traffic of its own.
    MainController::Factories f;
    f.initializeLogger = [](std::shared_ptr<services::Settings> settings) {
        settings->setLoggerGatewayUrl(QString());
        services::Logger::Initialize(std::move(settings));
    };
    // The factories go in before the shell is built on this same controller, and after release()
    // has dropped the previous one.
    MainController::instance().setFactories(std::move(f));
    platform::Runtime::instance().setDevice(platform::devices::linuxDesktop());
    foundation::util::PlatformUtils::resetForTests();
    if (beforeStart)
        beforeStart();
    m_shell = std::make_unique<ui::shell::Shell>(MainController::instance(), QStringLiteral("m.brevant.com"));
    ui::shell::Shell::setInstance(m_shell.get());
    if (!room.isEmpty())
        platform::Runtime::instance().invoke(linkTo(room));
    m_shell->start();
    m_engine = std::make_unique<QQmlApplicationEngine>();
    testsupport::useAppModules(*m_engine, m_warnings);
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Halvex/Shell/Main.qml")));
    // value(0) gives null when the QML failed to load, so the cast yields null too and no index is
    // out of range.
    auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().value(0));
    auto* theme =
        m_engine->singletonInstance<foundation::theme::Theme*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
    // Leaves m_window null, which is how loaded() reports failure; find() and top() then return
    // null and the destructor skips the back sequence.
    if (!window || !theme)
        return;
    m_styles =
        std::make_unique<ui::shell::ThemeStyles>(*app::StylesController::instance().styleSheet(), *theme);
    window->resize(1024, 768);
    m_window = window;
}

QQuickItem* RoomApp::find(const QString& objectName) const {
    return m_window ? findNamed(m_window->contentItem(), objectName) : nullptr;
}

QQuickItem* RoomApp::top() const {
    QQuickItem* navigator = find(QStringLiteral("navigator"));
    return navigator ? navigator->property("currentItem").value<QQuickItem*>() : nullptr;
}

RoomApp::~RoomApp() {
    if (QQuickItem* screen = top(); screen && screen->objectName() == QLatin1String("roomScreen")) {
        QMetaObject::invokeMethod(screen, "goBack");
        // A null top() counts as not yet left, so the wait goes on until another screen is current
        // or 10 s have passed.
        processUntil([&] { return top() && top()->objectName() != QLatin1String("roomScreen"); }, 10'000);
    }
    // The styles hold on to the theme, a singleton of the engine, so they go first; the engine's
    // QML goes before the shell it was loaded to show.
    m_styles.reset();
    m_engine.reset();
    m_shell.reset();
    benchsupport::flushDeletes();
    app::StylesController::resetForTests();
    MainController::release();
    platform::Runtime::resetInstance();
    foundation::util::PlatformUtils::resetForTests();
    benchsupport::flushDeletes();
}

} // namespace roombench
