/*
 * Opens the shell's window for a simulated device, shows alerts and message pop-ups on it, and
 * checks their texts, sizes, position, drawn pixels and the answer a click or key gives. Each test
 * calls open(), which builds shell, engine, window and presenter in that order; waitOpened() then
 * yields the dialog's item, on which findItem(), grab() and click() work. Answers come back
 * through the handler given to Alert::show. The alert, device and controller state is shared by
 * the whole process, so TearDown() resets it before the next test.
 */
#include "app/MainController.h"
#include "app/StylesController.h"
#include "foundation/qml/QmlAlertPresenter.h"
#include "foundation/util/Alert.h"
#include "standin/media/testing/MediaStandin.h"
#include "ui/shell/Shell.h"

#include "support/Output.h"
#include "support/Wait.h"

#include "foundation/util/AlertDialog.h"
#include "foundation/util/PlatformUtils.h"
#include "foundation/utils/ViewUtils.h"
#include "platform/runtime/Runtime.h"

#include <QAccessible>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

using foundation::util::Alert;
using foundation::util::CloseEvent;

namespace {

// Searches depth first and stops at the first match, so a second item of the same name further on
// is not seen. A null root gives null.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

// An item without an accessible interface yields "(none)", so the comparison with its text fails
// with a readable message instead of dereferencing null.
QString accessibleName(QQuickItem* item) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString("(none)");
}

// Pixels of `item`'s area in the grabbed window that clearly differ from the area's commonest colour
// (the dialog or button background under it): zero when its text is not drawn, or drawn in the
// background's colour.
int inkPixels(const QImage& image, QQuickItem* item) {
    // The grabbed image is in device pixels and item geometry in logical units: at a ratio of 2,
    // an item starting at x = 10 is read from pixel 20.
    const qreal dpr = image.devicePixelRatio();
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // Clipping to the image keeps pixel() in range; an item wholly outside leaves an empty area,
    // no counts and so an ink of 0.
    const QRect area = QRect(QPoint(int(scene.left() * dpr), int(scene.top() * dpr)),
                             QSize(int(scene.width() * dpr), int(scene.height() * dpr)))
                           .intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    // Sum of the three channel differences. Against the limit of 96 below, a grey 32 steps from
    // the background in each channel gives exactly 96 and is not ink; 33 steps give 99 and are.
    // Faint antialiased edges and slight shading thus stay out of the count.
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    };
    int ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (distance(it.key(), background) > 96)
            ink += it.value();
    return ink;
}

// The shell's application window at a given size, with the alert presenter registered on it.
class AlertScreenTest : public ::testing::Test {
protected:
    // The device is chosen before the engine and shell exist, so the QML is loaded with it already
    // in place. The presenter comes last because it is built from the engine and the window.
    // Returns void, as gtest's ASSERT macros require of the function they are used in.
    void open(const platform::DeviceInfo& device, int width, int height) {
        platform::Runtime::instance().setDevice(device);
        foundation::util::PlatformUtils::resetForTests();
        Alert::resetForTests();
        engine = std::make_unique<QQmlApplicationEngine>();
        // A deep link makes the first screen the room's, entered at the media stand-in on loopback.
        shell = std::make_unique<ui::shell::Shell>(app::MainController::instance(), QString());
        ui::shell::Shell::setInstance(shell.get());
        shell->handleInvocation({QStringLiteral("brevant:?room=lounge&screenName=Ann")});
        engine->addImportPath(QStringLiteral("qrc:/qt/qml")); // our modules' QML files (Qt 6.4)
        engine->load(QUrl("qrc:/qt/qml/Halvex/Shell/Main.qml"));
        // A QML file that fails to load leaves no root object, so this is where a broken import or
        // type error shows up.
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        ASSERT_NE(window, nullptr);
        window->resize(width, height);
        window->show();
        // Grabbing pixels and sending clicks need a window that is really on screen, which show()
        // alone does not ensure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        presenter = std::make_unique<foundation::qml::QmlAlertPresenter>(engine.get(), window);
        Alert::setPresenter(presenter.get());
    }

    // Undoes open() from the outside in: Alert lets go of the presenter before it is destroyed,
    // the presenter goes before the engine it was built on, and the engine, with the window and
    // its QML, before the shell. It has to bear a second call on an emptied fixture, because one
    // test also calls it by hand.
    void TearDown() override {
        Alert::setPresenter(nullptr);
        Alert::resetForTests();
        presenter.reset();
        engine.reset();
        shell.reset();
        app::StylesController::resetForTests(); // a test that shows the site list made it
        app::MainController::release();
        platform::Runtime::instance().clearDevice();
        foundation::util::PlatformUtils::resetForTests();
    }

