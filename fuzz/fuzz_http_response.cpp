// The upstream response parser: head, interim answers, length, chunked and
// until-close bodies; fed whole or in pieces, the same body and verdict.
#include "fuzz_support.h"

#include "net/http_response_parser.h"

namespace {

// Runs the response parser twice over the same bytes, once with the whole input as one piece and
// once in pieces of 1 to 32 bytes, and compares the final state, status and body. Each run is a
// loop that offers a piece, learns how much the parser used and moves on by that amount, so unused
// bytes are offered again. The second run may also copy body bytes past the parser, which must not
// change the outcome.
struct Outcome
{
    HttpResponseParser::State state;
    int status = 0;
    QByteArray body;
};

Outcome run(const QByteArray &bytes, bool bodyExpected, qsizetype chunk, bool raw, bool close)
{
    HttpResponseParser parser(bodyExpected);
    QByteArray body;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // The state is read again for each piece, because one call may end the head and leave the
        // rest of the piece for the body.
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, std::min(chunk, bytes.size() - at));
        qsizetype used = 0;
        if (parser.state() == HttpResponseParser::State::Head) {
            used = parser.feedHead(piece);
        } else if (parser.state() == HttpResponseParser::State::Body) {
            const qint64 left = parser.rawBodyLeft();
            if (raw && left > 0) {
                // With 10 raw bytes left and a piece of 4, 4 are copied and reported through
                // takeRaw(), which keeps the parser's count in step with the body.
                const qsizetype n = qsizetype(std::min<qint64>(left, piece.size()));
                body.append(piece.first(n));
                parser.takeRaw(n);
                used = n;
            } else {
                used = parser.feedBody(piece, body);
            }
        } else {
            break;
        }
        fuzz::check(used >= 0 && used <= piece.size(), "used more than given");
        // Using nothing is acceptable when the step took the parser out of both Head and Body.
        if (used == 0 && parser.state() != HttpResponseParser::State::Head
            && parser.state() != HttpResponseParser::State::Body)
            break;
        fuzz::check(used > 0 || parser.state() != HttpResponseParser::State::Body || piece.isEmpty(),
                    "a body step used nothing");
        at += used;
        // With no progress the same piece would be offered for ever, so this must fail and not
        // loop.
        if (parser.state() == HttpResponseParser::State::Head && used == 0)
            fuzz::fail("a head step used nothing");
    }
    if (close)
        parser.connectionClosed();
    if (parser.state() == HttpResponseParser::State::Done || parser.state() == HttpResponseParser::State::Body) {
        fuzz::check(parser.status() >= 100 && parser.status() <= 999, "status out of range");
        (void)parser.keepAlive();
        (void)parser.header("content-type");
        // A body cut short may be smaller than its stated length, but never larger.
        if (parser.framing() == HttpResponseParser::Framing::Length)
            fuzz::check(body.size() <= parser.contentLength(), "more body than its length");
    }
    return {parser.state(), parser.status(), body};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    const qsizetype chunk = 1 + in.byte() % 32;
    const QByteArray bytes = in.rest();
    const bool bodyExpected = !(mode & 1);
    const bool close = mode & 2;
    const Outcome whole = run(bytes, bodyExpected, qMax<qsizetype>(1, bytes.size()), false, close);
    // Raw copying is switched on just here, so the comparison also sets it against feedBody().
    const Outcome pieces = run(bytes, bodyExpected, chunk, mode & 4, close);
    fuzz::check(whole.state == pieces.state, "chunked: state differs");
    fuzz::check(whole.status == pieces.status, "chunked: status differs");
    fuzz::check(whole.body == pieces.body, "chunked: body differs");
    return 0;
}
