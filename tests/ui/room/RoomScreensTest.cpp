/*
 * Loads the tablet and phone room screens in a real window, works them by mouse, property and
 * event, and checks visibility, geometry and drawn pixels. Rows fed to the test room reach the
 * screen through the controller, which load hands to QML as a context property. Since layout and
 * painting happen in the event loop, the tests run it for a moment after a change before they
 * measure. Pictures are saved for viewing and not compared with a reference. Every test ends by
 * requiring that QML gave no warnings.
 */
#include "RoomViewFixture.h"

#include "app/OrientationChangedEvent.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/runtime/DeviceInfo.h"
#include "platform/runtime/Runtime.h"
#include "services/RoomServices.h"
#include "support/Output.h"
#include "support/QmlEngine.h"
#include "support/QuickItems.h"
#include "support/Wait.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

using namespace roomviewtest;
using roomtest::addRow;

using testsupport::findNamed;

namespace {

// A room screen in a window of the given size, on the test room, grabbed to a PNG.
class RoomScreensTest : public RoomViewTest {
protected:
    // The screens show the app's own texts.
    RoomScreensTest() { platform::ResourceManager::resetInstance(); }

    // Builds a small QML document around the named screen type and shows it at the given size. It
    // returns nothing because the ASSERT macros are allowed only in void functions. Rows fed
    // before the call are there when the screen is created, later ones arrive as changes.
    void load(const char* screen, int width, int height) {
        engine = std::make_unique<QQmlApplicationEngine>();
        testsupport::useAppModules(*engine, warnings);
        // Must be set before loadData, because the document binds controller to this name while it
        // is being created.
        engine->rootContext()->setContextProperty(QStringLiteral("testController"), &controller);
        const QString source = QStringLiteral("import QtQuick\nimport QtQuick.Window\nimport Halvex.Room\n"
                                              "Window {\n width: %1\n height: %2\n visible: true\n"
                                              " %3 { anchors.fill: parent; controller: testController;"
                                              " nextSpeakers: [\"Cid\"] }\n}\n")
                                   .arg(width)
                                   .arg(height)
                                   .arg(QString::fromLatin1(screen));
        engine->loadData(source.toUtf8(), QUrl(QStringLiteral("qrc:/roomtest/Test.qml")));
        ASSERT_FALSE(engine->rootObjects().isEmpty()) << warnings.join('\n').toStdString();
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        // Waits until the window is really on show; grabbing and mouse clicks depend on that.
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    }
    void grab(const QString& file) {
        // Leaves time for pending layout and painting, so the picture shows the state the test has
        // just set.
        testsupport::runFor(50);
        const QImage image = window->grabWindow();
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(testsupport::outputPath("ui", file)));
    }
    // Searches the whole window by name and gives null if nothing matches, so tests check the
    // result before relying on it.
    QQuickItem* item(const char* name) const {
        return findNamed(window->contentItem(), QString::fromLatin1(name));
    }
    // The document built in load puts exactly one item into the window, so the first child is the
    // screen itself.
    QQuickItem* screen() const { return window->contentItem()->childItems().constFirst(); }
    void click(QQuickItem* target) {
        ASSERT_NE(target, nullptr);
        // Mouse events need window coordinates, so the centre of the item is mapped to the scene
        // first. An item of 100 by 40 is hit at its own point (50, 20), wherever it lies.
        QTest::mouseClick(window, Qt::LeftButton, {},
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        testsupport::runFor(20);
    }
    // The rows a list shows, top to bottom.
    static QList<QQuickItem*> rowsOf(QQuickItem* list) {
        // A list view keeps its rows as children of its content item, in no promised order and
        // partly hidden. Hidden ones are dropped and the rest sorted by y, so index 1 is the
        // second row on screen.
        auto* content = list->property("contentItem").value<QQuickItem*>();
        QList<QQuickItem*> rows;
        for (QQuickItem* i : content->childItems())
            if (i->isVisible())
                rows << i;
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }
    // The event goes through the controller, where the screen listens, and the loop then runs so
    // that bindings on the cover can settle. PORTRAIT is sent for both event types; the tests here
    // depend on the type only.
    void send(const QString& type) {
        app::OrientationChangedEvent e(type, app::OrientationChangedEvent::PORTRAIT);
        controller.dispatchEvent(e);
        testsupport::runFor(20);
    }
    // Call it before load, so that the screen is created on the chosen device. The destructor
    // undoes it.
    void runOn(const platform::DeviceInfo& device) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
    }
    ~RoomScreensTest() override {
        // The engine goes first, while the controller and the warnings list that its objects use
        // still exist. Only then is the process-wide device cleared, so that the next test starts
        // without it.
        engine.reset();
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }

