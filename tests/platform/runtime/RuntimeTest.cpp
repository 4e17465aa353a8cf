/*
 * Checks device detection, the opening of addresses, and the events a Runtime sends for
 * invocation, activation and orientation. The tests hook a listener, a URL opener or a signal spy
 * onto a local Runtime, call it, and compare what the hook saw with the state the object then
 * reports. Device detection and platform texts are also tested through static functions, which
 * need no instance.
 */
#include "platform/runtime/Runtime.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A loose match on purpose: it finds the letters anywhere and in either case, so "mandriva" counts
// as mobile through its AND and "aiostreams" through its IOS. A platform text that let such a name
// through would be caught.
bool looksMobile(const QString& text) {
    const QString upper = text.toUpper();
    return upper.contains("AND") || upper.contains("IOS");
}

TEST(RuntimeDevice, ThisMachineIsNeitherAndroidNorIOS) {
    const DeviceInfo info = Runtime::detectDevice();
    EXPECT_FALSE(looksMobile(info.platformText)) << info.platformText.toStdString();
#ifdef Q_OS_LINUX
    EXPECT_TRUE(info.platformText.startsWith("LNX")) << info.platformText.toStdString();
#endif
    // The test runs with a QGuiApplication on the offscreen platform, which has a screen.
    EXPECT_GT(info.screenWidth, 0);
    EXPECT_GT(info.screenHeight, 0);
    EXPECT_GT(info.dpi, 0);
}

