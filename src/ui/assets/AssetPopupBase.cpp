/*
 * Runs an asset window from showing to its single close. Showing stores the row, takes its name as
 * the title, lets the subclass set itself up and then marks the window opened. Closing sets a
 * permanent flag that turns later calls to either into no-ops.
 */
#include "ui/assets/AssetPopupBase.h"

#include "platform/core/Error.h"
#include "roomapi/datamodel/Entities.h"
#include "ui/room/ComponentSizingUtils.h"

namespace ui::assets {

AssetPopupBase::AssetPopupBase(QString kind, int assetID, AssetEnvironment& env, QObject* parent)
    : QObject(parent), m_kind(std::move(kind)), m_assetID(assetID), m_env(env) {}

AssetPopupBase::~AssetPopupBase() = default;

QString AssetPopupBase::url() const {
    return m_asset ? m_asset->Url() : QString();
}

void AssetPopupBase::show(std::shared_ptr<roomapi::Asset> row) {
    if (m_destroyed)
        return;
    m_asset = std::move(row);
    emit assetChanged();
    // A null row keeps the previous title, and url() is then empty.
    if (m_asset)
        writeProperty(this, m_title, m_asset->Name(), "title", &AssetPopupBase::titleChanged);
    // Runs before opened turns true, so subclasses can rely on the row but not on an open window.
    // If it throws, the window stays unopened.
    setup();
    writeProperty(this, m_opened, true, "opened", &AssetPopupBase::openedChanged);
}

void AssetPopupBase::setup() {
    throw platform::IllegalOperationError(
        QStringLiteral("You must override this function and perform initialization in your extended class."));
}

void AssetPopupBase::close(CloseReason reason) {
    if (m_destroyed)
        return;
    // Set before the hook and the signals, so a close() made from within them returns at once.
    m_destroyed = true;
    closing(reason);
    writeProperty(this, m_opened, false, "opened", &AssetPopupBase::openedChanged);
    emit closed();
}

void AssetPopupBase::setVisible(bool v) {
    writeProperty(this, m_visible, v, "visible", &AssetPopupBase::visibleChanged);
}

void AssetPopupBase::setX(double v) {
    writeProperty(this, m_x, v, "x", &AssetPopupBase::geometryChanged);
}
void AssetPopupBase::setY(double v) {
    writeProperty(this, m_y, v, "y", &AssetPopupBase::geometryChanged);
}

void AssetPopupBase::setSize(double w, double h) {
    writeProperty(this, m_width, w, "width", &AssetPopupBase::geometryChanged);
    writeProperty(this, m_height, h, "height", &AssetPopupBase::geometryChanged);
}

void AssetPopupBase::centerMe() {
    const QSize app = ui::room::ComponentSizingUtils::applicationSize();
    // An application 1000 wide and a window 400 wide give x = 300; a wider window gets a negative
    // x. Size the window first, as setSize does not centre it again.
    setX((app.width() - m_width) / 2);
    setY((app.height() - m_height) / 2);
}

void AssetPopupBase::setLoading(bool v) {
    writeProperty(this, m_loading, v, "loading", &AssetPopupBase::loadingChanged);
}

void AssetPopupBase::setShowBandwidthIndicator(bool v) {
    writeProperty(this, m_showBandwidthIndicator, v, "showBandwidthIndicator",
                  &AssetPopupBase::showBandwidthIndicatorChanged);
}

} // namespace ui::assets
