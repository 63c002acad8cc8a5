/*
 * Draws a single line of text with a gradient pen. Text and font changes go through relayout(),
 * which measures anew and asks for a repaint. Colour changes only ask for a repaint, because they
 * leave the size alone.
 */
#include "ui/theme/gradient_text.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QLinearGradient>
#include <QPainter>

GradientText::GradientText(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    relayout();
}

void GradientText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    relayout();
    emit textChanged();
}

void GradientText::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    relayout();
    emit fontChanged();
}

void GradientText::setStartColor(const QColor &color)
{
    if (color == m_start)
        return;
    m_start = color;
    update();
    emit colorsChanged();
}

void GradientText::setEndColor(const QColor &color)
{
    if (color == m_end)
        return;
    m_end = color;
    update();
    emit colorsChanged();
}

void GradientText::relayout()
{
    const QFontMetricsF metrics(m_font);
    // Rounded up so that the measured text fits in whole units: an advance of 41.2 gives a width
    // of 42.
    setImplicitSize(qCeil(metrics.horizontalAdvance(m_text)), qCeil(metrics.height()));
    update();
}

void GradientText::paint(QPainter *painter)
{
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(m_font);
    painter->setPen(QPen(QBrush(gradient), 0));
    // drawText takes the baseline, so the ascent is added to bring the top of the line to y = 0.
    painter->drawText(QPointF(0, QFontMetricsF(m_font).ascent()), m_text);
}
