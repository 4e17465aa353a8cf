/*
 * Mirrors a microphone's properties into fields of its own, so that observers get change
 * notifications from this object. Refresh() reads the device by property name and passes what it
 * finds to writeProperty, while setLoopBack() goes the other way and calls into the device.
 * Nothing here polls or listens to the device: after construction the fields follow it when
 * Refresh() is called again. Both run inside ErrorServices::guard.
 */
#include "services/MicrophoneInfo.h"

#include "services/ErrorServices.h"

#include <QVariant>

namespace services {

// The device must be moved into m_device before m_statusRecorder is built from m_device.get(); the
// order of the member declarations in the class ensures this.
MicrophoneInfo::MicrophoneInfo(std::shared_ptr<platform::media::Microphone> device, QObject* parent)
    : QObject(parent), m_device(std::move(device)) {
    Refresh();
}

MicrophoneInfo::~MicrophoneInfo() = default;

void MicrophoneInfo::Refresh() {
    ErrorServices::guard([&] {
        const QObject* d = m_device.get();
        // The type of v selects the type that is read, so it has to match the field. The same
        // pattern repeats for the properties below.
        if (double v{}; readDeviceProperty(d, "activityLevel", v))
            writeProperty(this, m_activityLevel, v, "activityLevel", &MicrophoneInfo::activityLevelChanged);
        if (double v{}; readDeviceProperty(d, "gain", v))
            writeProperty(this, m_gain, v, "gain", &MicrophoneInfo::gainChanged);
        if (int v{}; readDeviceProperty(d, "index", v))
            writeProperty(this, m_index, v, "index", &MicrophoneInfo::indexChanged);
        if (bool v{}; readDeviceProperty(d, "muted", v))
            writeProperty(this, m_muted, v, "muted", &MicrophoneInfo::mutedChanged);
        if (QString v{}; readDeviceProperty(d, "name", v))
            writeProperty(this, m_name, v, "name", &MicrophoneInfo::nameChanged);
        if (int v{}; readDeviceProperty(d, "rate", v))
            writeProperty(this, m_rate, v, "rate", &MicrophoneInfo::rateChanged);
        if (double v{}; readDeviceProperty(d, "silenceLevel", v))
            writeProperty(this, m_silenceLevel, v, "silenceLevel", &MicrophoneInfo::silenceLevelChanged);
        if (int v{}; readDeviceProperty(d, "silenceTimeout", v))
            writeProperty(this, m_silenceTimeout, v, "silenceTimeout",
                          &MicrophoneInfo::silenceTimeoutChanged);
        // The device spells this property differently from this class: the first string must match
        // the device, the second the property declared here.
        if (bool v{}; readDeviceProperty(d, "echoSuppression", v))
            writeProperty(this, m_useEchoSupression, v, "useEchoSupression",
                          &MicrophoneInfo::useEchoSupressionChanged);
    });
}

void MicrophoneInfo::setLoopBack(bool value) {
    ErrorServices::guard([&] {
        // A device that offers loop-back is switched as the older service did: on twice, then off
        // for false.
        QObject* d = m_device.get();
        // The lookup needs the full signature and gives -1 when the method does not exist; a null
        // device or one without loop-back is skipped.
        if (d && d->metaObject()->indexOfMethod("setLoopBack(bool)") >= 0) {
            QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, true));
            QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, true));
            if (!value)
                QMetaObject::invokeMethod(d, "setLoopBack", Q_ARG(bool, false));
        }
        // Runs even when the device was skipped, so loopBack holds the value last asked for, not a
        // state read back from the device.
        writeProperty(this, m_loopBack, value, "loopBack", &MicrophoneInfo::loopBackChanged);
    });
}

} // namespace services
