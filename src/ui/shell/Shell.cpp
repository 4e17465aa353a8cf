#include "ui/shell/Shell.h"

#include "app/MainController.h"
#include "app/OrientationChangedEvent.h"
#include "app/StylesController.h"
#include "app/UserPrefs.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/core/Logging.h"
#include "platform/core/Timer.h"
#include "platform/runtime/Runtime.h"
#include "ui/assets/AssetsController.h"
#include "ui/shell/DeepLink.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJSEngine>
#include <QQmlEngine>

namespace ui::shell {
namespace {
QPointer<Shell> g_instance;
// After the room has gone: the last calls and the close still have to leave the process's socket
// buffers, which only the event loop writes out.
constexpr int kQuitLingerMs = 250;
// A back sequence that does not finish (a room screen that never pops) does not keep the app alive.
constexpr int kQuitLimitMs = 3000;
} // namespace

using foundation::util::PlatformUtils;

Shell::Shell(app::MainController& controller, QString mobileWebHost, QObject* parent)
    : QObject(parent), m_controller(controller), m_mobileWebHost(std::move(mobileWebHost)) {}

Shell::~Shell() {
    platform::Runtime::instance().removeListenersOf(this);
    m_controller.removeListenersOf(this);
    if (g_instance == this)
        g_instance = nullptr;
}

void Shell::setInstance(Shell* shell) {
    g_instance = shell;
}

Shell* Shell::create(QQmlEngine* engine, QJSEngine*) {
    // A window loaded without a shell made for it (a tool, a test of the window alone) gets one of
    // its own on the controller, which reads no invocations.
    if (!g_instance)
        g_instance = new Shell(app::MainController::instance(), QString(), engine);
    QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
    return g_instance;
}

bool Shell::isRoomScreen(const QString& screen) {
    return screen == SMALL_ROOM_VIEW || screen == LARGE_ROOM_VIEW;
}

void Shell::start() {
    if (m_started)
        return;
    m_started = true;
    platform::Runtime& runtime = platform::Runtime::instance();
    runtime.addEventListener(platform::InvokeEvent::INVOKE, this, &Shell::onInvoke);
    handleInvocation(runtime.invocationArguments());
}

void Shell::stageReady(QWindow* window) {
    if (m_onStage)
        return;
    m_onStage = true;
    m_window = window;
    if (window)
        window->installEventFilter(this);
    if (PlatformUtils::isPhone() && PlatformUtils::isIOS()) {
        m_actionBarHeight = IOS_PHONE_ACTION_BAR_HEIGHT;
        emit actionBarHeightChanged();
    }
    app::StylesController::instance();
    if (!m_deferredStandalone)
        push(SITES_VIEW);
    m_controller.addEventListener(app::MainController::FORCE_SHUTDOWN, this, &Shell::onForceShutdown);
    m_controller.addEventListener(app::MainController::RETURN_TO_SITE_LIST, this, &Shell::onReturnToSiteList);
    platform::Runtime& runtime = platform::Runtime::instance();
    runtime.addEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGE, this,
                             &Shell::onStageOrientationChange);
    runtime.addEventListener(platform::StageOrientationEvent::ORIENTATION_CHANGING, this,
                             &Shell::onStageOrientationChanging);
}

void Shell::onInvoke(platform::Event& event) {
    if (auto* invoke = dynamic_cast<platform::InvokeEvent*>(&event))
        handleInvocation(invoke->arguments);
}

void Shell::handleInvocation(const QStringList& arguments) {
    m_deferredStandalone = false;
    if (arguments.isEmpty())
        return;
    const std::optional<DeepLink> link = DeepLink::parse(arguments.constFirst(), m_mobileWebHost);
    if (!link)
        return;
    m_roomName = link->room;
    m_screenName = link->screenName;
    if (link->role)
        m_roleID = *link->role;
    launchStandalone();
}

void Shell::launchStandalone() {
    if (m_roomName.isEmpty() || m_screenName.isEmpty())
        return;
    // One live room at a time: a link that arrives while a room shows leaves that room first.
    leaveRoomOnTop();
    qCInfo(lcShell) << "deep link opens room" << m_roomName << "with role" << m_roleID;
    m_controller.setStandalone(m_roomName, m_roleID);
    push(PlatformUtils::isPhone() ? SMALL_ROOM_VIEW : LARGE_ROOM_VIEW, m_screenName);
    m_deferredStandalone = true;
}

