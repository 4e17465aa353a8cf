#pragma once

#include "foundation/util/CameraUtils.h"
#include "platform/core/Observable.h"
#include "services/IMicCamServices.h"

#include <QObject>
#include <optional>

namespace services {

// The cameras of the device in turn, through the camera helper made at Initialize. Used before
// Initialize, every operation raises IllegalOperationError.
class MicCamServices : public QObject, public platform::Observable, public IMicCamServices {
    Q_OBJECT
public:
    // Without a provider, the camera helper asks the platform's installed one.
    explicit MicCamServices(const platform::CameraProvider* provider = nullptr, QObject* parent = nullptr);
    ~MicCamServices() override;

    void Initialize(ISession& session) override;

    MicrophoneInfo* SelectedMicrophoneInfo() const override { return nullptr; }
    CameraInfo* SelectedCameraInfo() const override { return nullptr; }
    bool isDefaultCamera() const override;
    std::shared_ptr<platform::media::Camera> getCamera() override;
    int getCameraCount() const override;

private:
    foundation::util::CameraUtils& cameraUtils() const;

    const platform::CameraProvider* m_provider;
    ISession* m_session = nullptr;
    mutable std::optional<foundation::util::CameraUtils> m_cameraUtils;
};

} // namespace services
