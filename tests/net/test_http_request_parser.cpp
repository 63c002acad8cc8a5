/*
 * Feeds raw bytes to an HTTP request head parser and checks the state, fields and status code that
 * come back. Table-driven cases cover heads that must be accepted and heads that must be refused.
 * The others deliver input in small pieces, set tight limits, or send bytes past the end of the
 * head. Each test builds its own parser, since a parser keeps its progress between feeds and stays
 * in Complete or Error once it gets there.
 */
#include "net/http_request_parser.h"

#include <QtTest>

using State = HttpRequestParser::State;

class TestHttpRequestParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds tests through the private slots and pairs each with the slot of the same name
    // plus _data, running it once per row. Renaming one of a pair without the other breaks that
    // link.
    void parsesCompleteHead_data();
    void parsesCompleteHead();
    void byteByByteCompletesExactlyAtHeadEnd();
    void refuses_data();
    void refuses();
    void oversizedWithoutLineEnd_data();
    void oversizedWithoutLineEnd();
    void neverTakesMoreThanTheBudget();
    void inputAfterTheHeadIsIgnored();
};

void TestHttpRequestParser::parsesCompleteHead_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("headerCount");

    // The percent escapes must come back untouched: the target is compared in its raw form, not
    // decoded.
    QTest::newRow("crlf") << QByteArray("GET /p?u=aHR0cA%3D%3D&t=ab HTTP/1.1\r\nHost: 127.0.0.1\r\nRange: bytes=0-\r\n\r\n")
                          << QByteArray("/p?u=aHR0cA%3D%3D&t=ab") << QByteArray("bytes=0-") << 2;
    // Lines may end in LF alone, and the value may follow the colon with no space.
    QTest::newRow("bare lf") << QByteArray("GET /x HTTP/1.0\nRange:bytes=5-9\n\n") << QByteArray("/x")
                             << QByteArray("bytes=5-9") << 1;
    // Spaces and tabs on both sides of a value are dropped. X-A has an empty value but still
    // counts, hence 2 headers.
    QTest::newRow("ows trimmed") << QByteArray("GET / HTTP/1.1\r\nRange: \t bytes=1-2 \t\r\nX-A: \r\n\r\n")
                                 << QByteArray("/") << QByteArray("bytes=1-2") << 2;
    QTest::newRow("no headers") << QByteArray("GET /p HTTP/1.1\r\n\r\n") << QByteArray("/p") << QByteArray() << 0;
}

void TestHttpRequestParser::parsesCompleteHead()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, range);
    QFETCH(int, headerCount);

    HttpRequestParser parser;
    QCOMPARE(parser.feed(input), State::Complete);
    QCOMPARE(parser.method(), QByteArray("GET"));
    QCOMPARE(parser.target(), target);
    // The lower-case name must match "Range" in the input. In the row without headers the expected
    // value is an empty array, so a missing header reads as empty.
    QCOMPARE(parser.header("range"), range);
    QCOMPARE(parser.headers().size(), headerCount);
    // The head length includes the closing blank line, so here it equals the whole input.
    QCOMPARE(parser.headLength(), input.size());
}

void TestHttpRequestParser::byteByByteCompletesExactlyAtHeadEnd()
{
    const QByteArray head = "GET /p?u=x&t=y HTTP/1.1\r\nHost: a\r\nUser-Agent: mpv\r\n\r\n";
    HttpRequestParser parser;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const State s = parser.feed(head.mid(i, 1));
        // Completing before the last LF would mean the parser took a partial blank line for the
        // end of the head.
        if (i + 1 < head.size())
            QCOMPARE(s, State::Incomplete);
        else
            QCOMPARE(s, State::Complete);
    }
    QCOMPARE(parser.header("USER-AGENT"), QByteArray("mpv"));
    QCOMPARE(parser.headLength(), head.size());
}

