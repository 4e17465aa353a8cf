#pragma once

#include "platform/core/Observable.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <functional>
#include <map>
#include <memory>

namespace app {
class IMainController;
}
namespace roomapi {
class CollectionChangeEvent;
class EntityCollection;
} // namespace roomapi
namespace roomapi {
class HalvexAPI;
}
namespace services {
class ISession;
class Settings;
} // namespace services

namespace ui::assets {

class AssetEnvironment;
class AssetPopupBase;

// What the room screens see of the asset windows.
class IAssetsController {
public:
    virtual ~IAssetsController() = default;
    virtual bool assetsVisible() const = 0;
    virtual void setAssetsVisible(bool v) = 0;
    virtual void closeAll() = 0;
};

// Follows the room's asset table and keeps one window per row: opened when the row comes, closed
// (and forgotten, with its connection) when the row goes, when the member leaves (closeAll) or
// when the room's database is emptied.
class AssetsController : public QObject, public platform::Observable, public IAssetsController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The room's one asset controller comes from AssetsController.instance.")
    Q_PROPERTY(bool assetsVisible READ assetsVisible WRITE setAssetsVisible NOTIFY assetsVisibleChanged)
    Q_PROPERTY(QVariantList windows READ windowObjects NOTIFY windowsChanged)
    // The level of the last bitrate choice of any video window (0 before the first), for the meters.
    Q_PROPERTY(int bandWidthBars READ bandWidthBars NOTIFY bandWidthBarsChanged)
public:
    static AssetsController& instance();

    explicit AssetsController(QObject* parent = nullptr);
    ~AssetsController() override;

    // Follows the session that the application controller has now and each one it starts later.
    void attach(app::IMainController& controller);
    // Follows the asset table of the environment's room (nothing for null), closing the windows of
    // the room followed before.
    void follow(std::shared_ptr<AssetEnvironment> env);

    bool assetsVisible() const override { return m_assetsVisible; }
    void setAssetsVisible(bool v) override;
    Q_INVOKABLE void closeAll() override;

    AssetPopupBase* window(int assetID) const;
    int windowCount() const { return int(m_windows.size()); }
    QVariantList windowObjects() const;
    int bandWidthBars() const;

signals:
    void assetsVisibleChanged();
    void windowsChanged();
    void bandWidthBarsChanged();

private:
    void onTableChange(roomapi::CollectionChangeEvent& e);
    void open(int id);
    void closeWindow(int id, int reason);
    void unfollow();

    std::shared_ptr<AssetEnvironment> m_env;
    QPointer<roomapi::EntityCollection> m_table;
    std::map<int, std::unique_ptr<AssetPopupBase>> m_windows;
    bool m_assetsVisible = true;
};

// The asset windows' view of a session: its room API, its settings, the device and the runtime.
std::shared_ptr<AssetEnvironment> makeSessionEnvironment(services::ISession& session);
// The same over a room API and settings that the caller keeps alive.
std::shared_ptr<AssetEnvironment> makeRoomEnvironment(std::function<roomapi::HalvexAPI*()> api,
                                                      std::function<services::Settings*()> settings);

} // namespace ui::assets
