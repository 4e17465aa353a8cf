#pragma once

#include <QString>

namespace platform {

// A camera of the device. For now only what choosing a camera needs (name, frame size); capture
// and encoding come with the media layer's devices and codecs.
class Camera {
public:
    virtual ~Camera();
    virtual QString name() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

} // namespace platform
