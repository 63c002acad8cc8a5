// The glow's fall-off: full colour in the middle of a wide area, nothing at
// its edges, falling steadily outwards, the same on every side.

#include "ui/theme/soft_glow.h"

#include <QTest>

class TestSoftGlow : public QObject
{
    Q_OBJECT
private slots:
    void falloff_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("glowRadius");
        QTest::addColumn<qreal>("spread");
        QTest::addColumn<qreal>("cornerRadius");
        // The logo's circle (77 px, glow 8, spread 0.1) and a wide card.
        QTest::newRow("logo") << 186.0 << 186.0 << 8.0 << 0.1 << 46.5;
        QTest::newRow("card") << 300.0 << 120.0 << 14.0 << 0.0 << 10.0;
    }

    void falloff()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, height);
        QFETCH(qreal, glowRadius);
        QFETCH(qreal, spread);
        QFETCH(qreal, cornerRadius);
        const QColor mint = QColor::fromRgbF(0.24f, 1.0f, 0.75f, 0.55f);
        auto alpha = [&](qreal u, qreal v) {
            return SoftGlow::sample(mint, glowRadius, spread, cornerRadius, width, height, u, v).alphaF();
        };
        QVERIFY(alpha(0.5, 0.5) > 0.5 * 0.55);
        QVERIFY(alpha(0.5, 0.5) <= 0.55 + 1e-6);
        QCOMPARE(alpha(0.0, 0.5), 0.0);
        QCOMPARE(alpha(0.5, 1.0), 0.0);
        QCOMPARE(alpha(0.0, 0.0), 0.0);
        qreal last = alpha(0.5, 0.5);
        for (qreal u = 0.45; u > 0; u -= 0.05) {
            const qreal a = alpha(u, 0.5);
            QVERIFY2(a <= last + 1e-9, qPrintable(QStringLiteral("rises at u=%1").arg(u)));
            QVERIFY(qAbs(a - alpha(1.0 - u, 0.5)) < 1e-9); // left and right alike
            last = a;
        }
        // Premultiplied: the colour never outshines its alpha.
        const QColor c = SoftGlow::sample(mint, glowRadius, spread, cornerRadius, width, height, 0.4, 0.45);
        QVERIFY(c.greenF() <= c.alphaF() + 1e-6);
        QVERIFY(qAbs(c.redF() / c.alphaF() - mint.redF()) < 0.01);
    }
};

QTEST_GUILESS_MAIN(TestSoftGlow)
#include "test_soft_glow.moc"
