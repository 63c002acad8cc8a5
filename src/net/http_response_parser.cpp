/*
 * Turns the bytes of a server's answer into status, headers and body, however the input is cut
 * into pieces. The caller hands bytes to feedHead until the state leaves Head, then passes what
 * was not used to feedBody, and reports the end of the connection with connectionClosed.
 * finishHead links the two phases: it picks the framing from the collected headers, and feedBody
 * follows it. An unfinished line waits in m_line between calls, both for head lines and for chunk
 * lines, so whoever completes a line must empty it before the next one starts. A failure sets the
 * Error state, which ends the feeding loops.
 */
#include "net/http_response_parser.h"

#include "net/http_text.h"

using http_text::isTokenChar;
using http_text::isValueChar;
using http_text::trimOws;

namespace {

// Bounds a chunk-size line in bytes, with its extensions and line end counted in.
constexpr qsizetype kMaxChunkLine = 1024;

bool equalsIgnoreCase(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// True when the comma-separated list `value` holds `token`.
bool listHas(QByteArrayView value, QByteArrayView token)
{
    // Empty items, as in "a,,b", are compared like the others and match no real token. For
    // "Upgrade, close" the first pass compares "Upgrade", the second "close" without its leading
    // space.
    while (!value.isEmpty()) {
        const qsizetype comma = value.indexOf(',');
        const QByteArrayView item = trimOws(comma < 0 ? value : value.first(comma));
        if (equalsIgnoreCase(item, token))
            return true;
        value = comma < 0 ? QByteArrayView() : value.sliced(comma + 1);
    }
    return false;
}

// The last item of a comma-separated list.
QByteArrayView lastItem(QByteArrayView value)
{
    // For "gzip, chunked" this gives "chunked"; without a comma the whole trimmed value is the
    // last item.
    const qsizetype comma = value.lastIndexOf(',');
    return trimOws(comma < 0 ? value : value.sliced(comma + 1));
}

} // namespace

void HttpResponseParser::fail(const char *why)
{
    m_state = State::Error;
    m_error = why;
}

QByteArray HttpResponseParser::header(QByteArrayView name) const
{
    for (const auto &[key, value] : m_headers) {
        if (equalsIgnoreCase(key, name))
            return value;
    }
    return {};
}

bool HttpResponseParser::keepAlive() const
{
    // When the body ran until the close, the connection is already gone, so there is nothing to
    // reuse.
    if (m_state != State::Done || m_framing == Framing::UntilClose)
        return false;
    const QByteArray connection = header("Connection");
    // HTTP/1.1 connections persist unless "close" is announced; HTTP/1.0 ones end unless
    // "keep-alive" is.
    if (m_version == "HTTP/1.1")
        return !listHas(connection, "close");
    return listHas(connection, "keep-alive");
}

// False means either that the line is still incomplete or that it broke the limit; callers tell
// the two apart by m_state. On a broken limit neither `used` nor m_line moves.
bool HttpResponseParser::takeLine(QByteArrayView bytes, qsizetype &used, qsizetype limit)
{
    const QByteArrayView rest = bytes.sliced(used);
    const qsizetype lf = rest.indexOf('\n');
    const qsizetype take = lf < 0 ? rest.size() : lf + 1;
    if (m_line.size() + take > limit) {
        fail("Response line too long.");
        return false;
    }
    m_line.append(rest.first(take));
    used += take;
    if (lf < 0)
        return false;
    // The line end is stripped from m_line rather than from the input, because the CR may have
    // come with an earlier call than the LF. A lone LF ends a line too.
    m_line.chop(1);
    if (m_line.endsWith('\r'))
        m_line.chop(1);
    return true;
}

bool HttpResponseParser::parseStatusLine(QByteArrayView line)
{
    // HTTP/1.x SP 3DIGIT [SP reason]
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || line.at(8) != ' ')
        return false;
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the status digits at 9 to 11, and a
    // space at 12 if a reason follows. A line of exactly 12 characters has no reason and passes.
    // Members are set only after the last check.
    const char minor = line.at(7);
    if (minor != '0' && minor != '1')
        return false;
    int status = 0;
    for (int i = 9; i < 12; ++i) {
        const char c = line.at(i);
        if (c < '0' || c > '9')
            return false;
        status = status * 10 + (c - '0');
    }
    if (line.size() > 12 && line.at(12) != ' ')
        return false;
    if (status < 100)
        return false;
    m_status = status;
    m_version = line.first(8).toByteArray();
    return true;
}

