#include "standin/media/testing/MediaStandin.h"
#include "standin/web/testing/WebStandin.h"
#include "support/Peers.h"
#include "support/Wait.h"

#include "platform/rtmp/server/ServerClient.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using platform::amf::Value;
using standin::media::testing::MediaStandin;
using standin::web::testing::WebStandin;
using testsupport::waitFor;

namespace {

const QString kRoom = QStringLiteral("lounge");
const QString kScreenName = QStringLiteral("Ann Lee");
// Spells the two constants above in URL form, with %20 for the space in "Ann Lee". member()
// matches on those constants, so all three have to change together.
const QString kLink = QStringLiteral("brevant:?room=lounge&screenName=Ann%20Lee");

// The test's own connection to the X display the app runs on: finds the app's window by its
// process id and closes it as a window manager does for the user (WM_DELETE_WINDOW).
class XDisplay {
public:
    // Null arguments mean the display named by DISPLAY and its default screen. xcb_connect returns
    // an object even when it fails, so failure is asked for separately, and the failed object
    // still has to be released.
    XDisplay() {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    ~XDisplay() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    // A copy would disconnect the same connection a second time.
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // To be checked before the other methods, which use the connection without testing it.
    bool isOpen() const { return m_connection != nullptr; }

    // The shown top-level window of process `pid` that takes WM_DELETE_WINDOW.
    std::optional<xcb_window_t> windowOf(qint64 pid) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr);
        if (!tree)
            return std::nullopt;
        std::optional<xcb_window_t> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // A process can own several windows, so the process id alone does not settle it. A window
        // without _NET_WM_PID yields an empty optional, which equals no pid, and the && then
        // spares the two further round trips to the server.
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            if (cardinal(children[i], atom("_NET_WM_PID")) == std::optional<quint32>(quint32(pid)) &&
                isViewable(children[i]) && takesDelete(children[i]))
                found = children[i];
        // xcb hands out replies that the caller must free. The children array lies inside this
        // one, so it is released after the loop.
        std::free(tree);
        return found;
    }

    void sendDelete(xcb_window_t window) {
        xcb_client_message_event_t event;
        // xcb_send_event sends a full 32-byte event, so the fields not set below must not carry
        // stack contents.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the X server delivers the event to the client that created the
        // window, here the app.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        // The request has no reply to wait for, so without the flush it could stay in xcb's output
        // buffer and the app would not see it.
        xcb_flush(m_connection);
    }

private:
    // The 0 lets the server create a name it does not know yet. A failed request gives
    // XCB_ATOM_NONE, and free accepts the null reply.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    // Asks for one 32-bit unit. A property that is missing or of another type comes back with
    // length 0, not 4, and so gives an empty optional.
    std::optional<quint32> cardinal(xcb_window_t window, xcb_atom_t property) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        std::optional<quint32> value;
        if (reply && xcb_get_property_value_length(reply) == 4)
            value = *static_cast<const quint32*>(xcb_get_property_value(reply));
        std::free(reply);
        return value;
    }
    bool isViewable(xcb_window_t window) {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }
    bool takesDelete(xcb_window_t window) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 0, 32), nullptr);
        bool takes = false;
        if (reply) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            const xcb_atom_t wanted = atom("WM_DELETE_WINDOW");
            // The length is in bytes and an atom takes four: 12 bytes are 3 atoms. Without the
            // property the length is 0 and the answer stays false.
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                takes = takes || atoms[i] == wanted;
        }
        std::free(reply);
        return takes;
    }

    xcb_connection_t* m_connection = nullptr;
};

enum class Quit { CloseWindow, Terminate, Interrupt };

// One way to quit; the name becomes the last part of the test's name, so it must keep to letters,
// digits and underscores.
struct QuitCase {
    const char* name;
    Quit how;
};

// The app's executable started with a deep link, pointed at the stand-ins of this test by its
// environment, with folders of its own for what it stores.
class AppProcessTest : public ::testing::TestWithParam<QuitCase> {
protected:
    AppProcessTest()
        : media(MediaStandin::Options{.rooms = roomsWithLounge(), .pointClients = false}),
          web(WebStandin::Options{.pointRoomBundle = false, .mapWebHost = false}) {}

