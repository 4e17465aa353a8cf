/*
 * Produces a test picture on a timer instead of reading a device. tick() has a frame painted from
 * the mode's size, a running number and the wall clock, and delivers it with the monotonic time.
 * paintFrame() draws straight into the mapped video frame: bars, a moving square, the number and
 * time as digits, then the stamp.
 */
#include "platform/media/SyntheticCamera.h"

#include "platform/media/FrameStamp.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QTimeZone>
#include <QVideoFrameFormat>
#include <array>
#include <cmath>

namespace platform::media {

namespace {

// Segments a to g of each digit, bit 0 = a (top), clockwise, g in the middle.
constexpr std::array<quint8, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Draws digits from seven bars, and colon and full stop from dots; other characters leave a gap.
// At height 40 a stroke is 5 thick, a digit moves x on by 30 (20 for itself, 10 of space) and
// other characters by 15.
void paintDigits(QPainter& p, QPoint at, int height, const QString& text) {
    const int w = height / 2, t = std::max(2, height / 8);
    int x = at.x();
    const int y = at.y();
    for (const QChar c : text) {
        if (c.isDigit()) {
            const quint8 s = kSegments[size_t(c.digitValue())];
            const QRect segs[7] = {{x, y, w, t},
                                   {x + w - t, y, t, height / 2},
                                   {x + w - t, y + height / 2, t, height / 2},
                                   {x, y + height - t, w, t},
                                   {x, y + height / 2, t, height / 2},
                                   {x, y, t, height / 2},
                                   {x, y + (height - t) / 2, w, t}};
            for (int i = 0; i < 7; ++i)
                if (s & (1 << i))
                    p.fillRect(segs[i], Qt::white);
            x += w + t * 2;
        } else {
            if (c == u':') {
                p.fillRect(x, y + height / 4, t, t, Qt::white);
                p.fillRect(x, y + height * 3 / 4 - t, t, t, Qt::white);
            } else if (c == u'.') {
                p.fillRect(x, y + height - t, t, t, Qt::white);
            }
            x += t * 3;
        }
    }
}

} // namespace

SyntheticCamera::SyntheticCamera(QString name, int index, QObject* parent)
    : Camera(std::move(name), index, parent) {
    m_timer.onTimeout([this] { tick(); });
}

SyntheticCamera::~SyntheticCamera() = default;

void SyntheticCamera::startCapture() {
    // The timer takes whole milliseconds: 15 fps gives 66.7, rounded to 67. The floor of 1 keeps
    // very high rates from giving 0.
    m_timer.start(std::max(1, int(std::lround(1000.0 / fps()))));
}

void SyntheticCamera::stopCapture() {
    m_timer.stop();
}

void SyntheticCamera::modeApplied() {
    // The interval is what needs renewing; tick() reads the size afresh for each frame.
    startCapture();
}

void SyntheticCamera::tick() {
    const auto& clock = Clock::instance();
    deliverFrame(paintFrame(QSize(width(), height()), m_frameNumber++, clock.now(), name()), clock.elapsed());
}

QVideoFrame SyntheticCamera::paintFrame(const QSize& size, qint64 number, qint64 wallClockMs,
                                        const QString& title) {
    const auto format = QVideoFrameFormat::pixelFormatFromImageFormat(QImage::Format_RGB32);
    QVideoFrame frame(QVideoFrameFormat(size, format));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Wraps the frame's own memory, so the row stride comes from the frame and painting must end
    // before unmap().
    QImage image(frame.bits(0), size.width(), size.height(), frame.bytesPerLine(0), QImage::Format_RGB32);
    {
        // The block ends this painter before the stamp is painted and the frame unmapped.
        QPainter p(&image);
        const int band = FrameStamp::bandHeight(size);
        const int h = size.height() - band;
        static constexpr std::array<QRgb, 8> bars = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                                     0xC000C0, 0xC00000, 0x0000C0, 0x202020};
        for (int i = 0; i < int(bars.size()); ++i) {
            // Neighbours share an edge, so rounding leaves no gaps: at width 100 the second bar
            // spans 12 to 25 and the third 25 to 37.
            const int x0 = size.width() * i / int(bars.size()),
                      x1 = size.width() * (i + 1) / int(bars.size());
            p.fillRect(x0, 0, x1 - x0, h, QColor(bars[size_t(i)]));
        }
        // A square that sweeps to and fro shows motion (and gives the encoder inter frames to code).
        const int side = std::max(8, h / 4);
        const int travel = std::max(1, size.width() - side);
        const int step = int((number * 8) % (2 * travel));
        // With a width of 320 and a side of 60, travel is 260: frame 30 is at 240, and frame 40,
        // at step 320, has turned back to 200.
        const int x = step < travel ? step : 2 * travel - step;
        p.fillRect(x, h / 2 - side / 2, side, side, Qt::white);

        // Counter and time in seven-segment digits: no fonts, so it paints without a GUI application.
        const int digitHeight = std::max(10, h / 8);
        // Holds two rows of digits with 4 pixels above, between and below them.
        const QRect textBox(4, 4, size.width() - 8, 2 * digitHeight + 12);
        p.fillRect(textBox, QColor(0, 0, 0, 160));
        const auto time =
            QDateTime::fromMSecsSinceEpoch(wallClockMs, QTimeZone::utc()).toString("HH:mm:ss.zzz");
        paintDigits(p, QPoint(8, 8), digitHeight, QString::number(number));
        paintDigits(p, QPoint(8, 12 + digitHeight), digitHeight, time);
        // Drawing text with a font needs a QGuiApplication; without one the title is left out.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QFont font;
            font.setPixelSize(std::max(8, digitHeight * 2 / 3));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(textBox.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignTop, title);
        }
    }
    FrameStamp::paint(image, wallClockMs);
    frame.unmap();
    return frame;
}

} // namespace platform::media
