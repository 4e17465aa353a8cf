#pragma once

#include "services/IRequireSession.h"

#include <memory>

namespace platform::media {
class Camera;
}

namespace services {

class MicrophoneInfo;
class CameraInfo;

// The session's access to the device's cameras, through the camera helper.
class IMicCamServices : public IRequireSession {
public:
    // Selections of the older speaker service; nothing sets them.
    virtual MicrophoneInfo* SelectedMicrophoneInfo() const = 0;
    virtual CameraInfo* SelectedCameraInfo() const = 0;
    virtual bool isDefaultCamera() const = 0;
    // The next camera in turn; null on a device without cameras.
    virtual std::shared_ptr<platform::media::Camera> getCamera() = 0;
    virtual int getCameraCount() const = 0;
};

} // namespace services
