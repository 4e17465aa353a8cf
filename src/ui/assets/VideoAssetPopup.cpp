#include "ui/assets/VideoAssetPopup.h"

#include "platform/media/MediaPlayer.h"
#include "roomapi/datamodel/Entities.h"
#include "roomapi/datamodel/RoomState.h"
#include "ui/assets/AssetEnvironment.h"
#include "ui/assets/VideoController.h"

#include <cmath>
#include <limits>

namespace ui::assets {

VideoAssetPopup::VideoAssetPopup(int assetID, AssetEnvironment& env, QObject* parent)
    : AssetPopupBase(QStringLiteral("Video"), assetID, env, parent),
      m_loader(std::make_unique<VideoController>(env)), m_seekedTo(std::numeric_limits<double>::quiet_NaN()) {
}

VideoAssetPopup::~VideoAssetPopup() {
    close(CloseReason::Discarded);
}

platform::media::MediaPlayer* VideoAssetPopup::video() const {
    return m_loader->video();
}

void VideoAssetPopup::attachSurface(QVideoSink* sink) {
    m_loader->video()->setVideoSink(sink);
}

void VideoAssetPopup::setup() {
    platform::media::MediaPlayer* player = m_loader->load(url());
    player->setSmoothing(true);
    m_loader->addEventListener(VideoController::META_DATA, platform::ListenerKey{this, "meta"},
                               [this](platform::Event&) { sizeToPicture(); });
    m_loader->addEventListener(VideoController::FIRST_PICTURE, platform::ListenerKey{this, "picture"},
                               [this](platform::Event&) { sizeToPicture(); });
    setShowBandwidthIndicator(true);
}

bool VideoAssetPopup::shouldSeek(double offset, bool keyFrameLoaded, double threshold) {
    // An unknown server clock gives NaN: play from the start rather than seek nowhere.
    if (!std::isfinite(offset) || offset <= 0)
        return false;
    return keyFrameLoaded || offset >= threshold;
}

void VideoAssetPopup::sizeToPicture() {
    // Acts once, on whichever comes first with a decoded picture: the metadata or the picture.
    const int w = m_loader->video()->videoWidth();
    const int h = m_loader->video()->videoHeight();
    if (m_sized || isDestroyed() || h <= 0)
        return;
    m_sized = true;
    setSize(w, h);
    centerMe();
    const double offset = env().serverTime() - (asset() ? asset()->OpenTimeStamp() : 0.0);
    roomapi::RoomState* room = env().room();
    const bool keyFrameLoaded = room && room->KeyFrameLoaded();
    if (shouldSeek(offset, keyFrameLoaded, env().seekThreshold())) {
        m_seekedTo = offset;
        m_loader->seek(offset);
    }
    setLoading(false);
    writeProperty(this, m_videoVisible, true, "videoVisible", &VideoAssetPopup::videoVisibleChanged);
}

void VideoAssetPopup::closing(CloseReason reason) {
    m_loader->removeListenersOf(this);
    m_loader->stop();
    // The server took the row back: say so, as the room expects. A window closed because the member
    // leaves, or because the lost connection emptied the database, leaves the asset to the others.
    if (reason == CloseReason::RowRemoved && asset() && env().connected())
        env().hideAsset(assetID());
    // The window's connection to the video-assets server goes with it.
    m_loader->close();
}

} // namespace ui::assets
