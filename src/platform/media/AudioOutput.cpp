/*
 * Chooses the sound output: the default device if there is one and QtAudioOutput can be created on
 * it, otherwise a NullAudioOutput, so callers need no null check.
 */
#include "platform/media/AudioOutput.h"

#include "platform/media/QtAudioOutput.h"

#include <QMediaDevices>

namespace platform::media {

AudioOutput::~AudioOutput() = default;

std::unique_ptr<AudioOutput> AudioOutput::createDefault() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isNull())
        if (auto out = QtAudioOutput::create(device))
            return out;
    return std::make_unique<NullAudioOutput>();
}

} // namespace platform::media