    ~AppProcessTest() override {
        if (app.state() != QProcess::NotRunning) {
            app.kill();
            app.waitForFinished(5000);
        }
    }

    // Static because the constructor's initializer list calls it before the members exist.
    static standin::media::RoomConfig roomsWithLounge() {
        standin::media::RoomConfig rooms = standin::media::RoomConfig::standard();
        rooms.rooms = QStringList{QStringLiteral("lobby"), kRoom};
        return rooms;
    }

    void start(const QStringList& arguments) {
        // Starting from the system environment passes DISPLAY on, so the app opens its window on
        // the display XDisplay connects to. The platform is set to xcb because another Qt platform
        // would give no X window to find.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HALVEX_WEB_HOST"), web.base());
        env.insert(QStringLiteral("HALVEX_MEDIA_HOST"),
                   QStringLiteral("rtmp://127.0.0.1:%1").arg(media.port()));
        // Process id and run counter keep instances apart, within this test process and between
        // processes running at once: the third start in process 4242 is named halvex-test-4242-3.
        env.insert(QStringLiteral("HALVEX_INSTANCE_NAME"),
                   QStringLiteral("halvex-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_runs));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            env.insert(QString::fromLatin1(name), home.path());
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(HALVEX_APP_PATH), arguments);
    }

    // Reading drains the buffer, so a second call returns just what has come since the first.
    QString output() { return QString::fromUtf8(app.readAll()); }

    // Asks the app to quit as the case says: the window closed, kill, or Ctrl+C.
    void quit(XDisplay& display) {
        // A failed ASSERT ends this method and not the test that called it, which is why the
        // callers look at HasFatalFailure() afterwards.
        switch (GetParam().how) {
        case Quit::CloseWindow: {
            std::optional<xcb_window_t> window;
            ASSERT_TRUE(waitFor([&] { return (window = display.windowOf(app.processId())).has_value(); }))
                << "no window of the app";
            display.sendDelete(*window);
            break;
        }
        case Quit::Terminate:
            ::kill(pid_t(app.processId()), SIGTERM);
            break;
        case Quit::Interrupt:
            ::kill(pid_t(app.processId()), SIGINT);
            break;
        }
    }

    void expectCleanExit(int limitMs) {
        ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, limitMs))
            << output().toStdString();
        // A process ended by a signal's default action is reported as CrashExit, so the signal
        // cases pass when the app catches the signal and returns by itself.
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output().toStdString();
        EXPECT_EQ(app.exitCode(), 0) << output().toStdString();
    }

    // Looks the member up on each call, because it comes and goes with the connection. Null stands
    // both for no such room and for no member of that name.
    standin::media::Member* member() {
        standin::media::Room* room = media.room(kRoom);
        if (!room)
            return nullptr;
        for (standin::media::Member* m : room->members())
            if (m->who.screenName == kScreenName)
                return m;
        return nullptr;
    }

    // The calls of one connection from `from` on.
    QStringList callsOf(const QString& clientId, qsizetype from) const {
        QStringList names;
        for (qsizetype i = from; i < media.calls().size(); ++i)
            if (media.calls()[i].clientId == clientId)
                names << media.calls()[i].name;
        return names;
    }

    MediaStandin media;
    WebStandin web;
    QTemporaryDir home;
    QProcess app;
    static inline int s_runs = 0;
};

