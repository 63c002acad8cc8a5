#include "ui/theme/radial_glow.h"

#include <QPainter>
#include <QRadialGradient>

namespace {
// Enough for a fall-off that spans hundreds of pixels once scaled.
constexpr int kPictureSize = 128;
} // namespace

RadialGlow::RadialGlow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setTextureSize(QSize(kPictureSize, kPictureSize));
}

void RadialGlow::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void RadialGlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Qt may size the picture after the item again; keep it small.
    if (textureSize() != QSize(kPictureSize, kPictureSize))
        setTextureSize(QSize(kPictureSize, kPictureSize));
}

void RadialGlow::paint(QPainter *painter)
{
    // Item coordinates; Qt scales them onto the small picture.
    const QRectF area = boundingRect();
    QColor clear = m_color;
    clear.setAlpha(0);
    QRadialGradient gradient(area.center(), area.width() / 2);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, clear);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(area);
}
