// The ordered writer must print every value exactly as QJsonDocument does:
// the command line's output and the stored forms depend on it.
#include "domain/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <iterator>
#include <limits>

namespace {

// QJsonDocument takes an array or an object at the top, so the value travels in a one-element
// array and the two brackets are cut off again: [true] has 6 bytes, and mid(1, 4) leaves true.
QByteArray documentText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// Prints the value as the single member of an ordered object and cuts the frame away. The opening
// takes 5 bytes and the closing brace 1, so {"k":true} with its 10 bytes gives mid(5, 4), which is
// true. A longer key would need both numbers changed.
QByteArray orderedText(const QJsonValue &value)
{
    OrderedJson o;
    o.add(QStringLiteral("k"), value);
    const QByteArray text = o.toJsonText();
    return text.mid(5, text.size() - 6); // {"k":…}
}

QString randomText(QRandomGenerator &rng)
{
    // Every hard kind of character: controls, quote, backslash, two- and
    // three-byte UTF-8, pairs and unpaired halves of surrogates, U+2028.
    static const char16_t pool[] = {0x00, 0x01, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x1f, 0x20, u'"', u'\\', u'/', u'a',
                                    0x7f, 0x80, 0xe9, 0x7ff, 0x800, 0x2028, 0xfffd, 0xffff, 0xd83d, 0xde00, 0xdbff,
                                    0xdc00};
    QString s;
    // The length runs from 0 to 11, so empty texts occur too. Units are drawn one by one, which
    // lets surrogate halves meet as a valid pair or stand alone by chance.
    const int n = int(rng.bounded(12));
    for (int i = 0; i < n; ++i)
        s += QChar(pool[rng.bounded(int(std::size(pool)))]);
    return s;
}

QJsonValue randomValue(QRandomGenerator &rng, int depth)
{
    // Cases 6 and 7 build containers and can be drawn at depths 0 to 2. From depth 3 on the draw
    // stops at 5, which leaves scalars and ends the recursion after three nested containers.
    switch (rng.bounded(depth > 2 ? 6 : 8)) {
    case 0: return QJsonValue(QJsonValue::Null);
    case 1: return QJsonValue(rng.bounded(2) == 1);
    // Shifting right by 0 to 63 bits spreads the integers over all magnitudes; without it nearly
    // all would have 18 or 19 digits. A shift of 63 leaves 0 or -1.
    case 2: return QJsonValue(qint64(rng.generate64()) >> rng.bounded(64));
    // A factor from -0.5 up to 0.5 is scaled by a power of ten between -20 and 19, so both tiny
    // and very large doubles appear.
    case 3: return QJsonValue((rng.generateDouble() - 0.5) * std::pow(10.0, rng.bounded(40) - 20));
    // Whole numbers from -500000 to 499999 held as doubles, which must print like the document
    // prints them.
    case 4: return QJsonValue(double(qint64(rng.bounded(1000000)) - 500000));
    case 5: return QJsonValue(randomText(rng));
    case 6: {
        QJsonArray a;
        for (int i = int(rng.bounded(4)); i > 0; --i)
            a.append(randomValue(rng, depth + 1));
        return a;
    }
    default: {
        // Up to three inserts are made. A repeated random key replaces the earlier member, so the
        // object may end up smaller than the count drawn.
        QJsonObject o;
        for (int i = int(rng.bounded(4)); i > 0; --i)
            o.insert(randomText(rng), randomValue(rng, depth + 1));
        return o;
    }
    }
}

} // namespace

