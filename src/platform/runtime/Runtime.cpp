/*
 * Holds the app-wide runtime state and announces its changes. State changes go out in two forms:
 * Qt property signals, and events through the object's own dispatcher. Application state and
 * screen orientation arrive as Qt signals and are passed to the same public methods that other
 * code can call directly. Device data is detected lazily and cached, and web addresses go through
 * one filter before an injected opener or the system gets them.
 */
#include "Runtime.h"

#include "platform/core/Logging.h"
#include "platform/core/UncaughtErrors.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSysInfo>
#include <memory>

namespace platform {

namespace {
std::unique_ptr<Runtime>& slot() {
    static std::unique_ptr<Runtime> runtime;
    return runtime;
}

// Null when there is no application object or it is a plain QCoreApplication, so callers can skip
// what needs a GUI.
QGuiApplication* guiApp() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

QString orientationText(Qt::ScreenOrientation o) {
    switch (o) {
    case Qt::PortraitOrientation:
        return StageOrientation::DEFAULT;
    case Qt::InvertedPortraitOrientation:
        return StageOrientation::UPSIDE_DOWN;
    case Qt::LandscapeOrientation:
        return StageOrientation::ROTATED_LEFT;
    case Qt::InvertedLandscapeOrientation:
        return StageOrientation::ROTATED_RIGHT;
    // Qt::PrimaryOrientation, which names no actual rotation, ends here too.
    default:
        return StageOrientation::UNKNOWN;
    }
}
} // namespace

Runtime& Runtime::instance() {
    auto& s = slot();
    if (!s)
        s = std::make_unique<Runtime>();
    return *s;
}

// References obtained from instance() dangle after this; the next instance() call builds a new
// object with default state.
void Runtime::resetInstance() {
    slot().reset();
}

// Both steps look at the application object as it is now. A runtime built before it starts with no
// arguments and does not follow the application state later.
Runtime::Runtime(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance())
        m_arguments = QCoreApplication::arguments().mid(1);
    followApplicationState();
}

Runtime::~Runtime() = default;

// The first detection is kept, so a later change of screen shows only after clearDevice().
DeviceInfo Runtime::device() const {
    if (!m_device)
        m_device = detectDevice();
    return *m_device;
}

void Runtime::setDevice(const DeviceInfo& device) {
    m_device = device;
}

void Runtime::clearDevice() {
    m_device.reset();
}

QString Runtime::platformTextFor(const QString& productType, const QString& kernelType,
                                 const QString& productVersion) {
    // The product type is tested before the kernel because Android also runs on a Linux kernel:
    // "android", "linux", "13" gives "AND 13", while "ubuntu", "linux", "22.04" matches no product
    // and falls through to "LNX 22.04".
    const QString type = productType.toLower();
    QString prefix;
    if (type == u"ios" || type == u"tvos" || type == u"watchos" || type == u"visionos")
        prefix = QStringLiteral("IOS");
    else if (type == u"android")
        prefix = QStringLiteral("AND");
    else if (type == u"macos" || type == u"osx" || type == u"darwin")
        prefix = QStringLiteral("MAC");
    else if (type == u"windows" || kernelType.toLower() == u"winnt")
        prefix = QStringLiteral("WIN");
    else if (kernelType.toLower() == u"linux")
        prefix = QStringLiteral("LNX");
    else
        prefix = QStringLiteral("UNX");
    // Only the version's digits and dots follow, so no name the OS reports can spell another platform.
    QString version = productVersion;
    version.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    // A version without digits or dots, such as "unknown", leaves the bare prefix with no trailing
    // space.
    return version.isEmpty() ? prefix : prefix + u' ' + version;
}

DeviceInfo Runtime::detectDevice() {
    DeviceInfo info;
    info.platformText =
        platformTextFor(QSysInfo::productType(), QSysInfo::kernelType(), QSysInfo::productVersion());
    if (guiApp()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // size() is in device-independent pixels, so the ratio turns it into physical ones:
            // 1280x800 at ratio 2 gives 2560x1600.
            const QSize pixels = screen->size() * screen->devicePixelRatio();
            info.screenWidth = pixels.width();
            info.screenHeight = pixels.height();
            info.dpi = screen->physicalDotsPerInch();
        }
    }
    return info;
}

