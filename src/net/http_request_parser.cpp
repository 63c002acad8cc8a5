#include "net/http_request_parser.h"

#include "net/http_text.h"

using http_text::isTokenChar;
using http_text::isValueChar;
using http_text::trimOws;

namespace {

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

// Visible ASCII only: no spaces, controls or bytes above 0x7E in a target.
bool isTargetChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F;
}

} // namespace

HttpRequestParser::HttpRequestParser()
    : HttpRequestParser(Limits{})
{
}

HttpRequestParser::HttpRequestParser(const Limits &limits)
    : m_limits(limits)
{
}

HttpRequestParser::State HttpRequestParser::fail(int status)
{
    m_state = State::Error;
    m_errorStatus = status;
    m_buffer.clear();
    return m_state;
}

qsizetype HttpRequestParser::remainingBudget() const
{
    if (m_state != State::Incomplete)
        return 0;
    // Request line plus its line end, the header lines with the empty line,
    // and one byte more so that a full buffer is always recognised as oversized.
    const qsizetype total = qsizetype(m_limits.maxRequestLine) + 2 + m_limits.maxHeaderBytes + 3;
    return qMax<qsizetype>(0, total - m_buffer.size());
}

HttpRequestParser::State HttpRequestParser::feed(QByteArrayView bytes)
{
    if (m_state != State::Incomplete)
        return m_state;
    // Take no more than the head may hold; anything beyond is oversized anyway
    // and is detected below once the limit is reached without an end.
    const qsizetype room = remainingBudget();
    m_buffer.append(bytes.first(qMin(bytes.size(), room)));

    for (;;) {
        const qsizetype lf = m_buffer.indexOf('\n', m_scanned);
        if (lf < 0)
            break;
        QByteArrayView line(m_buffer.constData() + m_scanned, lf - m_scanned);
        const qsizetype lineStart = m_scanned;
        m_scanned = lf + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.contains('\r'))
            return fail(400); // a bare CR inside a line

        if (!m_haveRequestLine) {
            if (line.size() > m_limits.maxRequestLine)
                return fail(414);
            if (!parseRequestLine(line))
                return m_state;
            m_haveRequestLine = true;
            continue;
        }
        m_headerBytes += (lf + 1) - lineStart;
        if (m_headerBytes > qsizetype(m_limits.maxHeaderBytes) + 2)
            return fail(431);
        if (line.isEmpty()) {
            m_headLength = m_scanned;
            m_state = State::Complete;
            m_buffer.clear();
            return m_state;
        }
        if (!parseHeaderLine(line))
            return m_state;
    }

    // No complete line pending: refuse as soon as the unfinished part is too long.
    const qsizetype pending = m_buffer.size() - m_scanned;
    if (!m_haveRequestLine && pending > m_limits.maxRequestLine + 1)
        return fail(414);
    if (m_haveRequestLine && m_headerBytes + pending > qsizetype(m_limits.maxHeaderBytes) + 2)
        return fail(431);
    return m_state;
}

bool HttpRequestParser::parseRequestLine(QByteArrayView line)
{
    // method SP request-target SP HTTP-version, single spaces, nothing else.
    const qsizetype sp1 = line.indexOf(' ');
    const qsizetype sp2 = sp1 < 0 ? -1 : line.indexOf(' ', sp1 + 1);
    if (sp1 <= 0 || sp2 < 0 || line.indexOf(' ', sp2 + 1) >= 0) {
        fail(400);
        return false;
    }
    const QByteArrayView method = line.first(sp1);
    const QByteArrayView target = line.sliced(sp1 + 1, sp2 - sp1 - 1);
    const QByteArrayView version = line.sliced(sp2 + 1);
    if (!isToken(method) || target.isEmpty()) {
        fail(400);
        return false;
    }
    for (char c : target) {
        if (!isTargetChar(c)) {
            fail(400);
            return false;
        }
    }
    if (version.size() != 8 || !version.startsWith("HTTP/") || version.at(6) != '.'
        || version.at(5) < '0' || version.at(5) > '9' || version.at(7) < '0' || version.at(7) > '9') {
        fail(400);
        return false;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        fail(505);
        return false;
    }
    m_method = method.toByteArray();
    m_target = target.toByteArray();
    m_version = version.toByteArray();
    return true;
}

bool HttpRequestParser::parseHeaderLine(QByteArrayView line)
{
    // Folded continuation lines are obsolete and ambiguous: refuse them.
    if (line.front() == ' ' || line.front() == '\t') {
        fail(400);
        return false;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || !isToken(line.first(colon))) {
        fail(400);
        return false;
    }
    const QByteArrayView value = trimOws(line.sliced(colon + 1));
    for (char c : value) {
        if (!isValueChar(c)) {
            fail(400);
            return false;
        }
    }
    if (m_headers.size() >= m_limits.maxHeaderCount) {
        fail(431);
        return false;
    }
    m_headers.append({line.first(colon).toByteArray(), value.toByteArray()});
    return true;
}

QByteArray HttpRequestParser::header(QByteArrayView name) const
{
    for (const auto &h : m_headers) {
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

int HttpRequestParser::headerCount(QByteArrayView name) const
{
    int n = 0;
    for (const auto &h : m_headers) {
        if (QByteArrayView(h.first).compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    }
    return n;
}
