#pragma once

#include "ui/assets/AssetPopupBase.h"

#include <QtQml/qqml.h>

namespace ui::assets {

// An image asset's window: the picture fits within 90% of the application's width and height,
// aspect kept, and fits again whenever the image's size or the orientation changes.
class ImageAssetPopup : public AssetPopupBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Asset windows are made by the AssetsController.")
public:
    static constexpr int kPercentOfApplication = 90;

    explicit ImageAssetPopup(int assetID, AssetEnvironment& env, QObject* parent = nullptr);
    ~ImageAssetPopup() override;

    // The loaded picture's own size, from the image component.
    Q_INVOKABLE void setImageSize(double width, double height);
    Q_INVOKABLE void fit();

protected:
    void setup() override;
    void closing(CloseReason reason) override;

private:
    double m_imageWidth = 0;
    double m_imageHeight = 0;
    bool m_listening = false;
};

} // namespace ui::assets
