#pragma once

#include "CameraProvider.h"

#include <vector>

namespace platform {

// A provider of `count` synthetic cameras of one frame size, for tests.
class FakeCameraProvider : public CameraProvider {
public:
    explicit FakeCameraProvider(int count, int width = 640, int height = 480);

    QStringList cameraNames() const override;
    std::shared_ptr<Camera> camera(const QString& name) const override;

private:
    std::vector<std::shared_ptr<Camera>> m_cameras;
};

} // namespace platform