bool HttpResponseParser::parseHeaderLine(QByteArrayView line)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArrayView name = line.first(colon);
    // A space is no token character, so this also refuses blanks before the colon and folded lines
    // that start with white space.
    for (char c : name) {
        if (!isTokenChar(c))
            return false;
    }
    const QByteArrayView value = trimOws(line.sliced(colon + 1));
    for (char c : value) {
        if (!isValueChar(c))
            return false;
    }
    if (m_headers.size() >= kMaxHeaderCount)
        return false;
    m_headers.append({name.toByteArray(), value.toByteArray()});
    return true;
}

void HttpResponseParser::finishHead()
{
    m_state = State::Body;
    // These answers end with the head, even when their headers announce a length; contentLength()
    // then stays -1.
    if (!m_bodyExpected || m_status == 204 || m_status == 304) {
        m_framing = Framing::None;
        m_state = State::Done;
        return;
    }
    const QByteArray transferEncoding = header("Transfer-Encoding");
    // Transfer-Encoding wins over Content-Length, which is not even looked at in that case.
    if (!transferEncoding.isEmpty()) {
        // Only a final "chunked" frames the body; any other coding runs to the close.
        if (equalsIgnoreCase(lastItem(transferEncoding), "chunked")) {
            m_framing = Framing::Chunked;
            m_chunkStep = ChunkStep::Size;
        } else {
            m_framing = Framing::UntilClose;
        }
        return;
    }
    // Kept outside both loops so that values are compared across repeated headers as well as
    // within one list: "42, 42" gives 42, while "42, 43" fails.
    bool seen = false;
    for (const auto &[key, value] : std::as_const(m_headers)) {
        if (!equalsIgnoreCase(key, "Content-Length"))
            continue;
        // A list of equal values is allowed; anything else makes the length unknowable.
        QByteArrayView rest = value;
        while (!rest.isEmpty()) {
            const qsizetype comma = rest.indexOf(',');
            const QByteArrayView item = trimOws(comma < 0 ? rest : rest.first(comma));
            rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
            // Eighteen decimal digits always fit a qint64, so the sum below cannot overflow.
            if (item.isEmpty() || item.size() > 18) {
                fail("Bad content length.");
                return;
            }
            qint64 length = 0;
            for (char c : item) {
                if (c < '0' || c > '9') {
                    fail("Bad content length.");
                    return;
                }
                length = length * 10 + (c - '0');
            }
            if (seen && length != m_contentLength) {
                fail("Conflicting content lengths.");
                return;
            }
            seen = true;
            m_contentLength = length;
        }
    }
    if (seen) {
        m_framing = Framing::Length;
        m_left = m_contentLength;
        // feedBody does nothing without input, so an empty body has to be completed here.
        if (m_left == 0)
            m_state = State::Done;
    } else {
        m_framing = Framing::UntilClose;
    }
}

qsizetype HttpResponseParser::feedHead(QByteArrayView bytes)
{
    qsizetype used = 0;
    while (m_state == State::Head && used < bytes.size()) {
        const qsizetype before = used;
        const bool complete = takeLine(bytes, used, kMaxHeadBytes - m_headBytes);
        m_headBytes += used - before;
        if (m_state == State::Error)
            return used;
        if (!complete)
            break;
        // Moves the finished line out, leaving m_line empty for the next one; the parse functions
        // copy what they keep from it.
        const QByteArray line = std::exchange(m_line, QByteArray());
        if (!m_haveStatusLine) {
            if (line.isEmpty())
                continue; // stray blank lines before the status line
            if (!parseStatusLine(line)) {
                fail("Bad status line.");
                return used;
            }
            m_haveStatusLine = true;
            continue;
        }
        if (!line.isEmpty()) {
            if (!parseHeaderLine(line)) {
                fail("Bad header line.");
                return used;
            }
            continue;
        }
        // Must come before the test for interim answers, since 101 is below 200 as well.
        if (m_status == 101) {
            fail("Unexpected protocol switch.");
            return used;
        }
        if (m_status < 200) {
            // An interim answer: the real one follows.
            m_haveStatusLine = false;
            // Headers of the interim answer must not mix with those of the final one, which also
            // gets a fresh size allowance.
            m_headers.clear();
            m_headBytes = 0;
            continue;
        }
        finishHead();
    }
    return used;
}