    // Waits for the pop-up's opening fade to end; returns its root item.
    QQuickItem* waitOpened() {
        QObject* popup = presenter->lastPopup();
        if (!popup)
            return nullptr;
        // The property is looked at first because opened() may already have been emitted; a spy
        // made afterwards would then wait its full 3 s for nothing. The signal is named as a
        // string since the pop-up is known here only as a QObject.
        if (!popup->property("opened").toBool()) {
            QSignalSpy opened(popup, SIGNAL(opened()));
            if (!opened.wait(3000))
                return nullptr;
        }
        // The content item's parent is the item of the pop-up as a whole, so widths and positions
        // measured on it include the padding around the content.
        return popup->property("contentItem").value<QQuickItem*>()->parentItem();
    }

    // Saves the window to the test output and probes the named texts of `box` on it: each one
    // shows (a few dozen pixels of glyphs stand out from what is under them).
    void grab(const QString& file, QQuickItem* box, const QStringList& texts) {
        testsupport::runFor(50); // one more frame after the fade
        // RGB32 has no meaningful alpha, so equal colours have equal pixel values when inkPixels()
        // counts them.
        const QImage image = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        ASSERT_TRUE(image.save(testsupport::outputPath("ui", file)));
        for (const QString& name : texts) {
            QQuickItem* item = findItem(box, name);
            ASSERT_NE(item, nullptr) << name.toStdString();
            EXPECT_GT(inkPixels(image, item), 30)
                << name.toStdString() << " is not visible in " << file.toStdString();
        }
    }

    void click(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        // Scene coordinates are the window's own, which is what mouseClick() takes.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }

    // The linked room enters here, so no failed connect raises alerts of its own over the tested ones.
    standin::media::testing::MediaStandin media;
    // Declared before the engine so that, should members be destroyed without TearDown(), the
    // shell still outlives the QML.
    std::unique_ptr<ui::shell::Shell> shell;
    std::unique_ptr<QQmlApplicationEngine> engine;
    // Owned by the engine as its root object, so it is valid only until the engine is reset.
    QQuickWindow* window = nullptr;
    std::unique_ptr<foundation::qml::QmlAlertPresenter> presenter;
};

// One device look: the window size to open and the widths expected of the dialog and of its title
// and message. The texts are 48 narrower than the box in the iOS rows (255 - 207) and 34 narrower
// in the others (340 - 306).
struct StyleCase {
    const char* name;
    platform::DeviceInfo device;
    int width, height;
    double boxWidth, textWidth;
};

// gtest finds this by argument-dependent lookup, so it must stay in the type's namespace; without
// it a failure would print the struct as raw bytes.
void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter through WithParamInterface because the fixture is already a Test, and
// TestWithParam would bring in a second one.
class AlertStyleTest : public AlertScreenTest, public ::testing::WithParamInterface<StyleCase> {};

const StyleCase STYLES[] = {
    {"ios_phone", platform::devices::iosPhone(), 360, 640, 255, 207},
    {"ios_tablet", platform::devices::iosTablet(), 1024, 768, 255, 207},
    {"android_phone", platform::devices::androidPhone(), 360, 640, 306, 272},
    {"android_tablet", platform::devices::androidTablet(), 1024, 768, 340, 306},
    {"desktop", platform::devices::linuxDesktop(), 1024, 768, 340, 306},
};

} // namespace

