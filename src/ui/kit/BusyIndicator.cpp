#include "ui/kit/BusyIndicator.h"

#include "platform/core/Timer.h"
#include "ui/kit/DpiMetrics.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace ui::kit {

namespace {
struct Spoke {
    int offset;
    double alpha;
};
constexpr Spoke SPOKES[] = {{300, 0.2}, {330, 0.25}, {0, 0.3},   {30, 0.35}, {60, 0.4},  {90, 0.45},
                            {120, 0.5}, {150, 0.6},  {180, 0.7}, {210, 0.8}, {240, 0.9}, {270, 1}};
constexpr int DEGREES_PER_TICK = 30;
} // namespace

BusyIndicator::BusyIndicator(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setOpacity(0.6);
    setAntialiasing(true);
    updateImplicitSize();
}

BusyIndicator::~BusyIndicator() = default;

int BusyIndicator::intervalFor(double styleMs) {
    if (!(styleMs > 0))
        return DEFAULT_ROTATION_INTERVAL;
    // The clock counts whole milliseconds: the floor of 16.6 becomes 17, never faster.
    return int(std::ceil(std::max(styleMs, MINIMUM_ROTATION_INTERVAL)));
}

int BusyIndicator::diameterFor(double width, double height) {
    double d = std::max(std::min(width, height), double(DEFAULT_MINIMUM_SIZE));
    const bool evenWhole = d == std::floor(d) && std::fmod(d, 2) == 0;
    if (!evenWhole)
        d -= 1;
    return int(std::floor(d));
}

void BusyIndicator::setSymbolColor(const QColor& color) {
    if (color == m_symbolColor)
        return;
    m_symbolColor = color;
    emit symbolColorChanged();
    redraw();
}

void BusyIndicator::setRotationInterval(double ms) {
    if (ms == m_rotationInterval)
        return;
    m_rotationInterval = ms;
    emit rotationIntervalChanged();
    if (m_timer) {
        m_timer->stop();
        m_timer->start(intervalFor(m_rotationInterval));
    }
}

void BusyIndicator::setApplicationDpi(int dpi) {
    if (dpi == m_applicationDpi)
        return;
    m_applicationDpi = dpi;
    emit applicationDpiChanged();
    updateImplicitSize();
}

void BusyIndicator::updateImplicitSize() {
    const int size = std::max(DpiMetrics::busyIndicatorSizeFor(m_applicationDpi), DEFAULT_MINIMUM_SIZE);
    setImplicitSize(size, size);
}

void BusyIndicator::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() == m_lastDrawnSize)
        return;
    m_lastDrawnSize = newGeometry.size();
    const int d = diameterFor(newGeometry.width(), newGeometry.height());
    if (d != m_diameter) {
        m_diameter = d;
        emit diameterChanged();
    }
    redraw();
}

void BusyIndicator::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // Qt reports a change of effective visibility to every descendant of an item shown or hidden,
    // so the ancestors need no listeners of our own.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        updateRotationState();
}

void BusyIndicator::updateRotationState() {
    const bool shouldRotate = isVisible() && window() != nullptr;
    if (shouldRotate && !m_timer)
        startRotation();
    else if (!shouldRotate && m_timer)
        stopRotation();
}

void BusyIndicator::startRotation() {
    m_timer = std::make_unique<platform::Timer>(intervalFor(m_rotationInterval));
    m_timer->onTimeout([this] { tick(); });
    m_timer->start();
    emit rotatingChanged();
}

void BusyIndicator::stopRotation() {
    m_timer.reset();
    emit rotatingChanged();
}

void BusyIndicator::tick() {
    m_currentRotation += DEGREES_PER_TICK;
    if (m_currentRotation >= 360)
        m_currentRotation = 0;
    emit currentRotationChanged();
    redraw();
}

void BusyIndicator::redraw() {
    update();
}

void BusyIndicator::paint(QPainter* painter) {
    const double d = m_diameter;
    const double r = d / 2;
    const double spokeLength = d / 3.7;
    const double thickness = (d - 2 * spokeLength) / 5;
    const double e = thickness / 2;
    painter->setRenderHint(QPainter::Antialiasing);
    for (const Spoke& spoke : SPOKES) {
        QColor color = m_symbolColor;
        color.setAlphaF(float(spoke.alpha * m_symbolColor.alphaF()));
        painter->setPen(QPen(color, thickness, Qt::SolidLine, Qt::RoundCap));
        const int degrees = m_currentRotation + spoke.offset;
        const double theta = degrees * RADIANS_PER_DEGREE;
        const double from = r - e;
        const double to = r - spokeLength + e;
        painter->drawLine(QPointF(r + from * std::cos(theta), r + from * std::sin(theta)),
                          QPointF(r + to * std::cos(theta), r + to * std::sin(theta)));
    }
}

} // namespace ui::kit