qsizetype HttpResponseParser::feedBody(QByteArrayView bytes, QByteArray &out)
{
    qsizetype used = 0;
    while (m_state == State::Body && used < bytes.size()) {
        switch (m_framing) {
        case Framing::None:
            m_state = State::Done;
            break;
        case Framing::UntilClose:
            // The state stays Body here, since only connectionClosed can tell that such a body is
            // complete.
            out.append(bytes.sliced(used));
            used = bytes.size();
            break;
        case Framing::Length: {
            const qsizetype take = qsizetype(qMin<qint64>(m_left, bytes.size() - used));
            out.append(bytes.sliced(used, take));
            used += take;
            // Shares the bookkeeping with callers that move the bytes themselves, including the
            // step to Done.
            takeRaw(take);
            break;
        }
        case Framing::Chunked:
            switch (m_chunkStep) {
            case ChunkStep::Size: {
                if (!takeLine(bytes, used, kMaxChunkLine))
                    break;
                const QByteArray line = std::exchange(m_line, QByteArray());
                const qsizetype semicolon = line.indexOf(';');
                const QByteArrayView digits = trimOws(semicolon < 0 ? QByteArrayView(line)
                                                                    : QByteArrayView(line).first(semicolon));
                // Fifteen hex digits are 60 bits, which keeps the size within a signed 64-bit
                // value. For "1A;x=y" the digits are "1A", giving 1 * 16 + 10 = 26.
                if (digits.isEmpty() || digits.size() > 15) {
                    fail("Bad chunk size.");
                    break;
                }
                qint64 size = 0;
                for (char c : digits) {
                    int v = -1;
                    if (c >= '0' && c <= '9')
                        v = c - '0';
                    else if (c >= 'a' && c <= 'f')
                        v = c - 'a' + 10;
                    else if (c >= 'A' && c <= 'F')
                        v = c - 'A' + 10;
                    if (v < 0) {
                        fail("Bad chunk size.");
                        break;
                    }
                    size = size * 16 + v;
                }
                // The break above leaves only the digit loop, so the failure is checked again
                // before the size is used.
                if (m_state == State::Error)
                    break;
                m_left = size;
                // A size of zero marks the last chunk, which has no data and is followed directly
                // by the trailer.
                m_chunkStep = size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
                break;
            }
            case ChunkStep::Data: {
                const qsizetype take = qsizetype(qMin<qint64>(m_left, bytes.size() - used));
                out.append(bytes.sliced(used, take));
                used += take;
                // A chunk may span several calls; m_left carries the rest over to the next one.
                m_left -= take;
                if (m_left == 0)
                    m_chunkStep = ChunkStep::DataEnd;
                break;
            }
            case ChunkStep::DataEnd:
                // Two bytes are just enough for CR LF, so data running past the announced chunk
                // size fails here.
                if (!takeLine(bytes, used, 2))
                    break;
                if (!std::exchange(m_line, QByteArray()).isEmpty()) {
                    fail("Bad chunk end.");
                    break;
                }
                m_chunkStep = ChunkStep::Size;
                break;
            case ChunkStep::Trailer: {
                const qsizetype before = used;
                const bool complete = takeLine(bytes, used, kMaxHeadBytes - m_trailerBytes);
                m_trailerBytes += used - before;
                if (!complete)
                    break;
                // Trailer lines are dropped unparsed until the blank one that ends the body.
                if (std::exchange(m_line, QByteArray()).isEmpty())
                    m_state = State::Done;
                break;
            }
            }
            break;
        }
    }
    return used;
}

qint64 HttpResponseParser::rawBodyLeft() const
{
    // m_left also counts down chunks, so without the framing test the rest of a chunk would pass
    // for the rest of the body.
    return m_state == State::Body && m_framing == Framing::Length ? m_left : -1;
}

void HttpResponseParser::takeRaw(qint64 n)
{
    if (m_state != State::Body || m_framing != Framing::Length)
        return;
    // Clamped so that reporting more than is left ends the body instead of making m_left negative.
    m_left -= qMin(n, m_left);
    if (m_left == 0)
        m_state = State::Done;
}

void HttpResponseParser::connectionClosed()
{
    // Closing after part of a head, or inside a body with a length or chunks, means a truncated
    // response. The other message needs a head that has not received a single byte, not even a
    // stray blank line.
    if (m_state == State::Body && m_framing == Framing::UntilClose)
        m_state = State::Done;
    else if (m_state == State::Head || m_state == State::Body)
        fail(m_state == State::Head && !m_haveStatusLine && m_headBytes == 0 ? "Connection closed without an answer."
                                                                           : "Connection closed early.");
}
