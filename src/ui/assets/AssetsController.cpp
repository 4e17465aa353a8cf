/*
 * Turns add and remove events of a room's asset table into popup windows that open and close,
 * keyed by asset id. attach() waits for a session, follow() swaps in that session's environment
 * and subscribes onTableChange(), and that handler drives open() and closeWindow(). The m_windows
 * map owns the popups, while m_assetsVisible is applied both to open popups and to new ones.
 * Popups work through a reference to the environment, so the windows of one room must be closed
 * before its environment is replaced. RoomEnvironment adapts a room API and settings to the
 * interface the popups use.
 */
#include "ui/assets/AssetsController.h"

#include "app/ControllerInitializedEvent.h"
#include "app/IMainController.h"
#include "foundation/util/PlatformUtils.h"
#include "platform/core/Logging.h"
#include "platform/core/PropertyChangeEvent.h"
#include "platform/runtime/Runtime.h"
#include "roomapi/api/HalvexAPI.h"
#include "roomapi/datamodel/CollectionChangeEvent.h"
#include "roomapi/datamodel/Entities.h"
#include "services/ISession.h"
#include "services/Settings.h"
#include "ui/assets/AssetEnvironment.h"
#include "ui/assets/ImageAssetPopup.h"
#include "ui/assets/VideoAssetPopup.h"
#include "ui/assets/VideoController.h"

