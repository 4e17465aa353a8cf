#pragma once

#include "platform/core/Observable.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>

namespace platform::media {
class AudioOutput;
}

namespace services {

// The enter-queue chime: a short, quiet two-note sound built into the program (made from its
// notes, at whatever rate and channel count the output takes, so no file is read). play() sends it
// to a sound output; a sound that cannot be played is reported as an IOErrorEvent ("ioError")
// with a text, never raised.
class QueueChime : public QObject, public platform::Observable {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 180;
    static constexpr double kVolume = 0.25;

    using OutputFactory = std::function<std::unique_ptr<platform::media::AudioOutput>()>;

    // Without a factory, the device's default output.
    explicit QueueChime(OutputFactory makeOutput = {}, QObject* parent = nullptr);
    ~QueueChime() override;

    // Returns whether the whole sound was taken by the output.
    bool play();

    // The chime's samples: 16-bit interleaved PCM.
    static QByteArray samples(int sampleRate, int channels);

private:
    void reportError(const QString& text);

    OutputFactory m_makeOutput;
    std::unique_ptr<platform::media::AudioOutput> m_output; // kept while it plays
};

} // namespace services