class TestOrderedJson : public QObject
{
    Q_OBJECT

private slots:
    void valuesAsTheDocumentWritesThem_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        // QJsonArray stores an undefined value as null, so the ordered writer has to print null
        // for it as well.
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("zero") << QJsonValue(0);
        QTest::newRow("negative integer") << QJsonValue(qint64(-42));
        QTest::newRow("largest integer") << QJsonValue(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest integer") << QJsonValue(std::numeric_limits<qint64>::min());
        QTest::newRow("whole double") << QJsonValue(3.0);
        // 1e18 is a whole number that still fits a 64-bit integer; 1e300 in the next row is far
        // beyond that range.
        QTest::newRow("big whole double") << QJsonValue(1e18);
        QTest::newRow("huge double") << QJsonValue(1e300);
        QTest::newRow("fraction") << QJsonValue(0.1);
        QTest::newRow("negative zero") << QJsonValue(-0.0);
        // JSON has no notation for infinity or NaN, and QJsonDocument writes null for both.
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity());
        QTest::newRow("nan") << QJsonValue(std::numeric_limits<double>::quiet_NaN());
        QTest::newRow("empty text") << QJsonValue(QString());
        QTest::newRow("escapes") << QJsonValue(QStringLiteral("a\"b\\c/d\b\f\n\r\t\x01\x1f"));
        QTest::newRow("delete and latin") << QJsonValue(QStringLiteral("\x7f é ß"));
        QTest::newRow("line separator") << QJsonValue(QString(QChar(0x2028)));
        QTest::newRow("emoji pair") << QJsonValue(QString::fromUtf8("😀"));
        // A high half followed by an ordinary character. In the row "high half at the end" nothing
        // follows at all, so a writer looking for the partner must check the length first.
        QTest::newRow("lone high half") << QJsonValue(QString(QChar(0xd83d)) + QLatin1Char('x'));
        QTest::newRow("lone low half") << QJsonValue(QString(QChar(0xde00)));
        QTest::newRow("high half at the end") << QJsonValue(QStringLiteral("ab") + QChar(0xdbff));
        // QJsonObject keeps its keys sorted, so "a" comes out before "b" although it is given
        // second. The ordered writer keeps the order of its own members, not that of an object
        // nested in a value.
        QTest::newRow("nested") << QJsonValue(QJsonObject{{"b", QJsonArray{1, 2.5, "x", QJsonValue::Null}},
                                                         {"a", QJsonObject{{"é", true}}}});
    }
    void valuesAsTheDocumentWritesThem()
    {
        QFETCH(QJsonValue, value);
        QCOMPARE(orderedText(value), documentText(value));
    }

    // Many random values, each compared with the document's text.
    void randomValuesAsTheDocumentWritesThem()
    {
        // The fixed seed repeats the same sequence on every run of a build, so the case number in
        // a failure message leads back to the same value.
        QRandomGenerator rng(2027);
        for (int i = 0; i < 20000; ++i) {
            const QJsonValue value = randomValue(rng, 0);
            const QByteArray expected = documentText(value);
            const QByteArray actual = orderedText(value);
            // Compared by hand so that the message can carry the case number. The two-text form of
            // arg fills %2 and %3 in one pass, so a percent sign in the first text is not taken
            // for a placeholder.
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("case %1: %2 instead of %3")
                                     .arg(i)
                                     .arg(QString::fromUtf8(actual), QString::fromUtf8(expected))));
        }
    }

    // The expected text is spelled out here because QJsonDocument would sort the keys and cannot
    // serve as the model. Keys go through the same escaping as values, an object without members
    // prints {}, and an empty list prints [].
    void keysKeepTheirOrderAndAreEscaped()
    {
        OrderedJson o;
        o.add(QStringLiteral("z"), 1).add(QStringLiteral("a\"\n"), QStringLiteral("v")).add(QStringLiteral("m"), false);
        QCOMPARE(o.toJsonText(), QByteArray("{\"z\":1,\"a\\\"\\n\":\"v\",\"m\":false}"));
        QCOMPARE(OrderedJson::arrayText({o, OrderedJson()}), QByteArray("[{\"z\":1,\"a\\\"\\n\":\"v\",\"m\":false},{}]"));
        QCOMPARE(OrderedJson::arrayText({}), QByteArray("[]"));
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "test_ordered_json.moc"
