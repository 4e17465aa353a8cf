/*
 * Holds the one installed camera provider as a plain pointer that it does not own, and falls back
 * to a provider without cameras while that pointer is null.
 */
#include "CameraProvider.h"

namespace platform::media {

CameraProvider::~CameraProvider() = default;

namespace {
// Until the application installs the device's cameras, it sees none.
class NoCameras : public CameraProvider {
public:
    QStringList cameraNames() const override { return {}; }
    std::shared_ptr<Camera> camera(const QString&) const override { return nullptr; }
};

NoCameras& noCameras() {
    static NoCameras provider;
    return provider;
}

// Returns a reference to the pointer itself, so setInstance() can assign through it.
CameraProvider*& current() {
    static CameraProvider* provider = nullptr;
    return provider;
}
} // namespace

CameraProvider& CameraProvider::instance() {
    return current() ? *current() : noCameras();
}

void CameraProvider::setInstance(CameraProvider* provider) {
    current() = provider;
}

} // namespace platform::media
