/*
 * Throws from a QObject event handler and checks that a throw becomes one report at
 * uncaughtErrorEvents() and that event delivery carries on. The fixture registers a listener there
 * before the test and removes it afterwards by its owner, this; the test reads the texts gathered
 * in reports. Everything runs under the Application object that main builds.
 */
#include "platform/runtime/Application.h"
#include "platform/core/Error.h"
#include "platform/core/UncaughtErrors.h"

#include <QEvent>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QEvent::Type Boom = QEvent::Type(QEvent::User + 1);

class Throwing : public QObject {
public:
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() == Boom)
            throw Error("thrown from an event handler", 42);
        if (e->type() == QEvent::User)
            ++handled;
        return QObject::event(e);
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        uncaughtErrorEvents().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, {this, "t"},
                                               [this](Event& e) {
                                                   auto& u = static_cast<UncaughtErrorEvent&>(e);
                                                   reports << describeError(u.error);
                                                   e.preventDefault();
                                               });
    }
    void TearDown() override { uncaughtErrorEvents().removeListenersOf(this); }
    QStringList reports;
};

TEST_F(ApplicationTest, NotifyReportsAnErrorFromAHandlerOnce) {
    Throwing target;
    QEvent sent(Boom);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &sent));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], "Error #42: thrown from an event handler");

    // Through the event loop as well, and the loop goes on delivering afterwards.
    QCoreApplication::postEvent(&target, new QEvent(Boom));
    // Queued behind the throwing event, so handled reaches 1 only if that throw did not end
    // delivery. The report count becomes 2 because the direct send above already gave one.
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(target.handled, 1);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Events are delivered through the application object, so it must exist before any test runs.
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
