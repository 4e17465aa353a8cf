#include "Pictures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace standin::web {

namespace {

// The mask drops whatever lies above 0xRRGGBB and the top byte is set to 0xFF, so the colour is
// opaque for any input.
QColor rgb(quint32 c) {
    return QColor::fromRgb(QRgb(0xFF000000u | (c & 0xFFFFFFu)));
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QPolygonF star(QPointF centre, qreal outer, qreal inner, int points) {
    QPolygonF poly;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = i % 2 ? inner : outer;
        // Goes round in half points and starts straight up, because y grows downwards: with 5
        // points the ten corners lie 36 degrees apart from -90, outer and inner radius in turn.
        const qreal a = M_PI * i / points - M_PI / 2;
        poly << centre + QPointF(r * qCos(a), r * qSin(a));
    }
    return poly;
}

void drawMotif(QPainter& p, Motif motif, const QRectF& box, const QColor& fg) {
    const QPointF c = box.center();
    const qreal s = box.width();
    p.setPen(Qt::NoPen);
    p.setBrush(fg);
    switch (motif) {
    case Motif::Rings:
        // Largest first, since each disc covers the middle of the one before: at side 120 the
        // radii are 43.2, 28.8 and 14.4, the middle one darker.
        for (int i = 3; i >= 1; --i) {
            p.setBrush(i % 2 ? fg : fg.darker(160));
            p.drawEllipse(c, s * 0.12 * i, s * 0.12 * i);
        }
        break;
    case Motif::Diamond:
        p.drawPolygon(QPolygonF{c + QPointF(0, -s * 0.38), c + QPointF(s * 0.28, 0), c + QPointF(0, s * 0.38),
                                c + QPointF(-s * 0.28, 0)});
        break;
    case Motif::Star:
        p.drawPolygon(star(c, s * 0.4, s * 0.17, 5));
        break;
    case Motif::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(c + QPointF(-s * 0.3, s * 0.3));
        leaf.quadTo(c + QPointF(-s * 0.35, -s * 0.35), c + QPointF(s * 0.3, -s * 0.3));
        leaf.quadTo(c + QPointF(s * 0.35, s * 0.35), c + QPointF(-s * 0.3, s * 0.3));
        p.drawPath(leaf);
        break;
    }
    case Motif::Checkers: {
        // Four cells span 80% of the box: side 120 gives cells of 24, from 12 to 108.
        const qreal cell = s * 0.8 / 4;
        const QPointF origin = c - QPointF(s * 0.4, s * 0.4);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                if ((x + y) % 2 == 0)
                    p.drawRect(QRectF(origin + QPointF(x * cell, y * cell), QSizeF(cell, cell)));
            }
        }
        break;
    }
    }
}

} // namespace

QByteArray drawLogo(quint32 background, quint32 foreground, Motif motif, int side) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, and the corners outside the rounded plate are not
    // painted later, so they are cleared here.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, side);
    g.setColorAt(0, rgb(background).lighter(130));
    g.setColorAt(1, rgb(background));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, side, side), side * 0.18, side * 0.18);
    drawMotif(p, motif, QRectF(0, 0, side, side), rgb(foreground));
    // The painter has to finish with the image before it is encoded.
    p.end();
    return png(image);
}

QByteArray drawPortrait(quint32 background, quint32 foreground, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, rgb(background).lighter(150));
    g.setColorAt(1, rgb(background).darker(120));
    p.fillRect(image.rect(), g);
    // A head-and-shoulders silhouette.
    const qreal w = size.width();
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(foreground));
    p.drawEllipse(QPointF(w / 2, h * 0.38), w * 0.2, w * 0.2);
    // The shoulders reach 1.12 of the height, so the picture's lower edge cuts them off.
    p.drawRoundedRect(QRectF(w * 0.18, h * 0.62, w * 0.64, h * 0.5), w * 0.25, w * 0.25);
    p.end();
    return png(image);
}

QByteArray drawServerDefaultLogo(int side) {
    return drawLogo(0xB0B0B0, 0xFFFFFF, Motif::Rings, side);
}

} // namespace standin::web
