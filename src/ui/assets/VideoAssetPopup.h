#pragma once

#include "platform/media/MediaPlayer.h"

#include "ui/assets/AssetPopupBase.h"

#include <QtQml/qqml.h>

namespace ui::assets {

class VideoController;

// A video asset's window: its own loader plays the asset; the window takes the picture's size,
// centres itself and joins the room's position once the first picture or the metadata tells the
// size.
class VideoAssetPopup : public AssetPopupBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Asset windows are made by the AssetsController.")
    Q_PROPERTY(platform::media::MediaPlayer* video READ video CONSTANT)
    Q_PROPERTY(bool videoVisible READ videoVisible NOTIFY videoVisibleChanged)
public:
    explicit VideoAssetPopup(int assetID, AssetEnvironment& env, QObject* parent = nullptr);
    ~VideoAssetPopup() override;

    VideoController& loader() const { return *m_loader; }
    // The window's video surface (a QML VideoOutput's sink).
    Q_INVOKABLE void attachSurface(QVideoSink* sink);
    platform::media::MediaPlayer* video() const;
    bool videoVisible() const { return m_videoVisible; }
    // Whether a window joining an asset `offset` seconds after it opened seeks there: always once the
    // room's key frame has loaded, before that only from the threshold on.
    static bool shouldSeek(double offset, bool keyFrameLoaded, double threshold);
    // Where the window joined the asset, in seconds; NaN while playing from the start.
    double seekedTo() const { return m_seekedTo; }

signals:
    void videoVisibleChanged();

protected:
    void setup() override;
    void closing(CloseReason reason) override;

private:
    void sizeToPicture();

    std::unique_ptr<VideoController> m_loader;
    bool m_sized = false;
    bool m_videoVisible = false;
    double m_seekedTo;
};

} // namespace ui::assets