TEST_P(AlertStyleTest, TwoButtonAlertRendersAndReportsThePressedButton) {
    const StyleCase& c = GetParam();
    open(c.device, c.width, c.height);
    // A list rather than a single value, so that an alert answered twice fails the comparison
    // below.
    std::vector<quint32> details;
    Alert::show("Do you want to leave this room? Your place in the speakers queue will be lost.",
                "Leave Room", Alert::YES | Alert::NO, [&](CloseEvent& e) { details.push_back(e.detail); });
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);

    QQuickItem* title = findItem(box, "title");
    QQuickItem* message = findItem(box, "message");
    QQuickItem* ok = findItem(box, "okButton");
    QQuickItem* cancel = findItem(box, "cancelButton");
    ASSERT_TRUE(title && message && ok && cancel);
    EXPECT_EQ(title->property("text").toString(), "Leave Room");
    EXPECT_EQ(message->property("text").toString().left(13), "Do you want t");
    // The text property returns the same string in any format, so the format has to be checked by
    // itself.
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(ok->property("text").toString(), "Yes");
    EXPECT_EQ(cancel->property("text").toString(), "No");
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_DOUBLE_EQ(box->width(), c.boxWidth);
    EXPECT_DOUBLE_EQ(title->width(), c.textWidth);
    EXPECT_DOUBLE_EQ(message->width(), c.textWidth);
    // Centred on the window.
    const QPointF topLeft = box->mapToScene(QPointF(0, 0));
    // In a 360 wide window a 255 wide box should start at 52.5; the tolerance of 1 accepts a
    // position rounded to 52 or 53.
    EXPECT_NEAR(topLeft.x(), (c.width - box->width()) / 2, 1);
    // Vertically the dialog is centred in the content item, which may be lower than the window and
    // start below its top, so its height and offset are used instead of c.height.
    EXPECT_NEAR(topLeft.y(),
                (window->contentItem()->height() - box->height()) / 2 +
                    window->contentItem()->mapToScene(QPointF(0, 0)).y(),
                1);
    // A screen reader should hear just what is written on each control.
    for (QQuickItem* control : {ok, cancel, title, message})
        EXPECT_EQ(accessibleName(control), control->property("text").toString());

    grab(QString("alert_%1_%2x%3.png").arg(c.name).arg(c.width).arg(c.height), box,
         {"title", "message", "okButton", "cancelButton"});

    click(cancel);
    // The answer is expected as soon as the click returns; nothing here waits for the closing
    // fade.
    EXPECT_EQ(details, std::vector<quint32>{Alert::NO});
    EXPECT_FALSE(Alert::isShowing());
}

TEST_P(AlertStyleTest, OneButtonAlertTakesTheFullWidth) {
    const StyleCase& c = GetParam();
    open(c.device, c.width, c.height);
    quint32 detail = 0;
    Alert::show("Please enter a screen name before you join the room.", "Need Screen Name", Alert::OK,
                [&](CloseEvent& e) { detail = e.detail; });
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);
    QQuickItem* ok = findItem(box, "okButton");
    QQuickItem* cancel = findItem(box, "cancelButton");
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->property("text").toString(), "OK");
    EXPECT_FALSE(cancel->isVisible());
    // A look without this item passes; where it exists it must be hidden along with the second
    // button.
    if (QQuickItem* rule = findItem(box, "vStroke")) {
        EXPECT_FALSE(rule->isVisible());
    }
    // The branch hangs on the case's name, so a new iOS row in STYLES needs the "ios" prefix to
    // get the edge-to-edge check.
    if (QString(c.name).startsWith("ios")) {
        EXPECT_DOUBLE_EQ(ok->width(), box->width());
    } else {
        // The flat button spans the bar but for the bar's margin on either side.
        QQuickItem* bar = findItem(box, "buttonBar");
        ASSERT_NE(bar, nullptr);
        // Measured in the bar's coordinates so that both gaps can be compared: in a bar 340 wide,
        // a button from 8 to 332 leaves 8 on the left and 340 - 332 = 8 on the right.
        const QRectF okRect = ok->mapRectToItem(bar, QRectF(0, 0, ok->width(), ok->height()));
        EXPECT_GT(ok->width(), 0.8 * bar->width());
        EXPECT_NEAR(okRect.left(), bar->width() - okRect.right(), 0.5);
    }

    grab(QString("alert_%1_one_button_%2x%3.png").arg(c.name).arg(c.width).arg(c.height), box,
         {"title", "message", "okButton"});
    click(ok);
    EXPECT_EQ(detail, Alert::OK);
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Styles, AlertStyleTest, ::testing::ValuesIn(STYLES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertScreenTest, TextFromOutsideIsShownAsPlainText) {
    open(platform::devices::androidPhone(), 360, 640);
    // Without buttons or a handler given, the defaults of Alert::show apply; only the drawing of
    // the texts matters here.
    Alert::show("<b>bold</b> <img src='x'> & more", "<i>Room</i>");
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(findItem(box, "message")->property("text").toString(), "<b>bold</b> <img src='x'> & more");
    EXPECT_EQ(findItem(box, "title")->property("textFormat").toInt(), Qt::PlainText);
    grab("alert_markup_as_text.png", box, {"title", "message"});
}

