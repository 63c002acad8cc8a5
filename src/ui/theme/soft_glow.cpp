/*
 * Builds the glow pixel by pixel in an image and draws that image over the item. The setters drop
 * unchanged values, then store the new one, ask for a repaint and emit. paint() calls sample() for
 * every pixel; sample() holds the whole fall-off and depends on its arguments alone.
 */
#include "ui/theme/soft_glow.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

qreal smoothstep(qreal e0, qreal e1, qreal x)
{
    const qreal t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

qreal linearstep(qreal e0, qreal e1, qreal x)
{
    return std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
}

} // namespace

SoftGlow::SoftGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void SoftGlow::setGlowRadius(qreal radius)
{
    // The comparison is relative, so while the stored value is 0 only an exact 0 counts as
    // unchanged.
    if (qFuzzyCompare(radius, m_glowRadius))
        return;
    m_glowRadius = radius;
    update();
    emit glowRadiusChanged();
}

void SoftGlow::setSpread(qreal spread)
{
    if (qFuzzyCompare(spread, m_spread))
        return;
    m_spread = spread;
    update();
    emit spreadChanged();
}

void SoftGlow::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    update();
    emit cornerRadiusChanged();
}

QColor SoftGlow::sample(const QColor &color, qreal glowRadius, qreal spread, qreal cornerRadius, qreal width,
                        qreal height, qreal u, qreal v)
{
    if (width <= 0 || height <= 0)
        return QColor(0, 0, 0, 0);
    const qreal inverseSpread = 1.0 - spread;
    // The fade length as a share of the width; relativeY is the same length as a share of the
    // height. With glowRadius 10, cornerRadius 5, spread 0 and 100 × 50 pixels, relativeX is 20 /
    // 100 = 0.2 and relativeY is 0.4, which is 20 pixels either way.
    const qreal relativeX = (inverseSpread * inverseSpread * glowRadius + cornerRadius * 2.0) / width;
    const qreal relativeY = relativeX * (width / height);
    const qreal halfSpread = spread / 2.0;
    // Each factor rises with the distance to the nearer edge. In the example above, u = 0.1 and v
    // = 0.5 give 0.5 * 1, and squaring below makes k 0.25 for an opaque colour.
    const qreal alpha = smoothstep(0.0, relativeX, 0.5 - std::abs(0.5 - u))
                        * smoothstep(0.0, relativeY, 0.5 - std::abs(0.5 - v));
    const qreal m = linearstep(halfSpread, 1.0 - halfSpread, alpha);
    const qreal k = m * m * color.alphaF();
    return QColor::fromRgbF(float(color.redF() * k), float(color.greenF() * k), float(color.blueF() * k), float(k));
}

void SoftGlow::paint(QPainter *painter)
{
    // The image is in device pixels, so both radii are scaled by dpr too; otherwise the fade would
    // shrink on dense displays.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int w = qMax(1, qCeil(width() * dpr));
    const int h = qMax(1, qCeil(height() * dpr));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const qreal v = (y + 0.5) / h;
        for (int x = 0; x < w; ++x) {
            const QColor c = sample(m_color, m_glowRadius * dpr, m_spread, m_cornerRadius * dpr, w, h, (x + 0.5) / w, v);
            // sample() has already multiplied by alpha, as the image format requires, so the
            // channels are only packed here.
            line[x] = qRgba(qRound(c.redF() * 255), qRound(c.greenF() * 255), qRound(c.blueF() * 255),
                            qRound(c.alphaF() * 255));
        }
    }
    painter->drawImage(QRectF(0, 0, width(), height()), image);
}
