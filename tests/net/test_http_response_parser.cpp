/*
 * Runs whole HTTP responses through the parser and checks where each ends, what body comes out and
 * whether the connection can be kept. Two tables, one of responses to accept and one to refuse, go
 * through parse(), which plays the connection: head first, then body, then the close if the row
 * asks for it. Each row runs with its input in one piece, byte by byte and in pieces of 7, so no
 * result may depend on where the reads were split. The remaining tests drive the parser directly
 * for byte accounting and header lookup.
 */
#include "net/http_response_parser.h"

#include <QtTest>

using State = HttpResponseParser::State;
using Framing = HttpResponseParser::Framing;

namespace {

struct Outcome
{
    State state = State::Head;
    int status = 0;
    QByteArray body;
    bool keepAlive = false;
    qsizetype used = 0; // input bytes the response took
};

// Feeds `input` in pieces of `step` bytes (0: all at once), the way a
// connection delivers it, then reports the close when asked.
Outcome parse(const QByteArray &input, qsizetype step, bool closeAtEnd)
{
    HttpResponseParser parser;
    Outcome out;
    qsizetype pos = 0;
    const qsizetype piece = step > 0 ? step : input.size();
    while (pos < input.size() && (parser.state() == State::Head || parser.state() == State::Body)) {
        const QByteArrayView bytes = QByteArrayView(input).sliced(pos, qMin(piece, input.size() - pos));
        qsizetype used = 0;
        if (parser.state() == State::Head)
            used = parser.feedHead(bytes);
        // Not an else: the piece that ends the head may also hold the first body bytes, which
        // feedHead() leaves unread. When the head ends exactly with the piece, the body starts
        // with the next one.
        if (parser.state() == State::Body && used < bytes.size())
            used += parser.feedBody(bytes.sliced(used), out.body);
        // With pieces of 7, a 38-byte head and the body "ok", the piece at 35 gives 3 bytes to the
        // head and 2 to the body, so pos becomes 40 and the last 2 bytes of the piece stay unread.
        pos += used;
        if (used < bytes.size())
            break; // the response ended (or failed) inside this piece
    }
    // A body without a length reaches Done only through this call, while a head or a counted body
    // that is still open turns into Error.
    if (closeAtEnd)
        parser.connectionClosed();
    out.state = parser.state();
    out.status = parser.status();
    out.keepAlive = parser.keepAlive();
    out.used = pos;
    return out;
}

} // namespace

class TestHttpResponseParser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void rawBodyBypass();
    void headersAndFraming();
};

void TestHttpResponseParser::parses_data()
{
    QTest::addColumn<QByteArray>("input");
    // When false, no close is reported, so the bytes alone must bring the parser to its final
    // state.
    QTest::addColumn<bool>("close");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("unused"); // bytes after the response, left alone

    QTest::newRow("length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << false << 200
                            << QByteArray("hello") << true << 0;
    // The 17 bytes left over are the next status line, 15 characters plus CR and LF. They must
    // stay with the caller, or the next response would lose its start.
    QTest::newRow("length, next response follows")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1 200 OK\r\n") << false << 200
        << QByteArray("ok") << true << 17;
    QTest::newRow("equal lengths listed") << QByteArray("HTTP/1.1 206 Partial\r\nContent-Length: 3, 3\r\n\r\nabc")
                                          << false << 206 << QByteArray("abc") << true << 0;
    // The chunks carry 5 and 6 bytes, 11 in all. The extension is dropped, and the trailer and the
    // blank line after the 0 chunk are consumed as well, hence 0 unused.
    QTest::newRow("chunked with extension and trailer")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;name=x\r\nhello\r\n6\r\n world\r\n"
                      "0\r\nX-Trailer: 1\r\n\r\n")
        << false << 200 << QByteArray("hello world") << true << 0;
    // A is hexadecimal for 10. The last coding is matched without regard to case, and only the
    // chunking is undone: gzip is left to the caller.
    QTest::newRow("chunked, upper-case hex, bare LF")
        << QByteArray("HTTP/1.1 200 OK\nTransfer-Encoding: gzip, Chunked\n\nA\n0123456789\n0\n\n") << false << 200
        << QByteArray("0123456789") << true << 0;
    QTest::newRow("until close") << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: video/mp2t\r\n\r\nabc") << true
                                 << 200 << QByteArray("abc") << false << 0;
    // All three bytes are body although the length says 1: a transfer coding overrides the length,
    // and without chunks only the close can mark the end.
    QTest::newRow("coding other than chunked runs to the close")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\nContent-Length: 1\r\n\r\nxyz") << true << 200
        << QByteArray("xyz") << false << 0;
    // Both heads can arrive in one piece, so feedHead() has to run on past the 100 by itself; a
    // short count would end the loop in parse() with the state still Head.
    QTest::newRow("interim answer skipped")
        << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno") << false
        << 404 << QByteArray("no") << true << 0;
    QTest::newRow("no body for 204") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << 204 << QByteArray()
                                     << true << 0;
    // No byte is left for feedBody(), so feedHead() itself must go to Done when the length is 0.
    QTest::newRow("empty length") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n")
                                  << false << 302 << QByteArray() << true << 0;
    QTest::newRow("server closes") << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1\r\n\r\nz")
                                   << false << 200 << QByteArray("z") << false << 0;
    QTest::newRow("1.0 keep-alive") << QByteArray("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 1\r\n\r\nz")
                                    << false << 200 << QByteArray("z") << true << 0;
}

