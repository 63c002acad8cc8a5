#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A round glow: the colour at full strength in the centre fading linearly to
// nothing at the edge, painted once into a small picture that the scene
// graph scales up (a smooth fall-off loses nothing by it). Its strength is
// the item's opacity, so animating it repaints nothing and needs no shader of
// its own.
class RadialGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
public:
    explicit RadialGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};