QStringList Runtime::invocationArguments() const {
    return m_arguments;
}

void Runtime::invoke(const QStringList& arguments) {
    // Stored before the dispatch, so a listener that calls invocationArguments() already sees the
    // new list.
    m_arguments = arguments;
    InvokeEvent event(arguments);
    dispatchEvent(event);
}

// The property signal is sent only on a real change, but the event goes out on every call, even
// when already active.
void Runtime::activate() {
    if (!m_active) {
        m_active = true;
        emit activeChanged();
    }
    Event event(RuntimeEventTypes::ACTIVATE);
    dispatchEvent(event);
}

void Runtime::deactivate() {
    if (m_active) {
        m_active = false;
        emit activeChanged();
    }
    Event event(RuntimeEventTypes::DEACTIVATE);
    dispatchEvent(event);
}

void Runtime::followApplicationState() {
    QGuiApplication* app = guiApp();
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        guarded("Runtime application state", [&] {
            // Inactive, hidden and suspended all count as not active. Going from inactive to
            // hidden therefore dispatches no second "deactivate", because m_active is already
            // false.
            const bool nowActive = state == Qt::ApplicationActive;
            if (nowActive && !m_active)
                activate();
            else if (!nowActive && m_active)
                deactivate();
        });
    });
}

bool Runtime::setOrientation(const QString& orientation) {
    if (orientation == m_orientation)
        return false;
    // Copied now because both events need the old value and the write below replaces it.
    const QString before = m_orientation;
    StageOrientationEvent changing(StageOrientationEvent::ORIENTATION_CHANGING, before, orientation);
    // A false result means a listener prevented the change; the property is still untouched, so
    // nothing has to be undone.
    if (!dispatchEvent(changing))
        return false;
    writeProperty(this, m_orientation, orientation, "orientation", &Runtime::orientationChanged);
    StageOrientationEvent change(StageOrientationEvent::ORIENTATION_CHANGE, before, orientation);
    dispatchEvent(change);
    return true;
}

void Runtime::setAspectRatio(const QString& aspectRatio) {
    writeProperty(this, m_aspectRatio, aspectRatio, "aspectRatio", &Runtime::aspectRatioChanged);
}

void Runtime::followScreenOrientation() {
    if (m_followingScreen || !guiApp())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Set only once a screen is found, so a call made too early can be repeated, while a repeated
    // call after success adds no second connection.
    m_followingScreen = true;
    connect(screen, &QScreen::orientationChanged, this, [this](Qt::ScreenOrientation o) {
        guarded("Runtime screen orientation", [&] { setOrientation(orientationText(o)); });
    });
}

// Works as an allow list. "/" parses as a valid URL but has no scheme, so it reaches the final
// return; a bare "mailto:" fails for its empty path, and a web address needs a host.
bool Runtime::isOpenableUrl(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme(); // QUrl keeps schemes in lower case
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return false;
}

bool Runtime::openUrl(const QString& address) {
    if (!isOpenableUrl(address)) {
        qCDebug(lcRuntime).noquote() << "openUrl: refused"
                                     << (address.isEmpty() ? QStringLiteral("(empty)") : address);
        return false;
    }
    // Parsed exactly as in isOpenableUrl(), so the URL opened is the one that was checked.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    qCDebug(lcRuntime).noquote() << "openUrl:" << url.toString();
    // An injected opener reports nothing back, so handing over the URL counts as opened.
    if (m_opener) {
        m_opener(url);
        return true;
    }
    if (!QDesktopServices::openUrl(url)) {
        qCDebug(lcRuntime).noquote() << "openUrl: the system could not open" << url.toString();
        return false;
    }
    return true;
}

void Runtime::setUrlOpener(std::function<void(const QUrl&)> opener) {
    m_opener = std::move(opener);
}

void Runtime::setMicrophoneMuted(bool muted) {
    writeProperty(this, m_microphoneMuted, muted, "microphoneMuted", &Runtime::microphoneMutedChanged);
}

void Runtime::openPrivacySettings() {
    qCDebug(lcRuntime) << "openPrivacySettings";
    Event event(RuntimeEventTypes::PRIVACY_SETTINGS_OPENED);
    dispatchEvent(event);
}

} // namespace platform
