#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>
#include <memory>

namespace platform {
class Timer;
}

namespace ui::kit {

// The busy spinner: twelve round-capped spokes of rising alpha, turned 30 degrees per tick. It runs
// its timer only while it is effectively visible (itself and every ancestor) and in a window, so a
// hidden spinner costs nothing; it keeps its rotation between runs.
class BusyIndicator : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Styles: the spokes' colour, and milliseconds per step (unset: 50; never below 16.6).
    Q_PROPERTY(QColor symbolColor READ symbolColor WRITE setSymbolColor NOTIFY symbolColorChanged)
    Q_PROPERTY(double rotationInterval READ rotationInterval WRITE setRotationInterval RESET
                   resetRotationInterval NOTIFY rotationIntervalChanged)
    Q_PROPERTY(int applicationDpi READ applicationDpi WRITE setApplicationDpi NOTIFY applicationDpiChanged)
    Q_PROPERTY(int currentRotation READ currentRotation NOTIFY currentRotationChanged)
    Q_PROPERTY(int diameter READ diameter NOTIFY diameterChanged)
    Q_PROPERTY(bool rotating READ isRotating NOTIFY rotatingChanged)

public:
    static constexpr int DEFAULT_ROTATION_INTERVAL = 50;
    static constexpr int DEFAULT_MINIMUM_SIZE = 20;
    static constexpr double MINIMUM_ROTATION_INTERVAL = 16.6;
    static constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180;

    explicit BusyIndicator(QQuickItem* parent = nullptr);
    ~BusyIndicator() override;

    QColor symbolColor() const { return m_symbolColor; }
    void setSymbolColor(const QColor& color);
    double rotationInterval() const { return m_rotationInterval; }
    void setRotationInterval(double ms);
    void resetRotationInterval() { setRotationInterval(0); }
    int applicationDpi() const { return m_applicationDpi; }
    void setApplicationDpi(int dpi);
    int currentRotation() const { return m_currentRotation; }
    int diameter() const { return m_diameter; }
    bool isRotating() const { return m_timer != nullptr; }

    // The timer's period for a style value: 0 or less means unset.
    static int intervalFor(double styleMs);
    // The spinner's diameter for a laid-out size.
    static int diameterFor(double width, double height);

    void paint(QPainter* painter) override;

signals:
    void symbolColorChanged();
    void rotationIntervalChanged();
    void applicationDpiChanged();
    void currentRotationChanged();
    void diameterChanged();
    void rotatingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updateRotationState();
    void startRotation();
    void stopRotation();
    void tick();
    void redraw();
    void updateImplicitSize();

    QColor m_symbolColor{Qt::black};
    double m_rotationInterval = 0;
    int m_applicationDpi = 160;
    int m_currentRotation = 0;
    int m_diameter = DEFAULT_MINIMUM_SIZE;
    QSizeF m_lastDrawnSize{-1, -1};
    std::unique_ptr<platform::Timer> m_timer;
};

} // namespace ui::kit