namespace ui::assets {

using Reason = AssetPopupBase::CloseReason;

AssetsController& AssetsController::instance() {
    static AssetsController* controller = new AssetsController(); // lives for the whole run
    return *controller;
}

AssetsController::AssetsController(QObject* parent) : QObject(parent) {
    // The shared state writes a single property, the bar level, so the handler relays the change
    // as a Qt signal without looking at the event.
    VideoController::sharedState().addEventListener(
        platform::PropertyChangeEvent::PROPERTY_CHANGE, platform::ListenerKey{this, "bars"},
        [this](platform::Event&) { emit bandWidthBarsChanged(); });
}

int AssetsController::bandWidthBars() const {
    return VideoController::bandWidthBars();
}

AssetsController::~AssetsController() {
    // The shared state is a static that outlives this object, so a listener left there would call
    // into a destroyed controller.
    VideoController::sharedState().removeListenersOf(this);
    unfollow();
    // Popups are closed directly rather than through closeWindow(), so no windowsChanged is
    // emitted during destruction and the map deletes them at once instead of by deleteLater().
    for (auto& [id, w] : m_windows)
        w->close(Reason::Discarded);
    m_windows.clear();
}

void AssetsController::attach(app::IMainController& controller) {
    controller.addEventListener(app::ControllerInitializedEvent::INITIALIZED,
                                platform::ListenerKey{this, "init"}, [this, &controller](platform::Event&) {
                                    if (auto* session = controller.session())
                                        follow(makeSessionEnvironment(*session));
                                });
    // The controller may have been initialized before attach() was called, in which case the event
    // has already passed and the current session has to be picked up here.
    if (controller.isInitialized() && controller.session())
        follow(makeSessionEnvironment(*controller.session()));
}

void AssetsController::unfollow() {
    // m_table is a QPointer, so it reads as null if the collection was destroyed in the meantime,
    // and there is then nothing to unsubscribe from.
    if (m_table)
        m_table->removeListenersOf(this);
    m_table = nullptr;
}

void AssetsController::follow(std::shared_ptr<AssetEnvironment> env) {
    unfollow();
    // Must come before m_env is replaced: the shared pointer may be the last owner of the old
    // environment, and closing popups still call it, for instance to remove their listeners.
    closeAll();
    m_env = std::move(env);
    roomapi::RoomState* room = m_env ? m_env->room() : nullptr;
    if (!room)
        return;
    m_table = room->AssetList();
    m_table->addEventListener(roomapi::CollectionChangeEvent::COLLECTION_CHANGE, this,
                              &AssetsController::onTableChange);
}

void AssetsController::onTableChange(roomapi::CollectionChangeEvent& e) {
    using Kind = roomapi::CollectionChangeEvent::Kind;
    // Other kinds of change leave the set of windows as it is.
    if (e.kind != Kind::Add && e.kind != Kind::Remove)
        return;
    // The ids are collected first, so the second loop does not depend on the event's raw row
    // pointers while opening and closing windows runs other code.
    std::vector<int> ids;
    for (roomapi::EntityBase* row : e.items)
        if (row)
            ids.push_back(row->ID());
    for (int id : ids) {
        if (e.kind == Kind::Add)
            open(id);
        else
            closeWindow(id, int(Reason::RowRemoved));
    }
}

// Looks the row up again by id and builds the popup that matches its type. A row that is gone, is
// not an Asset or has another type returns early, before a window already open under that id is
// touched.
void AssetsController::open(int id) {
    std::shared_ptr<roomapi::Asset> row =
        std::dynamic_pointer_cast<roomapi::Asset>(m_table ? m_table->entityByID(id) : nullptr);
    if (!row || !m_env)
        return;
    std::unique_ptr<AssetPopupBase> w;
    if (row->Type() == QLatin1String("Video"))
        w = std::make_unique<VideoAssetPopup>(id, *m_env);
    else if (row->Type() == QLatin1String("Image"))
        w = std::make_unique<ImageAssetPopup>(id, *m_env);
    else
        return;
    // A repeated add for the same id replaces the old window. Listeners then get windowsChanged
    // twice, once for the removal and once for the new window.
    closeWindow(id, int(Reason::Replaced));
    w->setVisible(m_assetsVisible);
    // The raw pointer is taken before the move, which leaves w empty. The popup goes into the map
    // before show(), so code that show() triggers can already find it with window().
    AssetPopupBase* shown = w.get();
    m_windows[id] = std::move(w);
    shown->show(row);
    emit windowsChanged();
}

// The reason travels as an int because the header only forward-declares AssetPopupBase and so
// cannot name its nested CloseReason. An id without a window is ignored and emits nothing.
void AssetsController::closeWindow(int id, int reason) {
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    std::unique_ptr<AssetPopupBase> w = std::move(it->second);
    // The entry leaves the map before close() runs, so a nested closeWindow() for the same id
    // finds nothing and cannot close the popup twice.
    m_windows.erase(it);
    w->close(Reason(reason));
    emit windowsChanged();
    // QML may still hold the object for the length of this event.
    w.release()->deleteLater();
}

void AssetsController::closeAll() {
    // closeWindow() erases from m_windows, which would invalidate the iterator of a loop running
    // over the map itself, hence the copy of the ids.
    std::vector<int> ids;
    for (const auto& [id, w] : m_windows)
        ids.push_back(id);
    for (int id : ids)
        closeWindow(id, int(Reason::CloseAll));
}

void AssetsController::setAssetsVisible(bool v) {
    if (v == m_assetsVisible)
        return;
    // Popups are switched before the property is written, so they already agree with the new value
    // when assetsVisibleChanged arrives.
    for (auto& [id, w] : m_windows)
        w->setVisible(v);
    writeProperty(this, m_assetsVisible, v, "assetsVisible", &AssetsController::assetsVisibleChanged);
}

AssetPopupBase* AssetsController::window(int assetID) const {
    auto it = m_windows.find(assetID);
    return it == m_windows.end() ? nullptr : it->second.get();
}

// The list follows the map's order, ascending by id: windows opened for 7 and then 3 are listed as
// 3, 7. The pointers are borrowed, and m_windows stays the owner.
QVariantList AssetsController::windowObjects() const {
    QVariantList list;
    for (const auto& [id, w] : m_windows)
        list.append(QVariant::fromValue(static_cast<QObject*>(w.get())));
    return list;
}

namespace {
class RoomEnvironment : public AssetEnvironment {
public:
    // Keeps the two getters rather than their results, so each call sees the API and settings of
    // that moment, including null while there are none.
    RoomEnvironment(std::function<roomapi::HalvexAPI*()> api, std::function<services::Settings*()> settings)
        : m_api(std::move(api)), m_settings(std::move(settings)) {}
    roomapi::HalvexAPI* api() const { return m_api(); }
    roomapi::RoomState* room() const override { return api() ? api()->Room() : nullptr; }
    double serverTime() const override {
        // NaN marks an unknown clock. It carries through the offset computed in VideoAssetPopup,
        // where shouldSeek() rejects it and playback starts at the beginning.
        return api() ? api()->InAPI()->GetCurrentServerTime() : std::numeric_limits<double>::quiet_NaN();
    }
    bool connected() const override { return api() && api()->Connected(); }
    void hideAsset(int id) override {
        if (api())
            api()->OutAPI()->HideAsset(id);
    }
    void checkBandwidth() override {
        if (api())
            api()->OutAPI()->CheckBandwidth();
    }
    // Null without an API; VideoController then registers no listener and relies on its timeout.
    platform::EventDispatcher* bandwidthEvents() const override { return api() ? api()->InAPI() : nullptr; }
    QString videoAssetsUrl() const override {
        return m_settings() ? m_settings()->VideoAssetsUrl() : QString();
    }
    double seekThreshold() const override {
        // Four seconds is the fallback while there are no settings.
        return m_settings() ? m_settings()->VideoAssetSeekThreshold() : 4;
    }
    bool isPhone() const override { return foundation::util::PlatformUtils::isPhone(); }
    platform::EventDispatcher* orientationEvents() const override { return &platform::Runtime::instance(); }

private:
    std::function<roomapi::HalvexAPI*()> m_api;
    std::function<services::Settings*()> m_settings;
};
} // namespace

std::shared_ptr<AssetEnvironment> makeRoomEnvironment(std::function<roomapi::HalvexAPI*()> api,
                                                      std::function<services::Settings*()> settings) {
    return std::make_shared<RoomEnvironment>(std::move(api), std::move(settings));
}

// The getters capture the session by reference, so the session must outlive the returned
// environment.
std::shared_ptr<AssetEnvironment> makeSessionEnvironment(services::ISession& session) {
    return makeRoomEnvironment([&session] { return session.API(); },
                               [&session] { return session._Settings(); });
}

} // namespace ui::assets
