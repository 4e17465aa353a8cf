#pragma once

#include "Camera.h"

#include <QStringList>
#include <memory>

namespace platform {

// The device's cameras, addressed by position: camera "0" is the first. Injectable, so tests can
// have any number of cameras. The default provider has none until the media layer installs a real one
// (Qt Multimedia devices come later).
class CameraProvider {
public:
    virtual ~CameraProvider();
    // The cameras' names ("0", "1", ...); empty when the device has none.
    virtual QStringList cameraNames() const = 0;
    // The camera whose name is its position as decimal text; nullptr when there is none.
    virtual std::shared_ptr<Camera> camera(const QString& name) const = 0;

    static CameraProvider& instance();
    // Installs a provider the caller keeps alive; nullptr restores the default one without cameras.
    static void setInstance(CameraProvider* provider);
};

} // namespace platform