TEST_F(AlertScreenTest, TheDialogIsCentredAgainAfterAResize) {
    open(platform::devices::iosPhone(), 360, 640);
    Alert::show("Rotate me", "Turned");
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);
    window->resize(640, 360);
    // Lets the resize event arrive and the dialog be laid out again before it is measured.
    testsupport::runFor(50);
    EXPECT_DOUBLE_EQ(box->width(), 255); // the width stays as it was made
    // (640 - 255) / 2 = 192.5, against 52.5 before the turn, so a dialog left where it was fails.
    EXPECT_NEAR(box->mapToScene(QPointF(0, 0)).x(), (640 - 255) / 2.0, 1);
    grab("alert_ios_rotated_640x360.png", box, {"title", "message"});
}

TEST_F(AlertScreenTest, MessagePopUpRendersCentredAndCloses) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{360, 640}}) {
        // Each pass builds its own window and tears it down at the end of the loop body, so the
        // second size starts without anything of the first.
        open(platform::devices::linuxDesktop(), w, h);
        foundation::utils::ViewUtils::displayMessage(
            "Room created", "Your room is ready. Share its address with your guests.");
        QQuickItem* box = waitOpened();
        ASSERT_NE(box, nullptr);
        // Taken at once: the linked room's own alerts (its failed connect) may open after it.
        QObject* popup = presenter->lastPopup();
        testsupport::runFor(20);
        EXPECT_EQ(findItem(box, "title")->property("text").toString(), "Room created");
        EXPECT_EQ(findItem(box, "okButton")->property("text").toString(), "OK");
        // Met only by the 1024 pass: a 360 wide window cannot hold a pop-up 400 wide, so there
        // just the centring is checked.
        if (w >= 416) {
            EXPECT_DOUBLE_EQ(box->width(), 400);
        }
        const QPointF topLeft = box->mapToScene(QPointF(0, 0));
        EXPECT_NEAR(topLeft.x(), (w - box->width()) / 2, 1);
        grab(QString("message_popup_%1x%2.png").arg(w).arg(h), box, {"title", "message", "okButton"});

        // Connected before the click; wait() then runs the event loop until the fade has ended and
        // closed() is emitted.
        QSignalSpy closed(popup, SIGNAL(closed()));
        click(findItem(box, "closeButton"));
        EXPECT_TRUE(closed.wait(2000));
        TearDown();
    }
}

TEST_F(AlertScreenTest, ScreensShowAlertsFromQmlWithAScriptCloseHandler) {
    open(platform::devices::androidPhone(), 360, 640);
    // Component and created object both depend on the engine. As locals they are gone before
    // TearDown() resets it.
    QQmlComponent component(engine.get());
    // The property starts at -1, so a handler that never runs cannot be taken for an answer.
    component.setData("import QtQuick\n"
                      "import Halvex.Foundation\n"
                      "QtObject {\n"
                      "    property int detail: -1\n"
                      "    Component.onCompleted: Alert.show('Leave?', 'Leave', Alert.YES | Alert.NO,\n"
                      "                                      function (event) { detail = event.detail })\n"
                      "}\n",
                      QUrl("qrc:/test/CloseHandler.qml"));
    // create() runs Component.onCompleted before it returns, so the alert has been requested by
    // the time waitOpened() asks for the pop-up.
    std::unique_ptr<QObject> screen(component.create());
    ASSERT_TRUE(screen) << component.errorString().toStdString();
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);
    click(findItem(box, "cancelButton"));
    EXPECT_EQ(screen->property("detail").toInt(), int(Alert::NO));
}

// The window's presenter draws both kinds of pop-up over the first screen.
TEST_F(AlertScreenTest, TheWindowOpensBothKindsOfPopUp) {
    open(platform::devices::linuxDesktop(), 1024, 768);
    Alert::show("activeSitesEmptyResult", "defaultTitle", Alert::OK | Alert::CANCEL);
    QQuickItem* box = waitOpened();
    ASSERT_NE(box, nullptr);
    // The title was passed as the key "defaultTitle", and the dialog shows the text found for it.
    EXPECT_EQ(findItem(box, "title")->property("text").toString(), "Alert");
    EXPECT_EQ(findItem(box, "cancelButton")->property("text").toString(), "Cancel");
    QObject* alertPopup = presenter->lastPopup();
    QSignalSpy faded(alertPopup, SIGNAL(closed()));
    click(findItem(box, "okButton"));
    // The alert counts as gone once answered, although its pop-up is still fading out.
    EXPECT_FALSE(Alert::isShowing());
    ASSERT_TRUE(faded.wait(2000)); // the modal backdrop takes input until the fade ends

    foundation::utils::ViewUtils::displayMessage("Halvex", "Rooms, speakers and chat come next.");
    // The earlier item belonged to the closed alert, so the box is fetched again for the new
    // pop-up.
    box = waitOpened();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(findItem(box, "title")->property("text").toString(), "Halvex");
}

