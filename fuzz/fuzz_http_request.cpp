// The proxy's request-head parser: fed whole or in pieces, the same verdict.
#include "fuzz_support.h"

#include "net/http_request_parser.h"

// Feeds the same bytes to two parsers, one in a single call and one in small pieces, and requires
// equal results. State is compared first, because the error status is looked at just after an
// error and the head fields just after completion. An incomplete head needs no more than equal
// states.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // Gives 1 to 32, never 0, which would keep the loop below from advancing; a byte of 40 gives 1
    // + 8 = 9.
    const size_t chunk = 1 + in.byte() % 32;
    const QByteArray bytes = in.rest();

    HttpRequestParser whole;
    whole.feed(bytes);
    HttpRequestParser pieces;
    for (qsizetype at = 0; at < bytes.size(); at += qsizetype(chunk)) {
        const qsizetype n = std::min<qsizetype>(qsizetype(chunk), bytes.size() - at);
        pieces.feed(QByteArrayView(bytes).sliced(at, n));
        // Checked after each piece, since the budget must not go below zero while the parser still
        // asks for more.
        fuzz::check(pieces.remainingBudget() >= 0 || pieces.state() != HttpRequestParser::State::Incomplete,
                    "negative budget while incomplete");
    }
    fuzz::check(whole.state() == pieces.state(), "chunked: state differs");
    if (whole.state() == HttpRequestParser::State::Error) {
        fuzz::check(whole.errorStatus() == pieces.errorStatus(), "chunked: error status differs");
        const int s = whole.errorStatus();
        fuzz::check(s == 400 || s == 414 || s == 431 || s == 505, "unexpected error status");
    }
    if (whole.state() == HttpRequestParser::State::Complete) {
        fuzz::check(whole.headLength() == pieces.headLength(), "chunked: head length differs");
        // The head may end before the input does, so a length below the input's size is fine.
        fuzz::check(whole.headLength() > 0 && whole.headLength() <= bytes.size(), "head length out of range");
        fuzz::check(whole.method() == pieces.method() && whole.target() == pieces.target()
                        && whole.version() == pieces.version(),
                    "chunked: request line differs");
        fuzz::check(whole.headers() == pieces.headers(), "chunked: headers differ");
        fuzz::check(!whole.method().isEmpty() && !whole.target().isEmpty(), "complete without a request line");
        for (const auto &[name, value] : whole.headers()) {
            fuzz::check(!name.isEmpty(), "a header without a name");
            // A line break left inside a value could be read as the start of another header if the
            // value were written out again.
            fuzz::check(!value.contains('\r') && !value.contains('\n'), "a header value holds a line break");
            (void)whole.header(name);
            (void)whole.headerCount(name);
        }
    }
    return 0;
}
