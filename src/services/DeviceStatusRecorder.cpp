/*
 * Subscribes to a device's status events on construction, passes each one to the error services
 * under guard, and unsubscribes on destruction, so the device must outlive the recorder.
 */
#include "services/DeviceStatusRecorder.h"

#include "platform/core/ErrorEvents.h"
#include "platform/core/EventDispatcher.h"
#include "services/ErrorServices.h"

namespace services {

// The cast gives null for a missing device or one that is no event dispatcher.
DeviceStatusRecorder::DeviceStatusRecorder(QObject* device)
    : m_dispatcher(dynamic_cast<platform::EventDispatcher*>(device)) {
    if (m_dispatcher)
        m_dispatcher->addEventListener(platform::StatusEvent::STATUS, this, &DeviceStatusRecorder::onStatus);
}

DeviceStatusRecorder::~DeviceStatusRecorder() {
    if (m_dispatcher)
        m_dispatcher->removeListenersOf(this);
}

void DeviceStatusRecorder::onStatus(platform::StatusEvent& e) {
    ErrorServices::guard([&] { ErrorServices::RecordStatusEvent(e); });
}

} // namespace services
