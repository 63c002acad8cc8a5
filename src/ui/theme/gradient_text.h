#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One line of text painted with a diagonal gradient from its top left corner
// (startColor) to its bottom right corner (endColor). Painted once into a
// picture, so no extra render pass and no shader effect module is needed.
class GradientText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QColor startColor READ startColor WRITE setStartColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor endColor READ endColor WRITE setEndColor NOTIFY colorsChanged)
public:
    explicit GradientText(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    QColor startColor() const { return m_start; }
    void setStartColor(const QColor &color);
    QColor endColor() const { return m_end; }
    void setEndColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void textChanged();
    void fontChanged();
    void colorsChanged();

private:
    void relayout();

    QString m_text;
    QFont m_font;
    QColor m_start = Qt::white;
    QColor m_end = Qt::white;
};
