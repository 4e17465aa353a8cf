/*
 * Hands out cameras by position, using the number as the provider's camera name. Both getters
 * share one cursor and leave it one past the camera returned.
 */
#include "foundation/util/CameraUtils.h"

namespace foundation::util {

// The provider is kept as a bare pointer and must outlive this object. With three cameras,
// getCamera() yields positions 1, 2, 0, 1.
CameraUtils::CameraUtils(const platform::CameraProvider* provider) : m_provider(provider) {
    if (getCameraCount() > 1) {
        m_currentCameraIndex = 1;
        m_defaultCameraIndex = 1;
    }
}

const platform::CameraProvider& CameraUtils::provider() const {
    return m_provider ? *m_provider : platform::CameraProvider::instance();
}

int CameraUtils::getCameraCount() const {
    return int(provider().cameraNames().size());
}

std::shared_ptr<platform::Camera> CameraUtils::cameraAt(int index) const {
    return provider().camera(QString::number(index));
}

std::shared_ptr<platform::Camera> CameraUtils::getCamera() {
    const int count = getCameraCount();
    if (count == 0)
        return nullptr;
    // Wrapping waits until use, which also covers a camera count that has shrunk since the last
    // call.
    if (m_currentCameraIndex > count - 1)
        m_currentCameraIndex = 0;
    auto camera = cameraAt(m_currentCameraIndex);
    ++m_currentCameraIndex;
    return camera;
}

std::shared_ptr<platform::Camera> CameraUtils::getDefaultCamera() {
    if (getCameraCount() == 0)
        return nullptr;
    // Restarts the cycle: with two cameras this returns position 1 and the next getCamera()
    // returns 0.
    m_currentCameraIndex = m_defaultCameraIndex;
    auto camera = cameraAt(m_currentCameraIndex);
    ++m_currentCameraIndex;
    return camera;
}

double CameraUtils::getAspectRatio(const std::shared_ptr<platform::Camera>& camera) {
    // A temporary picks the camera, so no caller's cursor moves.
    auto chosen = camera ? camera : CameraUtils().getCamera();
    if (chosen && chosen->width() > 0 && chosen->height() > 0)
        return double(chosen->width()) / chosen->height();
    return 1.0;
}

} // namespace foundation::util
