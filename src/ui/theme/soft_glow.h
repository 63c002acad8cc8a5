#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The soft glow of a rounded rectangle, computed on the CPU once per size and
// colour and drawn as a picture: the same fall-off as Qt5Compat's
// RectangularGlow (a smoothstep from each edge, multiplied, then the spread
// curve), without loading the graphical-effects module and its shader compiler
// or running a shader every frame. Size the item to the glowing area: the
// target plus glowRadius and cornerRadius on each side, centred on it.
class SoftGlow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal glowRadius READ glowRadius WRITE setGlowRadius NOTIFY glowRadiusChanged)
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY spreadChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
public:
    explicit SoftGlow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal glowRadius() const { return m_glowRadius; }
    void setGlowRadius(qreal radius);
    qreal spread() const { return m_spread; }
    void setSpread(qreal spread);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    void paint(QPainter *painter) override;

    // The glow's premultiplied colour at (u, v) in 0..1 of an area of
    // `width` × `height` pixels.
    static QColor sample(const QColor &color, qreal glowRadius, qreal spread, qreal cornerRadius, qreal width,
                         qreal height, qreal u, qreal v);

signals:
    void colorChanged();
    void glowRadiusChanged();
    void spreadChanged();
    void cornerRadiusChanged();

private:
    QColor m_color = Qt::white;
    qreal m_glowRadius = 0;
    qreal m_spread = 0;
    qreal m_cornerRadius = 0;
};