    QStringList warnings; // outlives the engine, which writes its warnings here
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Owned by the engine as its root object, so it is not deleted here and is invalid once the
    // engine is reset.
    QQuickWindow* window = nullptr;
};

} // namespace

TEST_F(RoomScreensTest, TabletRoomShowsStageChatAndButtons) {
    enter();
    entry.feed(
        addRow(QStringLiteral("TextMessage"),
               Value::object({{"ID", 3}, {"Name", "<Eve>"}, {"Message", "a & b"}, {"ChatChannelID", 1}})));
    load("LargeRoomView", 1024, 768);
    ASSERT_NE(item("speakerPanel"), nullptr);
    ASSERT_NE(item("chatOutput"), nullptr);
    // The count includes the message fed above, which was in the room before the screen was
    // loaded.
    EXPECT_EQ(item("chatOutput")->property("count").toInt(), 3);
    EXPECT_EQ(item("askToSpeakBtn")->property("text").toString(), "Ask to Speak");
    grab(QStringLiteral("room-tablet.png"));
    // The back button: the screen disables itself and, at the next update, closes the session.
    QQuickItem* back = item("backButton");
    // Sent directly instead of through click, which would run the event loop for another 20 ms.
    // The disabled state has to be visible right after the press, before the wait for the closing
    // session.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    EXPECT_FALSE(window->contentItem()->childItems().constFirst()->isEnabled());
    EXPECT_TRUE(testsupport::waitFor([&] { return controller.log.contains("closeSession"); }));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The site's style sheet colours labels for the hero's dark background (white by default); the
// room's lists lie on white panels and must stay readable under it.
TEST_F(RoomScreensTest, RoomListsStayReadableUnderTheSitesLabelColour) {
    enter();
    entry.feed(addRow(
        QStringLiteral("TextMessage"),
        Value::object({{"ID", 3}, {"Name", "Eve"}, {"Message", "Hello there"}, {"ChatChannelID", 1}})));
    load("LargeRoomView", 1024, 768);
    // Fetches the theme instance of this engine after loading, so the colours change under a
    // screen that is already showing.
    QObject* theme = engine->singletonInstance<QObject*>(qmlTypeId("Halvex.Theme", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    // White on a white panel is the worst case: a list that took its text colour from either
    // property would lose its text entirely.
    for (const char* property : {"bodyTextColor", "heroTextColor"})
        theme->setProperty(property, QColor(Qt::white));
    testsupport::runFor(50);
    const QImage image = window->grabWindow();
    ASSERT_FALSE(image.isNull());
    // The grabbed image is in device pixels, items are measured in logical ones. On a display with
    // a ratio of 2, an item at x = 100 starts at image column 200.
    const qreal ratio = image.width() / qreal(window->width());
    // Dark pixels inside an item: the text drawn on its white panel.
    auto darkPixels = [&](const char* name) {
        // A missing item gives -1, which fails the comparisons below instead of crashing the test.
        QQuickItem* it = item(name);
        if (!it)
            return -1;
        const QRectF r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
        int dark = 0;
        // The image bounds stop the loops where an item reaches past the lower or right edge of
        // the window. A pixel counts as dark below half of the grey range, so the white panel at
        // 255 adds nothing.
        for (int y = int(r.top() * ratio); y < int(r.bottom() * ratio) && y < image.height(); ++y)
            for (int x = int(r.left() * ratio); x < int(r.right() * ratio) && x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // The limits are low on purpose: they prove that text is there, without depending on the font
    // or on how its edges are smoothed.
    EXPECT_GT(darkPixels("chatOutput"), 50);
    EXPECT_GT(darkPixels("nextSpeakerList"), 20);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(RoomScreensTest, PhoneRoomInPortraitAndLandscape) {
    enter();
    load("SmallRoomView", 360, 640);
    ASSERT_NE(item("chatContainer"), nullptr);
    EXPECT_TRUE(item("chatContainer")->isVisible());
    grab(QStringLiteral("room-phone-portrait.png"));
    // Tab 1 is the members tab; the property is set directly, so no tab button is needed.
    window->contentItem()->childItems().constFirst()->setProperty("tab", 1);
    testsupport::runFor(20);
    EXPECT_TRUE(item("participantsContainer")->isVisible());
    grab(QStringLiteral("room-phone-members.png"));
    // Swapping the sides of the window is what makes the screen landscape here; no orientation
    // event is sent.
    window->resize(640, 360);
    testsupport::runFor(50);
    EXPECT_FALSE(item("backButton")->isVisible());
    EXPECT_FALSE(item("chatContainer")->isVisible());
    // The video takes the full window height of 360, which leaves no room for a bar above or below
    // it.
    EXPECT_EQ(item("video")->height(), 360);
    grab(QStringLiteral("room-phone-landscape.png"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The loading cover while the device turns, then the iOS keyboard taking the speaker box out of the
// layout, then a participant's row selected for the member selection.
TEST_F(RoomScreensTest, PhoneRoomCoverKeyboardAndSelection) {
    runOn(platform::devices::iosPhone());
    // The selection service is initialized and attached to the session before the room is entered
    // and the screen loaded. The test keeps its own pointer to read and clear the selection later.
    auto selection = std::make_shared<services::RoomServices>();
    selection->Initialize(*entry.session);
    entry.session->setRoomServices(selection);
    enter();
    load("SmallRoomView", 360, 640);
    // The phone screen follows orientation events only from its first activation on. Without this
    // call the event below would leave it enabled and uncovered.
    ASSERT_TRUE(QMetaObject::invokeMethod(screen(), "activate", Q_ARG(QString, QStringLiteral("Ann"))));

    send(app::OrientationChangedEvent::ORIENTATION_CHANGING);
    EXPECT_FALSE(screen()->isEnabled());
    EXPECT_FALSE(item("chatContainer")->isVisible()) << "the cover stands in for the content";
    grab(QStringLiteral("room-phone-turning.png"));
    send(app::OrientationChangedEvent::ORIENTATION_CHANGED);
    EXPECT_TRUE(screen()->isEnabled());
    EXPECT_TRUE(item("chatContainer")->isVisible());

    // The keyboard state is set on the screen's logic object, since no real iOS keyboard opens in
    // a test.
    QObject* logic = screen()->property("logic").value<QObject*>();
    ASSERT_NE(logic, nullptr);
    // Measured with the cover gone and the keyboard closed. It serves as the baseline twice: the
    // chat must grow by more than 200 and afterwards return to exactly this height.
    const qreal chatHeight = item("chatContainer")->height();
    logic->setProperty("keyboardOpen", true);
    testsupport::runFor(20);
    EXPECT_FALSE(item("video")->isVisible());
    EXPECT_GT(item("chatContainer")->height(), chatHeight + 200) << "the chat takes the speaker box's place";
    grab(QStringLiteral("room-phone-ios-keyboard.png"));
    logic->setProperty("keyboardOpen", false);
    testsupport::runFor(20);
    EXPECT_TRUE(item("video")->isVisible());
    EXPECT_EQ(item("chatContainer")->height(), chatHeight);

    screen()->setProperty("tab", 1);
    testsupport::runFor(20);
    QQuickItem* participants = item("participants");
    ASSERT_NE(participants, nullptr);
    const QList<QQuickItem*> rows = rowsOf(participants);
    // The click below goes to the second row, so at least two must exist before it is indexed.
    ASSERT_GE(rows.size(), 2);
    click(rows[1]);
    ASSERT_NE(selection->SelectedRoomMember(), nullptr);
    // The row's text may go on after the name, so only the part up to the first space is compared.
    // This works because the names in this room are single words.
    EXPECT_EQ(selection->SelectedRoomMember()->Name(),
              rows[1]->childItems().constFirst()->property("text").toString().section(' ', 0, 0));
    EXPECT_EQ(participants->property("currentIndex").toInt(), 1);
    grab(QStringLiteral("room-phone-member-selected.png"));
    // Clears the selection in the service, not in the list, to show that the list follows it in
    // this direction too: the current index goes from 1 to -1.
    selection->ClearRoomMemberSelection();
    testsupport::runFor(20);
    EXPECT_EQ(participants->property("currentIndex").toInt(), -1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The tablet's keyboard flag puts the entry above the chat lines and back.
TEST_F(RoomScreensTest, TabletKeyboardFlagMovesTheChatBelowTheEntry) {
    enter();
    load("LargeRoomView", 1024, 768);
    QObject* logic = screen()->property("logic").value<QObject*>();
    ASSERT_NE(logic, nullptr);
    QQuickItem* output = item("chatOutput");
    QQuickItem* entryBox = item("chatSend");
    // Establishes the normal order first, chat lines above the entry; otherwise the reversed check
    // below could hold without any change.
    EXPECT_LT(output->y(), entryBox->y());
    // Despite its name this is a plain flag and not a signal handler, so setting it is enough to
    // switch the layout.
    logic->setProperty("onKeyboardActivate", true);
    testsupport::runFor(20);
    EXPECT_GT(output->y(), entryBox->y());
    grab(QStringLiteral("room-tablet-keyboard.png"));
    logic->setProperty("onKeyboardActivate", false);
    testsupport::runFor(20);
    EXPECT_LT(output->y(), entryBox->y());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// The phone's members tab in a full room: the administrators' and moderators' panels as tall as their
// rows, the participants' list taking the rest of the tab and scrolling to its last member.
TEST_F(RoomScreensTest, PhoneMembersTabGivesTheParticipantsTheRestOfTheHeight) {
    enter();
    // With the key frame's Dee and Ann, Bob and Cid: 2 administrators, 1 moderator, 30 participants.
    const auto member = [this](int id, const QString& name, const char* type, const char* groupID) {
        // A member takes two rows: the RoomMember itself and a Group_RoomMember that places it in
        // a group. Both reuse the same id, and the id also serves as RoomPosition, so higher ids
        // stand later in the room.
        entry.feed(
            addRow(QStringLiteral("RoomMember"),
                   Value::object(
                       {{"ID", id}, {"Name", name}, {"RoomPosition", id}, {"RoomID", 1}, {"Type", type}})));
        entry.feed(addRow(QStringLiteral("Group_RoomMember"),
                          Value::object({{"ID", id}, {"GroupID", groupID}, {"RoomMemberID", id}})));
    };
    member(100, QStringLiteral("Fay"), "Administrator", "1");
    member(101, QStringLiteral("Gus"), "Moderator", "2");
    // Adds Guest 01 to Guest 27 with ids 200 to 226. Together with Ann, Bob and Cid that makes the
    // 30 participants counted below, and Guest 27 has the highest position.
    for (int i = 0; i < 27; ++i)
        member(200 + i, QStringLiteral("Guest %1").arg(i + 1, 2, 10, QLatin1Char('0')), "Participant", "3");
    load("SmallRoomView", 360, 640);
    screen()->setProperty("tab", 1);
    testsupport::runFor(20);
    QQuickItem* tab = item("participantsContainer");
    ASSERT_TRUE(tab && tab->isVisible());
    grab(QStringLiteral("room-phone-members-full.png"));

    // Every row of the two small groups shows whole.
    for (auto [name, count] : {std::pair{"admins", 2}, std::pair{"moderators", 1}}) {
        SCOPED_TRACE(name);
        QQuickItem* list = item(name);
        ASSERT_NE(list, nullptr);
        const QList<QQuickItem*> rows = rowsOf(list);
        ASSERT_EQ(rows.size(), count);
        // The two checks hold the list height to the lower edge of its last row from both sides,
        // within half a pixel: nothing is cut off and no gap remains.
        EXPECT_LE(rows.last()->y() + rows.last()->height(), list->height() + 0.5);
        EXPECT_LE(list->height(), rows.last()->y() + rows.last()->height() + 0.5) << "no room left empty";
    }
    // The participants fill the tab down to its bottom, show many rows and scroll to the last one.
    QQuickItem* participants = item("participants");
    ASSERT_NE(participants, nullptr);
    // The list lies somewhere inside the tab, so its area is mapped to the tab's coordinates
    // before the lower edges are compared.
    const QRectF listArea =
        participants->mapRectToItem(tab, QRectF(0, 0, participants->width(), participants->height()));
    EXPECT_NEAR(listArea.bottom(), tab->height(), 1);
    const qreal rowHeight = rowsOf(participants).constFirst()->height();
    EXPECT_GE(participants->height(), 3 * rowHeight) << "more than a couple of rows in sight";
    // Read from the count property, because a list view creates items only for the rows near its
    // visible part, so counting items could give fewer than 30.
    ASSERT_EQ(participants->property("count").toInt(), 30);
    // Content taller than the list means that there is something to scroll; otherwise moving to
    // the end would prove nothing.
    EXPECT_GT(participants->property("contentHeight").toReal(), participants->height());
    ASSERT_TRUE(QMetaObject::invokeMethod(participants, "positionViewAtEnd"));
    testsupport::runFor(20);
    // Collected again after scrolling, since the view creates and drops row items as it moves and
    // earlier pointers may no longer be valid.
    const QList<QQuickItem*> shown = rowsOf(participants);
    // Row positions are relative to the content, not to the visible area. With contentY at 600 and
    // a height of 300, only rows lying fully between 600 and 900 count as in sight, give or take
    // half a pixel.
    const qreal top = participants->property("contentY").toReal();
    QStringList inSight;
    for (QQuickItem* row : shown)
        if (row->y() >= top - 0.5 && row->y() + row->height() <= top + participants->height() + 0.5)
            inSight << row->childItems().constFirst()->property("text").toString();
    EXPECT_TRUE(inSight.contains(QStringLiteral("Guest 27"))) << inSight.join(", ").toStdString();
    grab(QStringLiteral("room-phone-members-full-end.png"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}
