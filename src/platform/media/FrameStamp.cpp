#include "platform/media/FrameStamp.h"

#include <QPainter>
#include <functional>

namespace platform::media::FrameStamp {

namespace {

// The stamp takes the bottom sixth of the picture, in proportion to its size, so it still reads
// after the picture was scaled (a video surface showing it at twice the size, say).
constexpr int kBandParts = 24; // the picture's height in rows of blocks; the stamp takes the last 4

QRect blockRect(const QSize& size, int i) {
    const int col = i % kColumns, row = i / kColumns;
    const int x0 = size.width() * col / kColumns, x1 = size.width() * (col + 1) / kColumns;
    const int y0 = size.height() * (kBandParts - kRows + row) / kBandParts;
    const int y1 = size.height() * (kBandParts - kRows + row + 1) / kBandParts;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

bool usable(const QSize& size) {
    return size.width() >= 2 * kColumns && size.height() >= 2 * kBandParts;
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
    if (!usable(size))
        return std::nullopt;
    quint64 bits = 0;
    for (int i = 0; i < kRows * kColumns; ++i) {
        const QRect r = blockRect(size, i);
        int sum = 0, n = 0;
        for (int y = r.top() + r.height() / 4; y <= r.bottom() - r.height() / 4; ++y)
            for (int x = r.left() + r.width() / 4; x <= r.right() - r.width() / 4; ++x) {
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
    return size.height() - size.height() * (kBandParts - kRows) / kBandParts;
}

void paint(QImage& image, qint64 ms) {
    if (!usable(image.size()))
        return;
    const quint64 bits = bitsFor(ms);
    QPainter p(&image);
    p.fillRect(0, image.height() - bandHeight(image.size()), image.width(), bandHeight(image.size()),
               Qt::black);
    for (int i = 0; i < kRows * kColumns; ++i)
        if ((bits >> (kRows * kColumns - 1 - i)) & 1)
            p.fillRect(blockRect(image.size(), i), Qt::white);
}

std::optional<qint64> read(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    const QImage rgb =
        image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    return decode(rgb.size(), [&rgb](int x, int y) { return qGray(rgb.pixel(x, y)); });
}

std::optional<qint64> read(const QVideoFrame& frame) {
    // Read straight from the mapped planes: QVideoFrame::toImage() needs a GUI application.
    QVideoFrame f = frame;
    const auto format = f.pixelFormat();
    const bool planarLuma = format == QVideoFrameFormat::Format_YUV420P ||
                            format == QVideoFrameFormat::Format_NV12 ||
                            format == QVideoFrameFormat::Format_YV12;
    const bool fourBytes =
        format == QVideoFrameFormat::Format_BGRX8888 || format == QVideoFrameFormat::Format_BGRA8888 ||
        format == QVideoFrameFormat::Format_RGBX8888 || format == QVideoFrameFormat::Format_RGBA8888;
    if ((!planarLuma && !fourBytes) || !f.map(QVideoFrame::ReadOnly))
        return std::nullopt;
    const uchar* bits = f.bits(0);
    const int stride = f.bytesPerLine(0);
    std::optional<qint64> result;
    if (planarLuma) {
        // Studio-range luma puts white at 235 and black at 16; the 128 threshold serves both ranges.
        result = decode(f.size(), [bits, stride](int x, int y) { return int(bits[y * stride + x]); });
    } else {
        result = decode(f.size(), [bits, stride](int x, int y) {
            const uchar* p = bits + y * stride + x * 4;
            return (int(p[0]) + int(p[1]) + int(p[2])) / 3;
        });
    }
    f.unmap();
    return result;
}

} // namespace platform::media::FrameStamp
