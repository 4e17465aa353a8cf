#include "platform/media/FrameStamp.h"

#include <QPainter>
#include <functional>

namespace platform::media::FrameStamp {

namespace {

struct Grid {
    int blockWidth = 0;
    int blockHeight = 0;
    int top = 0;
    bool valid() const { return blockWidth >= 2 && blockHeight >= 2 && top >= 0; }
};

Grid gridFor(const QSize& size) {
    Grid g;
    g.blockWidth = size.width() / kColumns;
    if (g.blockWidth >= 8)
        g.blockWidth &= ~7;
    g.blockHeight = std::max(8, (size.height() / 30) & ~7);
    g.top = size.height() - kRows * g.blockHeight;
    return g;
}

quint16 check(quint64 value) {
    const quint16 a = quint16(value), b = quint16(value >> 16), c = quint16(value >> 32);
    return quint16((a ^ quint16(b * 3) ^ quint16(c * 7)) ^ 0xA5C3);
}

quint64 bitsFor(qint64 ms) {
    const quint64 time = quint64(ms) & 0xFFFFFFFFFFFFull;
    return (time << 16) | check(time);
}

// Averages the middle half of each block, through `luma(x, y)`.
std::optional<qint64> decode(const QSize& size, const std::function<int(int, int)>& luma) {
    const Grid g = gridFor(size);
    if (!g.valid())
        return std::nullopt;
    quint64 bits = 0;
    for (int i = 0; i < kRows * kColumns; ++i) {
        const int x0 = (i % kColumns) * g.blockWidth, y0 = g.top + (i / kColumns) * g.blockHeight;
        int sum = 0, n = 0;
        for (int y = y0 + g.blockHeight / 4; y < y0 + g.blockHeight * 3 / 4; ++y)
            for (int x = x0 + g.blockWidth / 4; x < x0 + g.blockWidth * 3 / 4; ++x) {
                sum += luma(x, y);
                ++n;
            }
        bits = (bits << 1) | ((n && sum / n > 128) ? 1u : 0u);
    }
    const quint64 time = bits >> 16;
    if (check(time) != quint16(bits))
        return std::nullopt;
    return qint64(time);
}

} // namespace

int bandHeight(const QSize& size) {
    return kRows * gridFor(size).blockHeight;
}

void paint(QImage& image, qint64 ms) {
    const Grid g = gridFor(image.size());
    if (!g.valid())
        return;
    const quint64 bits = bitsFor(ms);
    QPainter p(&image);
    p.fillRect(0, g.top, image.width(), image.height() - g.top, Qt::black);
    for (int i = 0; i < kRows * kColumns; ++i)
        if ((bits >> (kRows * kColumns - 1 - i)) & 1)
            p.fillRect((i % kColumns) * g.blockWidth, g.top + (i / kColumns) * g.blockHeight, g.blockWidth,
                       g.blockHeight, Qt::white);
}

std::optional<qint64> read(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    return decode(rgb.size(), [&rgb](int x, int y) { return qGray(rgb.pixel(x, y)); });
}

std::optional<qint64> read(const QVideoFrame& frame) {
    QVideoFrame f = frame;
    const auto format = f.pixelFormat();
    if (format != QVideoFrameFormat::Format_YUV420P && format != QVideoFrameFormat::Format_NV12)
        return read(f.toImage());
    if (!f.map(QVideoFrame::ReadOnly))
        return std::nullopt;
    const uchar* y = f.bits(0);
    const int stride = f.bytesPerLine(0);
    // Studio-range luma puts white at 235 and black at 16; the 128 threshold serves both ranges.
    auto result = decode(f.size(), [y, stride](int px, int py) { return int(y[py * stride + px]); });
    f.unmap();
    return result;
}

} // namespace platform::media::FrameStamp
