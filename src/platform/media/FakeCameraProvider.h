#pragma once

#include "CameraProvider.h"

#include <vector>

namespace platform::media {

// A provider of `count` synthetic cameras named by position ("0", "1", ...) with one capture size,
// for tests. The cameras really capture (see SyntheticCamera).
class FakeCameraProvider : public CameraProvider {
public:
    explicit FakeCameraProvider(int count, int width = 640, int height = 480);

    QStringList cameraNames() const override;
    std::shared_ptr<Camera> camera(const QString& name) const override;

private:
    std::vector<std::shared_ptr<Camera>> m_cameras;
};

} // namespace platform::media

namespace platform {
using media::FakeCameraProvider;
}
