#include "FakeAlertPresenter.h"
#include "app/ControllerInitializedEvent.h"
#include "app/MainController.h"
#include "platform/media/FakeCameraProvider.h"
#include "platform/store/StoreLocation.h"
#include "services/Logger.h"
#include "services/Session.h"
#include "services/Settings.h"
#include "standin/media/Room.h"
#include "standin/media/testing/MediaStandin.h"
#include "support/Wait.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace app;
using testsupport::waitFor;

namespace {

// The controller's room entry with a real session against the stand-in media server. The remote
// logger has no gateway here: nothing of it is under test.
class RoomEntryTest : public standin::media::testing::MediaStandinTest {
protected:
    RoomEntryTest() {
        platform::setStoreLocation(storeDir.path());
        platform::CameraProvider::setInstance(&cameras);
        // An instance left from earlier would keep its own factories and listeners, so it goes
        // before the new ones are set.
        MainController::release();
        MainController::Factories f;
        f.initializeLogger = [](std::shared_ptr<services::Settings> settings) {
            settings->setLoggerGatewayUrl(QString());
            services::Logger::Initialize(std::move(settings));
        };
        controller().setFactories(std::move(f));
        controller().addEventListener(ControllerInitializedEvent::INITIALIZED, {this, "init"},
                                      [this](platform::Event&) { ++initialized; });
    }
    // The body runs before the members are destroyed: the controller goes first, then the provider
    // pointer to the cameras member is cleared.
    ~RoomEntryTest() override {
        MainController::release();
        platform::CameraProvider::setInstance(nullptr);
        platform::setStoreLocation(QString());
    }
    static MainController& controller() { return MainController::instance(); }
    int membersIn(const QString& room) {
        standin::media::Room* r = standin.room(room);
        return r ? int(r->members().size()) : 0;
    }

    QTemporaryDir storeDir;
    platform::FakeCameraProvider cameras{2};
    FakeAlertPresenter alerts;
    int initialized = 0;
};

} // namespace

TEST_F(RoomEntryTest, EnterAndLeaveTheRoom) {
    auto site = std::make_shared<Site>();
    site->setRoom("lobby");
    controller().setSelectedSite(site);
    controller().initialize("Ann");
    // If the entry fails, the last alert's text is printed with the failure.
    ASSERT_TRUE(waitFor([&] { return initialized == 1; }, 10000))
        << (alerts.last() ? alerts.last()->text().toStdString() : "");
    EXPECT_TRUE(controller().isInitialized());
    EXPECT_FALSE(controller().isTimeoutRunning());
    ASSERT_TRUE(controller().reconnectServices());
    ASSERT_TRUE(waitFor([&] { return membersIn("lobby") == 1; }));

    controller().closeSession();
    EXPECT_FALSE(controller().reconnectServices());
    EXPECT_FALSE(controller().isInitialized());
    EXPECT_TRUE(waitFor([&] { return membersIn("lobby") == 0; }));
    EXPECT_TRUE(alerts.dialogs.empty());

    // A second entry has a session of its own, and its login initialises the controller again.
    services::ISession* first = controller().session();
    controller().initialize("Ann");
    EXPECT_NE(controller().session(), first);
    // The count is not reset between entries, so the second one brings it to 2.
    ASSERT_TRUE(waitFor([&] { return initialized == 2; }, 10000));
    controller().closeSession();
    EXPECT_TRUE(waitFor([&] { return membersIn("lobby") == 0; }));
}
