// The background's round glow: full colour in the centre, fading linearly to
// nothing at the rim, nothing outside it.
#include "ui/theme/radial_glow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class TestRadialGlow : public QObject
{
    Q_OBJECT
private slots:
    void fallsOffLinearly()
    {
        RadialGlow glow;
        glow.setSize(QSizeF(200, 200));
        glow.setColor(QColor(QStringLiteral("#29E7FF")));
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            glow.paint(&painter);
        }
        auto alphaAt = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
        QVERIFY(alphaAt(100, 100) >= 250);
        QCOMPARE(QColor(image.pixel(100, 100)).rgb() & 0xFFFFFF, QColor(QStringLiteral("#29E7FF")).rgb() & 0xFFFFFF);
        QVERIFY(qAbs(alphaAt(150, 100) - 128) <= 8); // half way out: half strength
        QVERIFY(qAbs(alphaAt(100, 50) - 128) <= 8);   // the same in every direction
        QVERIFY(alphaAt(199, 100) <= 6);
        QCOMPARE(alphaAt(2, 2), 0);                    // corners lie outside the circle
    }
};

QTEST_MAIN(TestRadialGlow)
#include "test_radial_glow.moc"
