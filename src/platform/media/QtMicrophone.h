#pragma once

#include "platform/media/Ffmpeg.h"
#include "platform/media/Microphone.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <memory>

class QAudioSource;
class QIODevice;

namespace platform::media {

// A real microphone through Qt Multimedia. When the device cannot capture 16-bit mono at the rate
// itself, its own format is converted.
class QtMicrophone : public Microphone {
    Q_OBJECT
public:
    QtMicrophone(const QAudioDevice& device, int index, QObject* parent = nullptr);
    ~QtMicrophone() override;

protected:
    void startCapture() override;
    void stopCapture() override;
    void rateApplied() override;

private:
    void readAvailable();

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_io = nullptr;
    ff::SwrPtr m_convert;
};

} // namespace platform::media
