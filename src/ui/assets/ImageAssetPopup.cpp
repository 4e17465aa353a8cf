/*
 * Sizes an image popup to the application area and repeats that when the image component reports a
 * size or the orientation changes. Both paths end in fit(), which works from the last reported
 * size. setup() registers the orientation listener and closing() takes it away again, with
 * m_listening recording whether there is one to remove.
 */
#include "ui/assets/ImageAssetPopup.h"

#include "platform/core/EventDispatcher.h"
#include "ui/assets/AssetEnvironment.h"
#include "ui/room/ComponentSizingUtils.h"

namespace ui::assets {

ImageAssetPopup::ImageAssetPopup(int assetID, AssetEnvironment& env, QObject* parent)
    : AssetPopupBase(QStringLiteral("Image"), assetID, env, parent) {}

ImageAssetPopup::~ImageAssetPopup() {
    // Closing has to start here, while virtual calls still reach this class's closing(); in the
    // base destructor they no longer would.
    close(CloseReason::Discarded);
}

void ImageAssetPopup::setup() {
    if (auto* events = env().orientationEvents()) {
        events->addEventListener(QStringLiteral("changed"), platform::ListenerKey{this, "orientation"},
                                 [this](platform::Event&) { fit(); });
        m_listening = true;
    }
}

void ImageAssetPopup::setImageSize(double width, double height) {
    m_imageWidth = width;
    m_imageHeight = height;
    fit();
}

void ImageAssetPopup::fit() {
    // A size report or an orientation change can still arrive after the window has closed.
    if (isDestroyed())
        return;
    // Requiring both sides to be positive also protects the division: 1600 by 900 gives a ratio of
    // about 1.78, while a height of 0 would give no usable one.
    if (m_imageWidth > 0 && m_imageHeight > 0) {
        const ui::room::Dim d = ui::room::ComponentSizingUtils::calculateExtents(
            kPercentOfApplication, kPercentOfApplication, m_imageWidth / m_imageHeight, true);
        setSize(d.width, d.height);
        centerMe();
    }
    setLoading(false);
}

void ImageAssetPopup::closing(CloseReason) {
    if (m_listening) {
        if (auto* events = env().orientationEvents())
            events->removeListenersOf(this);
        m_listening = false;
    }
}

} // namespace ui::assets