TEST_P(AppProcessTest, QuittingWhileInTheRoomLeavesItBeforeTheAppEnds) {
    XDisplay display;
    HALVEX_REQUIRE_PEER(display.isOpen(), "an X display (run it under xvfb-run)");
    ASSERT_TRUE(home.isValid());
    start({kLink});
    ASSERT_TRUE(app.waitForStarted(10'000)) << app.errorString().toStdString();

    // The link enters the room as "Ann Lee"; the member takes a place in the speakers queue, so
    // that leaving has a queue to leave.
    ASSERT_TRUE(waitFor([&] { return member() && member()->replicating; }, 30'000)) << output().toStdString();
    standin::media::Member* ann = member();
    standin::media::Room* room = media.room(kRoom);
    // The ids are copied now because the member and its connection are gone by the time they are
    // compared.
    const QString clientId = ann->client->id();
    QPointer<platform::rtmp::ServerClient> connection = ann->client;
    const int annId = ann->id;
    room->call(*ann->client, QStringLiteral("AddSpeakerToQueue"),
               {Value(annId), Value(room->defaultQueueId()), Value(-1), Value::null()});
    room->flush();
    // In the server's queue; a moment for the app to hear of it.
    ASSERT_TRUE(waitFor([&] {
        return !room->tables()
                    .find(standin::media::table::Speaker, QStringLiteral("RoomMemberID"), annId)
                    .isEmpty();
    }));
    testsupport::runFor(500);

    // Whether the eject had come when the server saw the connection go.
    std::optional<bool> ejectedBeforeDisconnect;
    const qsizetype before = media.calls().size();
    // The log is read at the very moment the server's connection object is destroyed; read later,
    // it could not show whether the eject came before the close.
    QObject::connect(connection, &QObject::destroyed, [&] {
        ejectedBeforeDisconnect = callsOf(clientId, before).contains(QStringLiteral("EjectRoomMember"));
    });
    quit(display);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(waitFor([&] { return app.state() == QProcess::NotRunning; }, 15'000))
        << output().toStdString();
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << output().toStdString();
    EXPECT_EQ(app.exitCode(), 0) << output().toStdString();

    // The back sequence: the queues are left, then the member is ejected, then the connection closes.
    const QStringList calls = callsOf(clientId, before);
    QStringList leaving;
    for (const QString& name : calls)
        if (name == QLatin1String("RemoveRoomMemberFromQueue") || name == QLatin1String("EjectRoomMember"))
            leaving << name;
    // These four checks together fix the shape: one or more removals, then a single eject. Remove,
    // Remove, Eject passes; Eject, Remove fails on the first name and Remove, Eject, Eject on the
    // count.
    ASSERT_GE(leaving.size(), 2) << calls.join(", ").toStdString();
    EXPECT_EQ(leaving.first(), "RemoveRoomMemberFromQueue") << calls.join(", ").toStdString();
    EXPECT_EQ(leaving.last(), "EjectRoomMember") << calls.join(", ").toStdString();
    EXPECT_EQ(leaving.count(QStringLiteral("EjectRoomMember")), 1) << calls.join(", ").toStdString();
    // The process may have ended before the server notices the closed connection, so the value is
    // waited for before it is dereferenced.
    ASSERT_TRUE(waitFor([&] { return ejectedBeforeDisconnect.has_value(); })) << "the connection stays";
    EXPECT_TRUE(*ejectedBeforeDisconnect);
    // No ghost: neither the member nor its place in the queue stays.
    EXPECT_EQ(member(), nullptr);
    EXPECT_TRUE(
        room->tables().find(standin::media::table::Speaker, QStringLiteral("RoomMemberID"), annId).isEmpty());
}

// Without a room nothing waits: the app ends at once, and normally.
TEST_P(AppProcessTest, QuittingOnTheSiteListEndsTheAppAtOnce) {
    XDisplay display;
    HALVEX_REQUIRE_PEER(display.isOpen(), "an X display (run it under xvfb-run)");
    ASSERT_TRUE(home.isValid());
    start({});
    ASSERT_TRUE(app.waitForStarted(10'000)) << app.errorString().toStdString();
    // The window is awaited in the signal cases too, as the sign that the app has come up before
    // it is told to quit.
    ASSERT_TRUE(waitFor([&] { return display.windowOf(app.processId()).has_value(); }, 30'000))
        << output().toStdString();
    quit(display);
    if (HasFatalFailure())
        return;
    expectCleanExit(2'000);
    EXPECT_TRUE(media.connects().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Quit, AppProcessTest,
                         ::testing::Values(QuitCase{"WindowClosed", Quit::CloseWindow},
                                           QuitCase{"Sigterm", Quit::Terminate},
                                           QuitCase{"Sigint", Quit::Interrupt}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                             // Gives names such as
                             // Quit/AppProcessTest.QuittingOnTheSiteListEndsTheAppAtOnce/Sigterm,
                             // which a filter can pick out.
                             return std::string(info.param.name);
                         });

} // namespace
