#pragma once

#include "platform/media/Camera.h"
#include "platform/media/CameraProvider.h"

#include <memory>

namespace foundation::util {

// Picks the device's cameras by position and cycles through them. On a device with more than one
// camera the cycle starts at (and "default" means) position 1, the usual front camera.
class CameraUtils {
public:
    // Without a provider it asks the one installed at each query (the platform's).
    explicit CameraUtils(const platform::CameraProvider* provider = nullptr);

    // The camera at the current position (none without cameras); the position then advances, so
    // isDefaultCamera() describes the camera the next call returns.
    std::shared_ptr<platform::Camera> getCamera();
    std::shared_ptr<platform::Camera> getDefaultCamera();
    bool isDefaultCamera() const { return m_currentCameraIndex == m_defaultCameraIndex; }
    int getCameraCount() const;

    // width / height of the camera (by default the one a new CameraUtils would pick); 1 without a
    // camera or with a frame size of 0.
    static double getAspectRatio(const std::shared_ptr<platform::Camera>& camera = nullptr);

private:
    const platform::CameraProvider& provider() const;
    std::shared_ptr<platform::Camera> cameraAt(int index) const;

    const platform::CameraProvider* m_provider;
    int m_currentCameraIndex = 0;
    int m_defaultCameraIndex = 0;
};

} // namespace foundation::util