TEST(RuntimeDevice, PlatformTextNamesOnlyThePlatform) {
    struct Case {
        const char *productType, *kernelType, *version, *expected;
    };
    // The product type has to be looked at before the kernel, since android shares linux with
    // debian, and ios shares darwin with macos. A product that is not recognised falls back on its
    // kernel: debian on linux gives LNX. The version loses its suffix, so "14.0-RELEASE" becomes
    // 14.0, and an empty version leaves no trailing space.
    const Case cases[] = {
        {"android", "linux", "14", "AND 14"},
        {"ios", "darwin", "17.2", "IOS 17.2"},
        {"macos", "darwin", "14.1", "MAC 14.1"},
        {"windows", "winnt", "11", "WIN 11"},
        {"debian", "linux", "12", "LNX 12"},
        // Distribution names and versions that spell a mobile platform never reach the text.
        {"mandriva", "linux", "2011", "LNX 2011"},
        {"aiostreams", "linux", "1.0-android", "LNX 1.0"},
        {"unknown", "linux", "", "LNX"},
        {"freebsd", "freebsd", "14.0-RELEASE", "UNX 14.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Runtime::platformTextFor(c.productType, c.kernelType, c.version), c.expected)
            << c.productType;
}

TEST(RuntimeDevice, InjectedDeviceReplacesDetection) {
    Runtime rt;
    // Read before the first setDevice(), so the last check can tell that clearDevice() brings back
    // the detected device and not merely some other one.
    const QString detected = rt.device().platformText;
    for (const DeviceInfo& d :
         {devices::iosPhone(), devices::iosTablet(), devices::androidPhone(), devices::androidTablet()}) {
        rt.setDevice(d);
        EXPECT_EQ(rt.device(), d);
        EXPECT_TRUE(looksMobile(rt.device().platformText));
    }
    EXPECT_TRUE(devices::iosPhone().platformText.toUpper().contains("IOS"));
    EXPECT_TRUE(devices::androidTablet().platformText.toUpper().contains("AND"));
    rt.clearDevice();
    EXPECT_EQ(rt.device().platformText, detected);
}

// Collects the runtime's debug lines, to see that a refusal is traced.
QStringList* g_lines = nullptr;
// Qt takes a plain function pointer as message handler, which cannot capture, so the target list
// is reached through the global. Wrapping the category in a QByteArray compares its text, not its
// pointer, and turns a null category into an empty one. Messages of other categories are dropped
// while this is installed.
void collect(QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
    if (g_lines && QByteArray(ctx.category) == "halvex.platform.runtime")
        g_lines->append(msg);
}

TEST(RuntimeOpenUrl, OpensOnlyWebAndMailAddresses) {
    Runtime rt;
    QList<QUrl> opened;
    // The opener only records the address, so the test can count openings without starting a
    // browser.
    rt.setUrlOpener([&](const QUrl& u) { opened << u; });
    QStringList lines;
    g_lines = &lines;
    auto previous = qInstallMessageHandler(collect);

    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:18080/intro.html", true},
        {"https://example.org/a?b=c", true},
        {"HTTPS://example.org/", true},
        {"mailto:someone@example.org", true},
        {"/", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:x", false},
        {"ftp://x", false},
        {"http://", false},
        {"mailto:", false},
        {"example.org", false},
    };
    for (const auto& c : cases) {
        // Openings are counted as a difference per case because the list is never cleared: the
        // check after the loop still needs its first entry.
        const qsizetype before = opened.size();
        lines.clear();
        EXPECT_EQ(rt.openUrl(c.address), c.opens) << c.address;
        EXPECT_EQ(opened.size() - before, c.opens ? 1 : 0) << c.address;
        if (!c.opens) {
            ASSERT_EQ(lines.size(), 1) << c.address;
            EXPECT_TRUE(lines[0].contains("refused")) << lines[0].toStdString();
        }
    }
    // The handler is put back and the global reset before lines goes out of scope, or a later
    // message would be appended to a destroyed list.
    qInstallMessageHandler(previous);
    g_lines = nullptr;
    ASSERT_FALSE(opened.isEmpty());
    EXPECT_EQ(opened[0], QUrl("http://127.0.0.1:18080/intro.html"));
}

TEST(RuntimeEvents, InvocationStoresAndDispatchesTheArguments) {
    Runtime rt;
    QStringList received;
    int count = 0;
    rt.addEventListener(InvokeEvent::INVOKE, {&rt, "t"}, [&](Event& e) {
        received = static_cast<InvokeEvent&>(e).arguments;
        ++count;
    });
    rt.invoke({"brevant:?room=lounge&screenName=Ann"});
    EXPECT_EQ(count, 1);
    EXPECT_EQ(received, QStringList{"brevant:?room=lounge&screenName=Ann"});
    EXPECT_EQ(rt.invocationArguments(), received);
    // An invocation without arguments is still dispatched, and it replaces the stored arguments
    // instead of adding to them.
    rt.invoke({});
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(rt.invocationArguments().isEmpty());
}

TEST(RuntimeEvents, ActivationAndPrivacyPanel) {
    Runtime rt;
    QStringList seen;
    for (const QString& type : {RuntimeEventTypes::ACTIVATE, RuntimeEventTypes::DEACTIVATE,
                                RuntimeEventTypes::PRIVACY_SETTINGS_OPENED})
        rt.addEventListener(type, {&rt, type.toUtf8()}, [&](Event& e) { seen << e.type; });
    QSignalSpy active(&rt, &Runtime::activeChanged);
    rt.deactivate();
    EXPECT_FALSE(rt.isActive());
    rt.activate();
    rt.activate(); // each activation is reported, as screens re-apply their orientation every time
    rt.openPrivacySettings();
    EXPECT_EQ(seen, QStringList({"deactivate", "activate", "activate", "privacySettingsOpened"}));
    // The signal follows the state, not the calls: deactivate() and the first activate() change
    // it, the repeated activate() does not, so three calls give 2.
    EXPECT_EQ(active.count(), 2);
}

TEST(RuntimeEvents, OrientationChangeIsAnnouncedAndCanBePrevented) {
    Runtime rt;
    QStringList seen;
    bool prevent = false;
    // Serves both orientation events, as both carry a StageOrientationEvent. The prefix with the
    // event type lets the checks see their order, and prevent is read at dispatch time, so the
    // test can switch it on later.
    auto record = [&](Event& e) {
        auto& o = static_cast<StageOrientationEvent&>(e);
        seen << e.type + ":" + o.beforeOrientation + ">" + o.afterOrientation;
        if (prevent)
            e.preventDefault();
    };
    rt.addEventListener(StageOrientationEvent::ORIENTATION_CHANGING, {&rt, "changing"}, record);
    rt.addEventListener(StageOrientationEvent::ORIENTATION_CHANGE, {&rt, "change"}, record);
    QSignalSpy notify(&rt, &Runtime::orientationChanged);

    EXPECT_TRUE(rt.setOrientation(StageOrientation::ROTATED_LEFT));
    EXPECT_EQ(seen, QStringList({"orientationChanging:default>rotatedLeft",
                                 "orientationChange:default>rotatedLeft"}));
    EXPECT_EQ(rt.orientation(), StageOrientation::ROTATED_LEFT);
    EXPECT_EQ(notify.count(), 1);

    seen.clear();
    // Asking for the orientation already set returns false and sends no event at all.
    EXPECT_FALSE(rt.setOrientation(StageOrientation::ROTATED_LEFT));
    EXPECT_TRUE(seen.isEmpty());

    prevent = true;
    EXPECT_FALSE(rt.setOrientation(StageOrientation::UPSIDE_DOWN));
    // Preventing the first event stops the second: the orientation stays rotatedLeft and the
    // notify count stays at 1.
    EXPECT_EQ(seen, QStringList({"orientationChanging:rotatedLeft>upsideDown"}));
    EXPECT_EQ(rt.orientation(), StageOrientation::ROTATED_LEFT);
    EXPECT_EQ(notify.count(), 1);

    // Upside down is a half turn and keeps the portrait shape; a quarter turn does not.
    EXPECT_TRUE(StageOrientation::isPortrait(StageOrientation::UPSIDE_DOWN));
    EXPECT_FALSE(StageOrientation::isPortrait(StageOrientation::ROTATED_RIGHT));
}

} // namespace