void TestHttpResponseParser::parses()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, close);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keepAlive);
    QFETCH(int, unused);
    // 0 is the whole input, 1 splits at every byte, even between CR and LF, and 7 gives pieces
    // that can straddle a head and its body.
    for (qsizetype step : {qsizetype(0), qsizetype(1), qsizetype(7)}) {
        const Outcome out = parse(input, step, close);
        const QByteArray where = "step " + QByteArray::number(step);
        QVERIFY2(out.state == State::Done, where);
        QCOMPARE(out.status, status);
        QCOMPARE(out.body, body);
        QCOMPARE(out.keepAlive, keepAlive);
        QCOMPARE(input.size() - out.used, qsizetype(unused));
    }
}

void TestHttpResponseParser::refuses_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("close");

    QTest::newRow("not http") << QByteArray("ICY 200 OK\r\n\r\n") << false;
    QTest::newRow("http/2 status line") << QByteArray("HTTP/2 200\r\n\r\n") << false;
    QTest::newRow("status not digits") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n") << false;
    QTest::newRow("header without colon") << QByteArray("HTTP/1.1 200 OK\r\nbroken\r\n\r\n") << false;
    QTest::newRow("folded header") << QByteArray("HTTP/1.1 200 OK\r\nA: b\r\n c\r\n\r\n") << false;
    QTest::newRow("control byte in value") << QByteArray("HTTP/1.1 200 OK\r\nA: b\x01\r\n\r\n") << false;
    QTest::newRow("conflicting lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n")
                                         << false;
    QTest::newRow("negative length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false;
    QTest::newRow("huge length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9999999999999999999\r\n\r\n")
                                 << false;
    QTest::newRow("bad chunk size") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false;
    // Sixteen hex digits, worth 2^60. That still fits a signed 64-bit integer, so the refusal
    // comes from a tighter limit than overflow.
    QTest::newRow("chunk size too long")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000000000000000\r\n") << false;
    QTest::newRow("chunk without its end")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n") << false;
    QTest::newRow("protocol switch") << QByteArray("HTTP/1.1 101 Switching\r\n\r\n") << false;
    QTest::newRow("oversized head") << "HTTP/1.1 200 OK\r\nX: " + QByteArray(70'000, 'a') + "\r\n\r\n" << false;
    // 201 lines of 6 bytes are only 1206 bytes, far below the row above, so here it is the number
    // of headers that counts.
    QTest::newRow("too many headers") << "HTTP/1.1 200 OK\r\n" + QByteArray("A: b\r\n").repeated(201) + "\r\n" << false;
    QTest::newRow("closed inside the body")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc") << true;
    QTest::newRow("closed inside the chunks")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab") << true;
    QTest::newRow("closed inside the head") << QByteArray("HTTP/1.1 200 OK\r\nContent-") << true;
    // The loop in parse() does not run for an empty input; connectionClosed() alone has to take
    // the parser from Head to Error.
    QTest::newRow("closed before anything") << QByteArray() << true;
}

void TestHttpResponseParser::refuses()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, close);
    for (qsizetype step : {qsizetype(0), qsizetype(1), qsizetype(7)}) {
        const Outcome out = parse(input, step, close);
        QVERIFY2(out.state == State::Error, "step " + QByteArray::number(step));
    }
}

void TestHttpResponseParser::rawBodyBypass()
{
    // Bytes moved by the caller count towards the length like fed ones.
    HttpResponseParser parser;
    const QByteArray head("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
    // feedHead() stops after the blank line and counts only the head, so "abc" has to be offered
    // again, to feedBody().
    QCOMPARE(parser.feedHead(head + "abc"), head.size());
    QCOMPARE(parser.rawBodyLeft(), 10);
    QByteArray body;
    QCOMPARE(parser.feedBody("abc", body), 3);
    QCOMPARE(parser.rawBodyLeft(), 7);
    parser.takeRaw(6);
    QCOMPARE(parser.rawBodyLeft(), 1);
    QCOMPARE(parser.state(), State::Body);
    parser.takeRaw(5); // more than is left: the body simply ends
    QCOMPARE(parser.state(), State::Done);
    // -1 says that there is no body to move past the parser, which is not the same as a count of
    // bytes; a chunked body gives it too.
    QCOMPARE(parser.rawBodyLeft(), -1);

    HttpResponseParser chunked;
    chunked.feedHead("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    QCOMPARE(chunked.rawBodyLeft(), -1); // chunks always go through the parser
}

void TestHttpResponseParser::headersAndFraming()
{
    HttpResponseParser parser;
    parser.feedHead("HTTP/1.1 206 Partial Content\r\ncontent-range:  bytes 0-9/100 \r\nContent-Type: video/mp4\r\n"
                    "Content-Length: 10\r\n\r\n");
    QCOMPARE(parser.state(), State::Body);
    QCOMPARE(parser.framing(), Framing::Length);
    QCOMPARE(parser.contentLength(), 10);
    QCOMPARE(parser.header("Content-Range"), QByteArray("bytes 0-9/100"));
    QCOMPARE(parser.header("CONTENT-TYPE"), QByteArray("video/mp4"));
    QCOMPARE(parser.header("Location"), QByteArray());
    QCOMPARE(parser.headers().size(), 3);
    QCOMPARE(parser.version(), QByteArray("HTTP/1.1"));

    // The length of 10 describes a body that will not come, so the head alone must complete the
    // response.
    HttpResponseParser noBody(false); // e.g. the answer to HEAD
    noBody.feedHead("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
    QCOMPARE(noBody.state(), State::Done);
}

QTEST_GUILESS_MAIN(TestHttpResponseParser)
#include "test_http_response_parser.moc"