namespace {

// One key press on one device with the buttons the alert offers. For the message pop-up, which has
// no handler, `expected` is not looked at.
struct BackKeyCase {
    const char* name;
    platform::DeviceInfo device;
    Qt::Key key;
    quint32 buttons;  // 0: the message pop-up
    quint32 expected; // the answer the key gives
};

void PrintTo(const BackKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class AlertBackKeyTest : public AlertScreenTest, public ::testing::WithParamInterface<BackKeyCase> {
protected:
    // Reads the window's `current` property by name; with no current item it gives an empty
    // string, which matches no screen.
    QString screenName() const {
        auto* current = window->property("current").value<QQuickItem*>();
        return current ? current->objectName() : QString();
    }
};

// With two buttons the key gives the declining one, NO or CANCEL; with OK alone it gives OK.
const BackKeyCase BACK_KEYS[] = {
    {"android_back_cancels", platform::devices::androidPhone(), Qt::Key_Back, Alert::YES | Alert::NO,
     Alert::NO},
    {"android_back_only_button", platform::devices::androidPhone(), Qt::Key_Back, Alert::OK, Alert::OK},
    {"desktop_escape_cancels", platform::devices::linuxDesktop(), Qt::Key_Escape, Alert::OK | Alert::CANCEL,
     Alert::CANCEL},
    {"desktop_escape_only_button", platform::devices::linuxDesktop(), Qt::Key_Escape, Alert::OK, Alert::OK},
    {"ios_escape_cancels", platform::devices::iosTablet(), Qt::Key_Escape, Alert::YES | Alert::NO, Alert::NO},
    {"desktop_escape_message", platform::devices::linuxDesktop(), Qt::Key_Escape, 0, 0},
};

} // namespace

// While an alert shows over the room, the back key answers the alert and the room stays; once the
// alert has gone, the same key leaves the room again.
TEST_P(AlertBackKeyTest, BackKeyAnswersTheAlertAndLeavesTheScreenBeneath) {
    const BackKeyCase& c = GetParam();
    open(c.device, 1024, 768);
    // Staying in the room proves something only if the deep link really led there.
    ASSERT_EQ(screenName(), "roomScreen");
    std::vector<quint32> details;
    if (c.buttons)
        Alert::show("Do you want to leave this room?", "Leave Room", c.buttons,
                    [&](CloseEvent& e) { details.push_back(e.detail); });
    else
        foundation::utils::ViewUtils::displayMessage("Room created", "Your room is ready.");
    ASSERT_NE(waitOpened(), nullptr);
    QObject* popup = presenter->lastPopup();
    QSignalSpy faded(popup, SIGNAL(closed()));

    QTest::keyClick(window, c.key);
    // Long enough for the answer to arrive, yet it must end before the fade does: the wait() below
    // counts only a closed() emitted after it has started.
    testsupport::runFor(20);
    if (c.buttons) {
        EXPECT_EQ(details, std::vector<quint32>{c.expected});
        EXPECT_FALSE(Alert::isShowing());
    }
    ASSERT_TRUE(faded.wait(2000)) << "the key closes the pop-up";
    EXPECT_EQ(screenName(), "roomScreen") << "the room stays beneath the alert";
    EXPECT_TRUE(app::MainController::instance().isStandalone()) << "nothing of the back sequence ran";

    // The same key again, now with nothing over the room, shows that the alert took the first
    // press and did not switch the key off.
    QTest::keyClick(window, c.key);
    EXPECT_TRUE(testsupport::waitFor([&] { return screenName() == "sitesView"; }))
        << "without an alert the key goes back: " << screenName().toStdString();
    EXPECT_EQ(details.size(), c.buttons ? 1u : 0u) << "the closed alert is not answered again";
}

// Gives each row its own readable test name, as for the styles above.
INSTANTIATE_TEST_SUITE_P(Keys, AlertBackKeyTest, ::testing::ValuesIn(BACK_KEYS),
                         [](const auto& info) { return std::string(info.param.name); });
