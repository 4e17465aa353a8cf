#pragma once

#include "Camera.h"

#include <QStringList>
#include <memory>

namespace platform::media {

// The device's cameras in the platform's order. A camera is looked up by its position written as
// decimal text ("0" is the first), which is how cameras are chosen by position; providers may also
// accept a device name. Injectable, so tests can have any number of cameras. The default provider
// has none until the application installs MediaDevices (or tests a fake).
class CameraProvider {
public:
    virtual ~CameraProvider();
    // The cameras' names; empty when the device has none.
    virtual QStringList cameraNames() const = 0;
    // The camera at that position (or of that name); nullptr when there is none.
    virtual std::shared_ptr<Camera> camera(const QString& name) const = 0;

    static CameraProvider& instance();
    // Installs a provider the caller keeps alive; nullptr restores the default one without cameras.
    static void setInstance(CameraProvider* provider);
};

} // namespace platform::media

namespace platform {
using media::CameraProvider;
}
