/*
 * Hands out the device's cameras by passing each request to a helper that Initialize creates.
 */
#include "services/MicCamServices.h"

#include "platform/core/Error.h"

namespace services {

MicCamServices::MicCamServices(const platform::CameraProvider* provider, QObject* parent)
    : QObject(parent), m_provider(provider) {}
MicCamServices::~MicCamServices() = default;

void MicCamServices::Initialize(ISession& session) {
    // A repeated call replaces the helper, so references to the earlier one must not be kept.
    m_session = &session;
    // The helper picks its default camera now, from the cameras there are at this moment.
    m_cameraUtils.emplace(m_provider);
}

// The camera methods all go through this check, which turns a call before Initialize into an
// exception instead of an access to an empty optional.
foundation::util::CameraUtils& MicCamServices::cameraUtils() const {
    if (!m_cameraUtils)
        throw platform::IllegalOperationError(
            QStringLiteral("MicCamServices is used before Initialize: it has no camera helper yet."));
    return *m_cameraUtils;
}

bool MicCamServices::isDefaultCamera() const {
    return cameraUtils().isDefaultCamera();
}

std::shared_ptr<platform::media::Camera> MicCamServices::getCamera() {
    return cameraUtils().getCamera();
}

int MicCamServices::getCameraCount() const {
    return cameraUtils().getCameraCount();
}

} // namespace services
