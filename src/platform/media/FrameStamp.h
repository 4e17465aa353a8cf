#pragma once

#include <QImage>
#include <QVideoFrame>
#include <optional>

// A machine-readable time painted into a picture: four rows of sixteen black and white blocks across
// the bottom sixth carry 48 bits of milliseconds and a 16-bit check. The blocks are large and in
// proportion to the picture, so the time survives lossy coding and scaling and can be read back
// after decoding, which is how end-to-end latency is measured.
namespace platform::media::FrameStamp {

constexpr int kColumns = 16;
constexpr int kRows = 4;

// Height of the band the stamp takes at the bottom of a picture of this size.
int bandHeight(const QSize& size);
void paint(QImage& image, qint64 ms);
std::optional<qint64> read(const QImage& image);
// Reads planar YUV and 32-bit RGB frames; nullopt for other formats.
std::optional<qint64> read(const QVideoFrame& frame);

} // namespace platform::media::FrameStamp
