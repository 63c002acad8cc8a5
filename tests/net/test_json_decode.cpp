/*
 * Checks how JSON bodies are decoded: which go to a worker thread, on which thread the caller's
 * mapper runs, and that text which is not strict JSON ends in JsonDecodeError. The choice of
 * thread depends on the length in UTF-16 code units, so stringDocument builds bodies of an exact
 * length, and 65'535 and 65'536 units form the two sides of the limit. run waits for the decoder's
 * coroutine, so a test can compare its result or catch what it throws.
 */
#include "net/json_decode.h"
#include "support/wait_for.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QThread>

namespace {
// A JSON string document of exactly `units` UTF-16 code units, built from
// `filler` (1 or 2 code units per character).
QByteArray stringDocument(qsizetype units, const QByteArray &filler, qsizetype fillerUnits)
{
    QByteArray body("\"");
    // The quotes count towards the length, so units must be at least 2; a smaller value still
    // gives the two quotes.
    qsizetype count = 2; // the quotes
    while (count + fillerUnits <= units) {
        body += filler;
        count += fillerUnits;
    }
    // Fills the gap a two-unit filler leaves. For 65'535 units of emoji, 32'766 of them bring the
    // count to 65'534 and one 'a' completes it.
    while (count < units) {
        body += 'a';
        ++count;
    }
    body += '"';
    return body;
}

// Waits up to 60 s for the task and hands on its value. An exception from the task comes out here,
// which the tests of malformed bodies rely on.
template <typename T>
T run(QCoro::Task<T> task)
{
    return waitFor(std::move(task), 60'000);
}
} // namespace

class TestJsonDecode : public QObject
{
    Q_OBJECT
private slots:
    // The expected count is neither bytes nor characters: the euro sign has three bytes and one
    // unit, while the emoji lies beyond the 16-bit range and takes a surrogate pair, so two.
    void countsCodeUnits_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<qsizetype>("units");
        QTest::newRow("ascii") << QByteArray("abc") << qsizetype(3);
        QTest::newRow("two-byte") << QByteArray("\xc3\xa9") << qsizetype(1);
        QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << qsizetype(1);
        QTest::newRow("four-byte is a pair") << QByteArray("\xf0\x9f\x98\x80") << qsizetype(2);
    }
    void countsCodeUnits()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(qsizetype, units);
        QCOMPARE(jsondecode::utf16Units(utf8, 1 << 20), units);
        // Qt's own conversion confirms the number in the table.
        QCOMPARE(jsondecode::utf16Units(utf8, 1 << 20), QString::fromUtf8(utf8).size());
    }

    // The fillers differ in bytes per unit, so a limit counted in bytes would fail. The accented
    // body just below the limit has 131'068 bytes and still needs no worker.
    void thresholdIsExact_data()
    {
        QTest::addColumn<QByteArray>("filler");
        QTest::addColumn<qsizetype>("fillerUnits");
        QTest::newRow("ascii") << QByteArray("x") << qsizetype(1);
        QTest::newRow("accented, two bytes one unit") << QByteArray("\xc3\xa9") << qsizetype(1);
        QTest::newRow("emoji, four bytes two units") << QByteArray("\xf0\x9f\x98\x80") << qsizetype(2);
    }
    void thresholdIsExact()
    {
        QFETCH(QByteArray, filler);
        QFETCH(qsizetype, fillerUnits);
        const QByteArray below = stringDocument(65'535, filler, fillerUnits);
        const QByteArray at = stringDocument(65'536, filler, fillerUnits);
        // The lengths are checked first, so that a mistake in stringDocument does not look like a
        // wrong limit.
        QCOMPARE(QString::fromUtf8(below).size(), 65'535);
        QCOMPARE(QString::fromUtf8(at).size(), 65'536);
        QVERIFY(!jsondecode::needsWorker(below));
        QVERIFY(jsondecode::needsWorker(at));
    }

    void decodesOnTheRightThread()
    {
        const QByteArray small = stringDocument(65'535, "x", 1);
        const QByteArray large = stringDocument(65'536, "x", 1);
        QString smallThread, largeThread;
        // The returned mapper writes through the pointer from whichever thread runs it. The
        // strings outlive it, because run returns only when the task has ended.
        const auto whereAmI = [](QString *out) {
            return std::function<QString(const QJsonValue &)>([out](const QJsonValue &v) {
                *out = QThread::currentThread()->objectName();
                // The application's thread is recognised by identity, not by name, and its entry
                // replaces whatever name was noted above.
                if (QThread::currentThread() == qApp->thread())
                    *out = QStringLiteral("ui");
                return v.toString();
            });
        };
        const QString a = run(decodeAndMapOffUi<QString>(small, whereAmI(&smallThread)));
        const QString b = run(decodeAndMapOffUi<QString>(large, whereAmI(&largeThread)));
        QCOMPARE(smallThread, QStringLiteral("ui"));
        QCOMPARE(largeThread, QStringLiteral("json-decode"));
        // The decoded text has lost its two quotes: 65'535 units of document leave 65'533
        // characters, and 65'536 leave 65'534.
        QCOMPARE(a.size(), 65'533);
        QCOMPARE(b, QString(65'534, QLatin1Char('x')));
        // Both paths of the plain decoder give equal values.
        QCOMPARE(run(decodeJsonOffUi(small)).toString(), a);
        QCOMPARE(run(decodeJsonOffUi(large)).toString(), b);
    }

    // A lone string, number or null is a whole JSON document too, so such bodies must decode as
    // well as arrays and objects.
    void valuesOfEveryKind()
    {
        QCOMPARE(run(decodeJsonOffUi("{\"a\":[1,2]}")).toObject().value("a").toArray().size(), 2);
        QCOMPARE(run(decodeJsonOffUi("[true]")).toArray().at(0).toBool(), true);
        QCOMPARE(run(decodeJsonOffUi("\"s\"")).toString(), QStringLiteral("s"));
        QCOMPARE(run(decodeJsonOffUi("12")).toInteger(), 12);
        QVERIFY(run(decodeJsonOffUi("null")).isNull());
    }

    void malformedFailsOnBothPaths()
    {
        // The 70'000 spaces push this unfinished array over the limit, so it fails on the worker;
        // the three short bodies fail on the other path.
        QByteArray bigBad = "[" + QByteArray(70'000, ' ') + "1,";
        // An empty body is an error, not a null value, and so is a complete value with more text
        // after it.
        for (const QByteArray &body : {QByteArray("{nope"), QByteArray(""), QByteArray("1 2"), bigBad}) {
            bool threw = false;
            try {
                run(decodeJsonOffUi(body));
            } catch (const JsonDecodeError &) {
                threw = true;
            }
            // Names the body that was taken, cut to 20 bytes because the last one is over 70'000
            // long.
            QVERIFY2(threw, body.left(20).constData());
        }
        // An exception thrown while building records on the worker reaches the caller.
        bool mapperThrew = false;
        // At 70'000 units the mapper runs on the worker. Type and text are both checked, so an
        // exception replaced on its way to the caller would be noticed.
        try {
            run(decodeAndMapOffUi<int>(stringDocument(70'000, "x", 1), [](const QJsonValue &) -> int {
                throw std::runtime_error("bad row");
            }));
        } catch (const std::runtime_error &e) {
            mapperThrew = QByteArray(e.what()) == "bad row";
        }
        QVERIFY(mapperThrew);
    }

    // Strict JSON only: what the SIMD list reader refuses, the Qt path
    // refuses too, so no body reads one way on one path and another way on
    // the other (Qt's decoder alone takes every "refused" row here).
    void strictText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("taken");
        // The literal is split because a hex escape takes every hex digit that follows: written in
        // one piece, \x01b would be read as one escape.
        QTest::newRow("raw control byte") << QByteArray("[\"a\x01" "b\"]") << false;
        QTest::newRow("raw tab") << QByteArray("[\"a\tb\"]") << false;
        QTest::newRow("raw control byte in a key") << QByteArray("{\"a\x1f\":1}") << false;
        QTest::newRow("unknown escape") << QByteArray("[\"a\\qb\"]") << false;
        // The escaped quote does not end the string. A scan that took it for the end would miss
        // the bad escape after it.
        QTest::newRow("escaped quote before an unknown escape") << QByteArray("[\"\\\"\\x\"]") << false;
        QTest::newRow("lone high surrogate") << QByteArray("[\"\\ud800\"]") << false;
        QTest::newRow("high surrogate then text") << QByteArray("[\"\\ud800abcdef\"]") << false;
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\udc00\"]") << false;
        QTest::newRow("pair in the wrong order") << QByteArray("[\"\\udc00\\ud800\"]") << false;
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]") << false;
        // Larger than a double can hold, whose limit is near 1.8e308. The 400 nines below overflow
        // in the same way without an exponent.
        QTest::newRow("huge number") << QByteArray("[1e400]") << false;
        QTest::newRow("huge integer text") << QByteArray("[" + QByteArray(400, '9') + "]") << false;
        QTest::newRow("number without a leading digit") << QByteArray(" .2 ") << false;
        QTest::newRow("number with a leading zero") << QByteArray("[01]") << false;
        QTest::newRow("number ending in a point") << QByteArray("[1.]") << false;
        QTest::newRow("number with a plus sign") << QByteArray("[+1]") << false;
        QTest::newRow("exponent without digits") << QByteArray("[1e]") << false;
        QTest::newRow("escaped control byte") << QByteArray("[\"a\\u0001b\"]") << true;
        QTest::newRow("surrogate pair") << QByteArray("[\"\\ud83d\\ude00\"]") << true;
        QTest::newRow("every simple escape") << QByteArray("[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"]") << true;
        // Less than half of the smallest double, about 4.9e-324, so it would turn into zero
        // although its digits are not. The next row's 0e-400 really is zero and is taken.
        QTest::newRow("number rounding to zero") << QByteArray("[2.4e-324]") << false;
        QTest::newRow("tiny numbers") << QByteArray("[1e-310, 4.9e-324, 0e-400]") << true;
        // The integer does not fit in 64 bits but lies within a double's range, so it is taken.
        QTest::newRow("large number in range") << QByteArray("[1.5e308, -12345678901234567890]") << true;
        QTest::newRow("UTF-8 text") << QByteArray("[\"caf\xc3\xa9 \xf0\x9f\x98\x80\"]") << true;
        // The number rules must not reach into strings, where the same characters are plain text.
        QTest::newRow("digits inside a string") << QByteArray("[\"1e400\", \".5\", \"01\"]") << true;
        QTest::newRow("numbers of every form") << QByteArray("[0, -0, 0.5, -1.25e+3, 7E-2, 10]") << true;
    }
    void strictText()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, taken);
        bool threw = false;
        try {
            // Called directly, with no task or choice of thread, so the rows test the rules for
            // the text alone.
            jsondecode::decodeNow(body);
        } catch (const JsonDecodeError &) {
            threw = true;
        }
        QCOMPARE(!threw, taken);
    }
};

QTEST_GUILESS_MAIN(TestJsonDecode)
#include "test_json_decode.moc"