void Shell::leaveRoomOnTop() {
    if (!isRoomScreen(topScreen()))
        return;
    // As the room screen's own back: its asset windows close first, telling the room nothing, so
    // none of them is left over the next room while that room's first rows arrive.
    assets()->closeAll();
    m_controller.closeSession();
    pop(1);
}

void Shell::openSitePage() {
    push(PlatformUtils::isPhone() ? SMALL_HERO_VIEW : LARGE_HERO_VIEW);
}

void Shell::enterRoom(const QString& screenName) {
    push(PlatformUtils::isPhone() ? SMALL_ROOM_VIEW : LARGE_ROOM_VIEW, screenName);
}

void Shell::back() {
    if (m_screens.size() > 1) {
        pop(1);
        return;
    }
    // The last screen (a room a link opened first): the site list takes its place, never an empty window.
    if (!m_screens.isEmpty() && m_screens.constFirst() != SITES_VIEW) {
        pop(1);
        push(SITES_VIEW);
    }
}

void Shell::leaveRoom() {
    assets()->closeAll();
    m_controller.closeSession();
    back();
}

void Shell::requestQuit() {
    if (!leaveBeforeQuit())
        finishQuit();
}

bool Shell::eventFilter(QObject* watched, QEvent* event) {
    // The window's close (its close button, the window manager, Qt's quit closing every window)
    // waits for the room to be left.
    if (watched == m_window && event->type() == QEvent::Close && leaveBeforeQuit()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// True while the quit has to wait for the room's back sequence (started here on the first call).
bool Shell::leaveBeforeQuit() {
    if (m_quitReady)
        return false;
    if (m_quitting)
        return true;
    if (!isRoomScreen(topScreen()))
        return false;
    m_quitting = true;
    qCInfo(lcShell) << "quitting: leaving the room first";
    platform::Timer::singleShot(kQuitLimitMs, this, [this] {
        qCWarning(lcShell) << "quitting: the room did not leave in time";
        finishQuit();
    });
    emit leaveRoomToQuit();
    return true;
}

void Shell::finishQuit() {
    if (m_quitReady)
        return;
    m_quitReady = true;
    QCoreApplication::quit();
}

QObject* Shell::controllerObject() const {
    return &m_controller;
}

ui::assets::AssetsController* Shell::assets() const {
    return &ui::assets::AssetsController::instance();
}

QString Shell::currentRoom() const {
    const app::Site* site = m_controller.selectedSite();
    return site ? site->room() : QString();
}

void Shell::popToFirst() {
    if (m_screens.size() > 1)
        pop(int(m_screens.size()) - 1);
}

void Shell::push(const QString& screen, const QVariant& data) {
    // The room screen keeps the name it enters with, as the site pages offer it next time.
    if (isRoomScreen(screen))
        app::UserPrefs::setScreenName(data.toString());
    m_screens << screen;
    m_data << data;
    emit pushScreen(screen, data);
    emit screensChanged();
}

void Shell::pop(int count) {
    count = std::min<int>(count, int(m_screens.size()));
    if (count <= 0)
        return;
    m_screens.remove(m_screens.size() - count, count);
    m_data.remove(m_data.size() - count, count);
    emit popScreens(count);
    emit screensChanged();
    if (m_quitting && !isRoomScreen(topScreen()))
        platform::Timer::singleShot(kQuitLingerMs, this, [this] { finishQuit(); });
}

void Shell::onStageOrientationChange(platform::StageOrientationEvent&) {
    // A square window counts as portrait.
    const bool landscape = m_window && m_window->width() > m_window->height();
    app::OrientationChangedEvent changed(app::OrientationChangedEvent::ORIENTATION_CHANGED,
                                         landscape ? app::OrientationChangedEvent::LANDSCAPE
                                                   : app::OrientationChangedEvent::PORTRAIT);
    platform::Runtime::instance().dispatchEvent(changed);
}

void Shell::onStageOrientationChanging(platform::StageOrientationEvent&) {
    app::OrientationChangedEvent changing(app::OrientationChangedEvent::ORIENTATION_CHANGING);
    platform::Runtime::instance().dispatchEvent(changing);
}

void Shell::onForceShutdown(platform::Event&) {
    // The app keeps running on the screen that shows.
    qCInfo(lcShell) << "forceShutdown: the current screen stays";
}

void Shell::onReturnToSiteList(platform::Event&) {
    popToFirst();
    if (topScreen() != SITES_VIEW) {
        pop(1);
        push(SITES_VIEW);
    }
}

} // namespace ui::shell