void TestHttpRequestParser::refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");

    const QByteArray longTarget = "GET /" + QByteArray(17 * 1024, 'a') + " HTTP/1.1\r\n\r\n";
    QByteArray manyHeaders = "GET / HTTP/1.1\r\n";
    // 101 short headers come to only about 900 bytes, so this row trips the limit on header count,
    // not the one on size.
    for (int i = 0; i < 101; ++i)
        manyHeaders += "X-" + QByteArray::number(i) + ": v\r\n";
    manyHeaders += "\r\n";
    const QByteArray bigHeaders = "GET / HTTP/1.1\r\nX-Big: " + QByteArray(33 * 1024, 'b') + "\r\n\r\n";

    QTest::newRow("no version") << QByteArray("GET /\r\n\r\n") << 400;
    QTest::newRow("two spaces") << QByteArray("GET  / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("trailing space") << QByteArray("GET / HTTP/1.1 \r\n\r\n") << 400;
    QTest::newRow("bad method char") << QByteArray("G(T / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("control in target") << QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("high byte in target") << QByteArray("GET /\xc3\xa9 HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("not http") << QByteArray("GET / FTP/1.1\r\n\r\n") << 400;
    QTest::newRow("garbled version") << QByteArray("GET / HTTP/1.1x\r\n\r\n") << 400;
    // A well-formed but unsupported version gets 505, while a malformed one, as in the row above,
    // gets 400.
    QTest::newRow("http 2") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("empty first line") << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nRange bytes=0-\r\n\r\n") << 400;
    QTest::newRow("space before colon") << QByteArray("GET / HTTP/1.1\r\nRange : bytes=0-\r\n\r\n") << 400;
    QTest::newRow("empty name") << QByteArray("GET / HTTP/1.1\r\n: v\r\n\r\n") << 400;
    QTest::newRow("folded line") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n c\r\n\r\n") << 400;
    QTest::newRow("control in value") << QByteArray("GET / HTTP/1.1\r\nA: b\x02\r\n\r\n") << 400;
    // The size is passed explicitly because building from the pointer alone would stop at the
    // embedded NUL, leaving an unfinished head. The minus 1 drops the literal's own terminator.
    static const char withNul[] = "GET / HTTP/1.1\r\nA: b\0c\r\n\r\n";
    QTest::newRow("nul in value") << QByteArray(withNul, sizeof withNul - 1) << 400;
    // A CR inside a line is refused, although a lone LF is accepted as a line end.
    QTest::newRow("bare cr") << QByteArray("GET / HTTP/1.1\r\nA: b\rc\r\n\r\n") << 400;
    QTest::newRow("long request line") << longTarget << 414;
    QTest::newRow("too many headers") << manyHeaders << 431;
    QTest::newRow("header block too big") << bigHeaders << 431;
}

void TestHttpRequestParser::refuses()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    HttpRequestParser parser;
    QCOMPARE(parser.feed(input), State::Error);
    QCOMPARE(parser.errorStatus(), status);
    // Once refused, nothing more is accepted.
    QCOMPARE(parser.feed("GET / HTTP/1.1\r\n\r\n"), State::Error);
}

void TestHttpRequestParser::oversizedWithoutLineEnd_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<int>("status");
    QTest::newRow("request line never ends") << QByteArray("GET /") << 414;
    QTest::newRow("header never ends") << QByteArray("GET / HTTP/1.1\r\nX-A: ") << 431;
}

void TestHttpRequestParser::oversizedWithoutLineEnd()
{
    // A sender that streams without ever ending the line is refused as soon
    // as the limit is passed, without the parser holding more than the limit.
    QFETCH(QByteArray, prefix);
    QFETCH(int, status);
    HttpRequestParser::Limits limits;
    limits.maxRequestLine = 64;
    limits.maxHeaderBytes = 128;
    HttpRequestParser parser(limits);
    QCOMPARE(parser.feed(prefix), State::Incomplete);
    State s = State::Incomplete;
    int fed = 0;
    // The cap on fed bytes ends the loop even if the parser never refuses, so the test fails
    // rather than hangs.
    while (s == State::Incomplete && fed < 10'000) {
        s = parser.feed("aaaaaaaa");
        fed += 8;
    }
    QCOMPARE(s, State::Error);
    QCOMPARE(parser.errorStatus(), status);
    // With the 5-byte prefix "GET /", the eighth chunk brings the line to 69 bytes, past 64. In
    // the header case 5 bytes are already in the block, and the sixteenth chunk brings it to 133,
    // past 128. The bound of 208 leaves room for both limits plus two chunks.
    QVERIFY2(fed <= 64 + 128 + 16, qPrintable(QString::number(fed)));
}

void TestHttpRequestParser::neverTakesMoreThanTheBudget()
{
    HttpRequestParser::Limits limits;
    limits.maxRequestLine = 32;
    limits.maxHeaderBytes = 32;
    HttpRequestParser parser(limits);
    const qsizetype budget = parser.remainingBudget();
    // The budget may exceed the 64 bytes of the two limits combined, but by less than 16.
    QVERIFY(budget > 0 && budget < 80);
    QCOMPARE(parser.feed("GET / HTTP/1.1\r\n"), State::Incomplete);
    // The request line is 14 characters plus CRLF, so all 16 bytes count against the budget, line
    // end included.
    QCOMPARE(parser.remainingBudget(), budget - 16);
}

void TestHttpRequestParser::inputAfterTheHeadIsIgnored()
{
    const QByteArray head = "GET /a HTTP/1.1\r\nRange: bytes=1-\r\n\r\n";
    HttpRequestParser parser;
    // Both requests arrive in one buffer, so the parser itself must stop at the first blank line.
    QCOMPARE(parser.feed(head + "GET /b HTTP/1.1\r\nRange: bytes=9-\r\n\r\n"), State::Complete);
    QCOMPARE(parser.headLength(), head.size());
    QCOMPARE(parser.target(), QByteArray("/a"));
    QCOMPARE(parser.headerCount("Range"), 1);
    // Feeding a finished parser still reports Complete, and the late header must not be added to
    // the list.
    QCOMPARE(parser.feed("X-Late: 1\r\n\r\n"), State::Complete);
    QCOMPARE(parser.headers().size(), 1);
}

// Runs the tests with a core application and no GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestHttpRequestParser)
#include "test_http_request_parser.moc"
