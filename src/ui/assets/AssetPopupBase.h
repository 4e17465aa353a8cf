#pragma once

#include "platform/core/Observable.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqml.h>
#include <memory>

namespace roomapi {
class Asset;
}

namespace ui::assets {

class AssetEnvironment;

// One asset window's state, shown by the kit's pop-up window (AssetWindow.qml). A window is made,
// shown with its row, sized when its content is known and closed once; a closed window never
// opens again. VideoAssetPopup and ImageAssetPopup are its two kinds.
class AssetPopupBase : public QObject, public platform::Observable {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Asset windows are made by the AssetsController.")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(int assetID READ assetID CONSTANT)
    Q_PROPERTY(QString url READ url NOTIFY assetChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool roundBottomCorners READ roundBottomCorners NOTIFY roundBottomCornersChanged)
    Q_PROPERTY(bool showBandwidthIndicator READ showBandwidthIndicator NOTIFY showBandwidthIndicatorChanged)
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)
    Q_PROPERTY(double x READ x WRITE setX NOTIFY geometryChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY geometryChanged)
    Q_PROPERTY(double width READ width NOTIFY geometryChanged)
    Q_PROPERTY(double height READ height NOTIFY geometryChanged)
public:
    // Why a window closes: only the video window closed for its row's removal tells the server.
    enum class CloseReason { RowRemoved, CloseAll, Replaced, Discarded };

    AssetPopupBase(QString kind, int assetID, AssetEnvironment& env, QObject* parent = nullptr);
    ~AssetPopupBase() override;

    // Keeps the row, sets the window up and opens it; nothing once the window is closed.
    void show(std::shared_ptr<roomapi::Asset> row);
    void close(CloseReason reason);

    QString kind() const { return m_kind; }
    int assetID() const { return m_assetID; }
    roomapi::Asset* asset() const { return m_asset.get(); }
    QString url() const;
    QString title() const { return m_title; }
    bool loading() const { return m_loading; }
    bool roundBottomCorners() const { return m_roundBottomCorners; }
    bool showBandwidthIndicator() const { return m_showBandwidthIndicator; }
    bool visible() const { return m_visible; }
    void setVisible(bool v);
    bool opened() const { return m_opened; }
    bool isDestroyed() const { return m_destroyed; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setX(double v);
    void setY(double v);

signals:
    void assetChanged();
    void titleChanged();
    void loadingChanged();
    void roundBottomCornersChanged();
    void showBandwidthIndicatorChanged();
    void visibleChanged();
    void openedChanged();
    void geometryChanged();
    void closed();

protected:
    virtual void setup();
    virtual void closing(CloseReason) {}
    // Centres the window in the application.
    void centerMe();
    void setSize(double w, double h);
    void setLoading(bool v);
    void setShowBandwidthIndicator(bool v);
    AssetEnvironment& env() const { return m_env; }

private:
    QString m_kind;
    int m_assetID;
    AssetEnvironment& m_env;
    std::shared_ptr<roomapi::Asset> m_asset;
    QString m_title;
    bool m_loading = true;
    bool m_roundBottomCorners = true;
    bool m_showBandwidthIndicator = false;
    bool m_visible = true;
    bool m_opened = false;
    bool m_destroyed = false;
    double m_x = 0, m_y = 0, m_width = 0, m_height = 0;
};

} // namespace ui::assets
