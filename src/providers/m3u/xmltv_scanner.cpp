/*
 * Splits XML from a QIODevice into start, end, text and CDATA tokens while keeping little more
 * than the current token in memory. The caller pulls with next(), which hands markup to special()
 * or tag(); when the buffer runs short they call more(), which reads a chunk and has prepare()
 * turn it into checked UTF-8. Tokens are offsets into m_buffer, so names, attributes and text must
 * be fetched before the following next(). The first error is kept and ends the scan.
 * skipElement(), readElementText() and nextChildStart() are loops over next() that rely on each
 * start being matched by an end.
 */
#include "providers/m3u/xmltv_scanner.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

// An upper limit for one read; the device may deliver less, so nothing may rely on a full chunk.
constexpr qint64 kChunk = 1 << 20;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 on count as name characters without being decoded. That keeps name checks
// bytewise, and prepare() has already made sure that they form valid UTF-8.
bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The caller must have checked the code point with isXmlChar(), as nothing is rejected here.
// U+20AC takes the three byte branch: 0x20AC >> 12 is 2 and gives E2, the middle six bits give 82
// and the last six AC.
void appendUtf8(QByteArray &out, uint c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Length of a complete, valid UTF-8 sequence of an XML character at `p`
// (with `left` bytes there): 0 when invalid, -1 when cut off by the end.
int utf8Length(const unsigned char *p, qsizetype left)
{
    const unsigned char c = p[0];
    int n = 0;
    uint cp = 0;
    // C0 and C1 could only begin overlong forms and F5 upwards lies beyond Unicode, so these fall
    // through to 0, as does a continuation byte without its lead.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (left < n) {
        // The bytes that are there must already be continuation bytes; otherwise the sequence is
        // invalid now and waiting for more input would not help.
        for (qsizetype i = 1; i < left; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return 0;
        return -1;
    }
    // Each continuation byte adds six bits. E0 80 80 adds up to 0, which three bytes may not
    // encode, so the check after the loop rejects it.
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates, beyond Unicode, and the two non-characters XML excludes.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || !isXmlChar(cp))
        return 0;
    return n;
}

} // namespace

// The device is read later, from more(), so it must be open for reading and stay alive while
// tokens are pulled. maxRun is the number of bytes allowed in a row without a '<' or '>'.
XmltvScanner::XmltvScanner(QIODevice *device, qint64 maxRun) : m_device(device), m_maxRun(maxRun) {}

// Keeps the first message, so a follow-up error on the way out does not hide the cause. It returns
// false to allow "return fail(...)"; functions that return a Token use the comma operator with
// Token::error.
bool XmltvScanner::fail(const char *what)
{
    if (m_error.isEmpty())
        m_error = QString::fromLatin1(what);
    return false;
}

// Takes one chunk through a fixed order of steps: count runs, settle the encoding on the first
// chunk, convert to UTF-8, put the held bytes in front, validate, append. The rest of the scanner
// relies on m_buffer holding only whole, valid characters.
bool XmltvScanner::prepare(QByteArray raw)
{
    // Runs are counted on the bytes as read, whatever their encoding.
    for (const char c : std::as_const(raw)) {
        // The count goes on across chunks, so a run cannot escape the limit by being split between
        // reads. With a limit of 10, the eleventh byte in a row that is neither '<' nor '>' fails.
        if (c == '<' || c == '>') {
            m_run = 0;
        } else if (++m_run > m_maxRun) {
            m_tooLong = true;
            return fail("a text or tag too long");
        }
    }
    if (!m_started) {
        m_started = true;
        const auto *u = reinterpret_cast<const unsigned char *>(raw.constData());
        // The order matters: a UTF-16 byte order mark decides first, then the zero bytes around
        // "<?" give away UTF-16 without a mark, and only then can the declaration be read as plain
        // bytes. With no decoder set, the input is taken as UTF-8.
        if (raw.size() >= 2 && ((u[0] == 0xFE && u[1] == 0xFF) || (u[0] == 0xFF && u[1] == 0xFE)))
            m_decoder.emplace(u[0] == 0xFE ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
        else if (raw.size() >= 4 && u[0] == '<' && u[1] == 0 && u[2] == '?' && u[3] == 0)
            m_decoder.emplace(QStringDecoder::Utf16LE);
        else if (raw.size() >= 4 && u[0] == 0 && u[1] == '<' && u[2] == 0 && u[3] == '?')
            m_decoder.emplace(QStringDecoder::Utf16BE);
        else {
            qsizetype from = raw.startsWith("\xEF\xBB\xBF") ? 3 : 0;
            if (from)
                raw.remove(0, 3);
            if (raw.startsWith("<?xml")) {
                // If the declaration does not end within this chunk, at most its first 1024 bytes
                // are searched for the encoding.
                const qsizetype end = raw.indexOf("?>");
                const QByteArray declaration = raw.left(end < 0 ? std::min<qsizetype>(raw.size(), 1024) : end);
                const qsizetype at = declaration.indexOf("encoding");
                if (at >= 0) {
                    // Skips the eight letters of "encoding", then spaces and '='. From encoding =
                    // "ISO-8859-1" the name becomes iso-8859-1 and gets a decoder, while UTF-8 and
                    // its subset US-ASCII need none.
                    qsizetype i = at + 8;
                    while (i < declaration.size() && (isSpace(declaration[i]) || declaration[i] == '='))
                        ++i;
                    if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'')) {
                        const qsizetype close = declaration.indexOf(declaration[i], i + 1);
                        const QByteArray name = declaration.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
                        if (name != "utf-8" && name != "utf8" && name != "us-ascii") {
                            m_decoder.emplace(name.constData());
                            if (!m_decoder->isValid())
                                return fail("the encoding is not supported");
                        }
                    }
                }
            }
        }
    }
    // The decoder carries state from one chunk to the next, so the chunks must reach it in reading
    // order.
    if (m_decoder) {
        const QString text = m_decoder->decode(raw);
        if (m_decoder->hasError())
            return fail("wrongly encoded content");
        raw = text.toUtf8();
        // A BOM left by the decoder.
        if (m_buffer.isEmpty() && raw.startsWith("\xEF\xBB\xBF"))
            raw.remove(0, 3);
    }
    // The held bytes go in front before validation, so that the check starts at the lead byte of
    // the character that was cut. The exchange also empties m_held for this round.
    if (!m_held.isEmpty())
        raw.prepend(std::exchange(m_held, QByteArray()));
    // Valid UTF-8 of XML characters; a character cut by the chunk's end waits for the next.
    const auto *p = reinterpret_cast<const unsigned char *>(raw.constData());
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        // Eight plain bytes at a time.
        if (i + 8 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            // "high" marks bytes from 0x80 on, "low" is nonzero as soon as one byte is below 0x20.
            // For 0x0A the subtraction wraps to 0xEA and sets the top bit; for 'A' it gives 0x21
            // and does not. Only zero or nonzero counts, so byte order is irrelevant. A block with
            // a line end or a non-ASCII byte falls through to the bytewise check.
            const quint64 high = w & 0x8080808080808080ULL;
            const quint64 low = (w - 0x2020202020202020ULL) & ~w & 0x8080808080808080ULL;
            if (!high && !low) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c >= 0x20 && c < 0x80) {
            ++i;
        } else if (c < 0x20) {
            if (c != '\t' && c != '\n' && c != '\r')
                return fail("an invalid character");
            ++i;
        } else {
            const int len = utf8Length(p + i, n - i);
            if (len == 0)
                return fail("wrongly encoded content");
            if (len < 0) {
                // At most three bytes are held, as the longest sequence has four. They must not
                // enter m_buffer, where a token could otherwise end in the middle of a character.
                m_held = raw.mid(i);
                raw.truncate(i);
                break;
            }
            i += len;
        }
    }
    m_buffer.append(raw);
    return true;
}

// Returns true only when m_buffer has grown. False means the end of input or an error, and callers
// tell the two apart with failed(). The buffer may move, so pointers into it are void after a call
// and local offsets have to be kept relative to m_tokenStart or m_pos.
bool XmltvScanner::more()
{
    if (m_eof || failed())
        return false;
    // What the current token has read so far stays; the rest is dropped.
    if (m_tokenStart > 0) {
        // The offsets shift together: with m_tokenStart at 5000 and m_pos at 5010 they become 0
        // and 10. m_attributes is not shifted, which works because tag() fills it only after its
        // last call of more().
        m_buffer.remove(0, m_tokenStart);
        m_pos -= m_tokenStart;
        m_textFrom -= m_tokenStart;
        m_textTo -= m_tokenStart;
        m_nameAt -= m_tokenStart;
        m_tokenStart = 0;
    }
    while (true) {
        QByteArray raw = m_device->read(kChunk);
        // An empty read is taken as the end for good: m_eof is set and the device is not asked
        // again.
        if (raw.isEmpty()) {
            m_eof = true;
            if (m_decoder) {
                // A character cut off at the very end.
                const QString rest = m_decoder->decode(QByteArray());
                if (m_decoder->hasError() || !rest.isEmpty())
                    return fail("wrongly encoded content");
            }
            // A character cut off by the very end is dropped, as the XML reader of Qt does.
            m_held.clear();
            return false;
        }
        const qsizetype before = m_buffer.size();
        if (!prepare(std::move(raw)))
            return false;
        // A chunk can add nothing, for instance a single byte E2 that prepare() holds back.
        // Reading then goes on, because callers take true to mean that there is something new to
        // look at.
        if (m_buffer.size() > before)
            return true;
    }
}

// text is what stands between "<?xml" and "?>", including the space before "version". Each round
// takes one name="value" pair, and success needs at least one pair and nothing left over.
bool XmltvScanner::wellFormedDeclaration(const QByteArray &text)
{
    // version="…" [encoding="…"] [standalone="…"], in this order.
    static const char *const names[] = {"version", "encoding", "standalone"};
    qsizetype i = 0;
    int next = 0;
    bool first = true;
    while (true) {
        const qsizetype before = i;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size())
            return !first;
        // No space was passed, as in version="1.0"encoding="UTF-8".
        if (i == before)
            return false;
        qsizetype n = i;
        while (n < text.size() && isNameChar(uchar(text[n])))
            ++n;
        const QByteArray name = text.mid(i, n - i);
        qsizetype valueAt = -1;
        int which = -1;
        // Candidates start at "next", which enforces the order and rules out repeats: after
        // "encoding" next is 2, so a second "encoding" or a late "version" finds no match.
        for (int k = next; k < 3; ++k)
            if (name == names[k])
                which = k;
        if (which < 0 || (first && which != 0))
            return false;
        next = which + 1;
        first = false;
        i = n;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=')
            return false;
        ++i;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return false;
        const qsizetype close = text.indexOf(text[i], i + 1);
        if (close < 0)
            return false;
        valueAt = i + 1;
        const QByteArray value = text.mid(valueAt, close - valueAt);
        if (which == 0) {
            // "1." and digits.
            if (value.size() < 3 || !value.startsWith("1.")
                || !std::all_of(value.cbegin() + 2, value.cend(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
        } else if (which == 1) {
            auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
            if (value.isEmpty() || !letter(value[0])
                || !std::all_of(value.cbegin() + 1, value.cend(), [&](char c) {
                       return letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
                   }))
                return false;
        } else if (value != "yes" && value != "no") {
            return false;
        }
        i = close + 1;
    }
}

// head is the text after "<!DOCTYPE" up to the internal subset, tail what follows the subset's
// closing bracket. For ' tv SYSTEM "xmltv.dtd"' the index passes the space, the name, another
// space, the keyword, a space and the quoted text, and must then be at the end.
bool XmltvScanner::wellFormedDoctype(const QByteArray &head, const QByteArray &tail)
{
    // S Name [S (SYSTEM S "…" | PUBLIC S "…" S "…")] [S]; after the subset only space.
    for (const char c : tail)
        if (!isSpace(c))
            return false;
    qsizetype i = 0;
    // Both lambdas advance the shared index i, so the conditions that chain them depend on being
    // evaluated from left to right.
    auto spaces = [&]() {
        const qsizetype from = i;
        while (i < head.size() && isSpace(head[i]))
            ++i;
        return i > from;
    };
    auto quoted = [&]() {
        if (i >= head.size() || (head[i] != '"' && head[i] != '\''))
            return false;
        const qsizetype close = head.indexOf(head[i], i + 1);
        if (close < 0)
            return false;
        i = close + 1;
        return true;
    };
    if (!spaces() || i >= head.size() || !isNameStart(uchar(head[i])))
        return false;
    while (i < head.size() && isNameChar(uchar(head[i])))
        ++i;
    const bool spaced = spaces();
    if (i >= head.size())
        return true;
    if (!spaced)
        return false;
    if (head.mid(i, 6) == "SYSTEM") {
        i += 6;
        if (!spaces() || !quoted())
            return false;
    } else if (head.mid(i, 6) == "PUBLIC") {
        i += 6;
        if (!spaces() || !quoted() || !spaces() || !quoted())
            return false;
    } else {
        return false;
    }
    spaces();
    return i >= head.size();
}

void XmltvScanner::declareEntities(const QByteArray &subset)
{
    // Plain <!ENTITY name "text"> only, a few and short; the first of a name counts.
    qsizetype at = 0;
    // The limits of 64 entities and 1024 bytes for each value bound what a document can make the
    // scanner store.
    while ((at = subset.indexOf("<!ENTITY", at)) >= 0 && m_entities.size() < 64) {
        qsizetype i = at + 8;
        // Moved past the keyword before the checks, so that each "continue" below still makes
        // progress.
        at = i;
        while (i < subset.size() && isSpace(subset[i]))
            ++i;
        if (i < subset.size() && subset[i] == '%')
            continue;
        qsizetype n = i;
        while (n < subset.size() && isNameChar(uchar(subset[n])))
            ++n;
        const std::string name(subset.constData() + i, size_t(n - i));
        while (n < subset.size() && isSpace(subset[n]))
            ++n;
        if (name.empty() || n >= subset.size() || (subset[n] != '"' && subset[n] != '\''))
            continue;
        const qsizetype close = subset.indexOf(subset[n], n + 1);
        if (close < 0 || close - n - 1 > 1024)
            continue;
        const QByteArray value = subset.mid(n + 1, close - n - 1);
        // As stored values hold no references or markup, decode() can append them as they are and
        // expansion does not nest. A declaration passed over here does not make its name known, so
        // using it is an error unless m_externalTypes is set.
        if (value.contains('&') || value.contains('<') || value.contains('%'))
            continue;
        // emplace leaves an existing entry alone, which makes the first declaration count.
        m_entities.emplace(name, value);
    }
}

// Compares the name of the latest start or end tag; length excludes the terminating zero. Ask
// before the next call of next(), which may move the buffer.
bool XmltvScanner::nameIs(const char *name, qsizetype length) const
{
    return m_nameLength == length && std::memcmp(m_buffer.constData() + m_nameAt, name, size_t(length)) == 0;
}

// Sets at and length as buffer offsets and leaves m_pos just behind the name. It does not read on,
// so the whole tag must be in the buffer; '>' is no name character, so the loop stops at the tag's
// end at the latest.
bool XmltvScanner::readName(qsizetype &at, qsizetype &length)
{
    at = m_pos;
    if (m_pos >= m_buffer.size() || !isNameStart(uchar(m_buffer[m_pos])))
        return fail("a tag without a valid name");
    const char *b = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    qsizetype i = m_pos + 1;
    while (i < size && isNameChar(uchar(b[i])))
        ++i;
    length = i - at;
    m_pos = i;
    return true;
}

// Runs for text inside the document's element even if nobody asks for it, so that an error shows
// up whether or not the caller reads the text.
bool XmltvScanner::checkText(qsizetype from, qsizetype to)
{
    const char *b = m_buffer.constData();
    // Entities are checked; "]]>" may not stand in text.
    const char *p = b + from;
    const char *end = b + to;
    while (p < end) {
        const char *amp = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        // '>' is looked for only as far as the next '&', so both are handled in the order they
        // stand in the text.
        const char *gt = static_cast<const char *>(std::memchr(p, '>', size_t((amp ? amp : end) - p)));
        if (gt) {
            // The lower bound keeps the look back inside this text. In "a]]>" starting at from,
            // the '>' is three bytes in and the two before it are brackets, so it fails.
            if (gt - b >= from + 2 && gt[-1] == ']' && gt[-2] == ']')
                return fail("\"]]>\" in text");
            p = gt + 1;
            continue;
        }
        if (!amp)
            break;
        QByteArray scratch;
        // The ';' must come within 66 bytes counted from the '&' itself, which leaves at most 64
        // for the name.
        const char *semi = static_cast<const char *>(std::memchr(amp, ';', size_t(std::min<qsizetype>(end - amp, 66))));
        if (!semi)
            return fail("an entity without its end");
        // Decoded only for its checks; the result is thrown away.
        if (!decode(amp - b, semi + 1 - b, scratch, false))
            return false;
        p = semi + 1;
    }
    return true;
}

// Appends the decoded range to out without clearing it first, and on failure out may hold part of
// the result. It does not call more(), so the pointer b stays valid throughout.
bool XmltvScanner::decode(qsizetype from, qsizetype to, QByteArray &out, bool inAttribute)
{
    const char *b = m_buffer.constData();
    qsizetype i = from;
    while (i < to) {
        // The plain run up to the next byte that needs care.
        qsizetype j = i;
        while (j < to && b[j] != '&' && b[j] != '\r' && !(inAttribute && (b[j] == '\n' || b[j] == '\t')))
            ++j;
        out.append(b + i, j - i);
        if (j >= to)
            break;
        const char c = b[j];
        if (c == '\r') {
            // A line end is "\n" in text, a space in an attribute, "\r\n" counting once.
            out += inAttribute ? ' ' : '\n';
            i = (j + 1 < to && b[j + 1] == '\n') ? j + 2 : j + 1;
            continue;
        }
        if (c != '&') {
            // Only a line feed or tab in an attribute gets here, and both become a space.
            out += ' ';
            i = j + 1;
            continue;
        }
        qsizetype k = j + 1;
        while (k < to && k - j < 66 && b[k] != ';')
            ++k;
        if (k >= to || b[k] != ';')
            return fail("an entity without its end");
        const char *e = b + j + 1;
        const qsizetype len = k - j - 1;
        auto is = [&](const char *name) { return qsizetype(std::strlen(name)) == len && std::memcmp(e, name, size_t(len)) == 0; };
        if (len >= 2 && e[0] == '#') {
            uint cp = 0;
            // Only a small 'x' means hexadecimal; in "&#X41;" the 'X' fails as a digit.
            bool hex = e[1] == 'x';
            qsizetype d = hex ? 2 : 1;
            if (d >= len)
                return fail("an invalid character reference");
            for (; d < len; ++d) {
                const char h = e[d];
                uint v;
                if (h >= '0' && h <= '9')
                    v = uint(h - '0');
                else if (hex && h >= 'a' && h <= 'f')
                    v = uint(h - 'a' + 10);
                else if (hex && h >= 'A' && h <= 'F')
                    v = uint(h - 'A' + 10);
                else
                    return fail("an invalid character reference");
                cp = cp * (hex ? 16 : 10) + v;
                // Checked after each digit, so cp stays small enough that the next multiplication
                // by 16 cannot overflow.
                if (cp > 0x10FFFF)
                    return fail("an invalid character reference");
            }
            if (!isXmlChar(cp))
                return fail("an invalid character reference");
            // Goes straight to the output and is not scanned again, so "&#38;lt;" yields the text
            // "&lt;" and not "<".
            appendUtf8(out, cp);
        } else if (is("amp")) {
            // The five predefined names are tested before m_entities, so declaring one of them in
            // the document has no effect.
            out += '&';
        } else if (is("lt")) {
            out += '<';
        } else if (is("gt")) {
            out += '>';
        } else if (is("quot")) {
            out += '"';
        } else if (is("apos")) {
            out += '\'';
        } else if (len == 0 || !isNameStart(uchar(e[0]))
                   || !std::all_of(e + 1, e + len, [](char ch) { return isNameChar(uchar(ch)); })) {
            return fail("an entity with an invalid name");
        } else if (const auto it = m_entities.find(std::string(e, size_t(len))); it != m_entities.end()) {
            out += it->second;
        } else if (m_externalTypes) {
            // Kept as written in an attribute, left out of text, as Qt's reader does.
            if (inAttribute)
                out.append(b + j, k + 1 - j);
        } else {
            return fail("an entity that is not declared");
        }
        i = k + 1;
    }
    return true;
}

// A missing attribute gives true and an empty out, just like an empty value; false means that
// decoding failed. The offsets belong to the latest start tag, so call this before moving on with
// next().
bool XmltvScanner::attribute(const char *name, qsizetype length, QByteArray &out)
{
    out.clear();
    for (const Attribute &a : m_attributes) {
        if (a.nameLength == length && std::memcmp(m_buffer.constData() + a.name, name, size_t(length)) == 0)
            return decode(a.value, a.value + a.valueLength, out, true);
    }
    return true;
}

bool XmltvScanner::appendText(QByteArray &out)
{
    if (m_cdata) {
        // CDATA is copied byte for byte: "&amp;" stays as written and line ends are not converted.
        out.append(m_buffer.constData() + m_textFrom, m_textTo - m_textFrom);
        return true;
    }
    return decode(m_textFrom, m_textTo, out, false);
}

// Token::done has its own meaning here: the construct was consumed and there is nothing to report.
// In next() the same value stands for the end of the document.
XmltvScanner::Token XmltvScanner::special()
{
    // m_pos is at "<!" or "<?"; the whole construct must be in the buffer.
    auto find = [&](const char *what, qsizetype from) -> qsizetype {
        while (true) {
            const qsizetype at = m_buffer.indexOf(what, from);
            if (at >= 0)
                return at;
            // Looked at so far, as an offset in the token (the buffer moves when it grows).
            const qsizetype seen = std::max<qsizetype>(m_tokenStart, m_buffer.size() - qsizetype(std::strlen(what))) - m_tokenStart;
            if (!more())
                return -1;
            from = m_tokenStart + seen;
        }
    };
    // Reads on if the buffer holds too few bytes to decide. At the end of input a text that is too
    // short simply does not match.
    auto startsWith = [&](const char *what) {
        const qsizetype n = qsizetype(std::strlen(what));
        while (m_buffer.size() - m_pos < n) {
            if (!more())
                break;
        }
        return m_buffer.size() - m_pos >= n && std::memcmp(m_buffer.constData() + m_pos, what, size_t(n)) == 0;
    };
    if (startsWith("<!--")) {
        // "--" may only end it.
        const qsizetype end = find("--", m_pos + 4);
        if (end < 0)
            return failed() ? Token::error : (fail("a comment without its end"), Token::error);
        while (m_buffer.size() - end < 3) {
            if (!more())
                return failed() ? Token::error : (fail("a comment without its end"), Token::error);
        }
        if (m_buffer[end + 2] != '>')
            return fail("\"--\" inside a comment"), Token::error;
        m_pos = end + 3;
        return Token::done; // nothing to report; the caller reads on
    }
    if (startsWith("<![CDATA[")) {
        if (m_nameStarts.empty())
            return fail("text outside the document's element"), Token::error;
        const qsizetype end = find("]]>", m_pos + 9);
        if (end < 0)
            return failed() ? Token::error : (fail("a CDATA section without its end"), Token::error);
        // Nine is the length of "<![CDATA[", so the offsets cover the content without its markers.
        m_textFrom = m_pos + 9;
        m_textTo = end;
        m_cdata = true;
        m_pos = end + 3;
        return Token::cdata;
    }
    if (startsWith("<!DOCTYPE")) {
        // Skipped wherever it stands, as the XML reader of Qt does.
        // To its '>', past an internal subset in brackets and quoted texts.
        qsizetype i = m_pos + 9;
        const qsizetype offsetStart = i - m_pos;
        // A '>' counts only outside quotes and brackets. In <!DOCTYPE tv [<!ENTITY a "x">]> the
        // first '>' is passed because brackets is 1, and the last one ends the loop.
        int brackets = 0;
        char quote = 0;
        while (true) {
            if (i >= m_buffer.size()) {
                // more() may move the buffer, so the position is kept as a distance from m_pos,
                // which more() adjusts.
                const qsizetype offset = i - m_pos;
                if (!more())
                    return failed() ? Token::error : (fail("a document type without its end"), Token::error);
                i = m_pos + offset;
                continue;
            }
            const char c = m_buffer[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                break;
            }
            ++i;
        }
        const QByteArray text = m_buffer.mid(m_pos + offsetStart, i - m_pos - offsetStart);
        const qsizetype subset = text.indexOf('[');
        const QByteArray outside = subset < 0 ? text : text.left(subset);
        if (!wellFormedDoctype(outside, subset >= 0 ? text.mid(text.lastIndexOf(']') + 1) : QByteArray()))
            return fail("a document type that is not well formed"), Token::error;
        // With a type declared outside the document, entities it does not know are not errors.
        if (outside.contains("SYSTEM") || outside.contains("PUBLIC"))
            m_externalTypes = true;
        if (subset >= 0)
            declareEntities(text.mid(subset));
        m_pos = i + 1;
        return Token::done;
    }
    if (startsWith("<?")) {
        const qsizetype end = find("?>", m_pos + 2);
        if (end < 0)
            return failed() ? Token::error : (fail("an instruction without its end"), Token::error);
        // The target: a name, "xml" only for the declaration, then space or the end.
        qsizetype t = m_pos + 2;
        if (t >= end || !isNameStart(uchar(m_buffer[t])))
            return fail("an instruction without a valid target"), Token::error;
        while (t < end && isNameChar(uchar(m_buffer[t])))
            ++t;
        if (t < end && !isSpace(m_buffer[t]))
            return fail("an instruction without a valid target"), Token::error;
        const QByteArray target = m_buffer.mid(m_pos + 2, t - m_pos - 2);
        const bool declaration = target == "xml";
        if (!declaration && target.left(3).toLower() == "xml")
            return fail("an instruction with a reserved target"), Token::error;
        // next() sets m_anyToken after this function returns, so it is still false for the very
        // first construct. Even a comment or white space before the declaration sets it.
        if (declaration && m_anyToken)
            return fail("an XML declaration in the wrong place"), Token::error;
        if (declaration && !wellFormedDeclaration(m_buffer.mid(m_pos + 5, end - m_pos - 5)))
            return fail("an XML declaration that is not well formed"), Token::error;
        m_pos = end + 2;
        return Token::done;
    }
    // If a read failed in startsWith(), its error is already recorded and fail() keeps it.
    return fail("markup that is not allowed here"), Token::error;
}

// Looks for the closing '>' first, passing over any inside quotes as in <a t="x>y">. From then on
// the tag is complete in the buffer, nothing below reads on, and b and gt stay valid to the end.
XmltvScanner::Token XmltvScanner::tag()
{
    // m_pos is at '<' of a start or end tag; the whole tag must be in the buffer.
    const bool closing = m_pos + 1 < m_buffer.size() && m_buffer[m_pos + 1] == '/';
    const qsizetype gt = [&]() -> qsizetype {
        qsizetype from = m_pos + 1;
        char quote = 0;
        while (true) {
            const char *b = m_buffer.constData();
            const qsizetype size = m_buffer.size();
            for (qsizetype i = from; i < size; ++i) {
                const char c = b[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    return i;
                }
            }
            // The scan resumes where it stopped, with the quote state kept. With 1000 bytes and a
            // token start of 900, from becomes 100, and after more() has moved the token to 0 it
            // points at the first new byte.
            from = size - m_tokenStart;
            if (!more())
                return -1;
            from += m_tokenStart;
        }
    }();
    if (gt < 0)
        return failed() ? Token::error : (fail("a tag without its end"), Token::error);
    const char *b = m_buffer.constData();
    m_anyToken = true;
    if (closing) {
        m_pos += 2;
        if (!readName(m_nameAt, m_nameLength))
            return Token::error;
        while (m_pos < gt && isSpace(b[m_pos]))
            ++m_pos;
        if (m_pos != gt)
            return fail("an end tag with more than its name"), Token::error;
        m_pos = gt + 1;
        if (m_nameStarts.empty())
            return fail("an end tag without its start"), Token::error;
        // m_names is the names of the open elements joined together, and m_nameStarts says where
        // each begins. Inside tv, programme and title it reads "tvprogrammetitle" with starts 0, 2
        // and 11, so the innermost name is whatever follows the last start.
        const std::size_t start = m_nameStarts.back();
        if (m_names.size() - start != std::size_t(m_nameLength)
            || std::memcmp(m_names.data() + start, b + m_nameAt, size_t(m_nameLength)) != 0)
            return fail("an end tag that does not match its start"), Token::error;
        m_names.resize(start);
        m_nameStarts.pop_back();
        if (m_nameStarts.empty())
            m_rootClosed = true;
        return Token::end;
    }
    if (m_rootClosed)
        return fail("more than one document element"), Token::error;
    m_pos += 1;
    if (!readName(m_nameAt, m_nameLength))
        return Token::error;
    m_attributes.clear();
    bool selfClosing = false;
    while (true) {
        // Remembered to notice a missing separator: in a="1"b="2" no space is passed before b, so
        // m_pos still equals spaceFrom.
        const qsizetype spaceFrom = m_pos;
        while (m_pos < gt && isSpace(b[m_pos]))
            ++m_pos;
        if (m_pos == gt)
            break;
        if (b[m_pos] == '/') {
            // The '/' must stand directly before the closing '>'.
            if (m_pos + 1 != gt)
                return fail("a '/' inside a tag"), Token::error;
            selfClosing = true;
            break;
        }
        if (m_pos == spaceFrom)
            return fail("attributes without space between them"), Token::error;
        Attribute a;
        if (!readName(a.name, a.nameLength))
            return Token::error;
        while (m_pos < gt && isSpace(b[m_pos]))
            ++m_pos;
        if (m_pos >= gt || b[m_pos] != '=')
            return fail("an attribute without a value"), Token::error;
        ++m_pos;
        while (m_pos < gt && isSpace(b[m_pos]))
            ++m_pos;
        if (m_pos >= gt || (b[m_pos] != '"' && b[m_pos] != '\''))
            return fail("an attribute value without quotes"), Token::error;
        const char quote = b[m_pos];
        const char *close = static_cast<const char *>(std::memchr(b + m_pos + 1, quote, size_t(gt - m_pos - 1)));
        if (!close)
            return fail("an attribute value without its end"), Token::error;
        a.value = m_pos + 1;
        a.valueLength = (close - b) - a.value;
        if (std::memchr(b + a.value, '<', size_t(a.valueLength)))
            return fail("a '<' in an attribute value"), Token::error;
        for (const Attribute &other : m_attributes) {
            if (other.nameLength == a.nameLength && std::memcmp(b + other.name, b + a.name, size_t(a.nameLength)) == 0)
                return fail("an attribute given twice"), Token::error;
        }
        m_pos = (close - b) + 1;
        // Its entities must be known, even where nobody reads it.
        if (std::memchr(b + a.value, '&', size_t(a.valueLength))) {
            QByteArray scratch;
            if (!decode(a.value, a.value + a.valueLength, scratch, true))
                return Token::error;
        }
        m_attributes.push_back(a);
    }
    m_pos = gt + 1;
    m_rootSeen = true;
    // The start is recorded before the name is appended, so it is the old length of m_names.
    m_nameStarts.push_back(m_names.size());
    m_names.append(b + m_nameAt, size_t(m_nameLength));
    // A self-closing tag stays on the stack and is reported as a start now; the following next()
    // delivers its end. Callers can therefore count depth without treating it specially.
    m_pendingEnd = selfClosing;
    return Token::start;
}

// Returns the next token, passing over comments, instructions and the document type. Token::done
// comes only once the document's element is closed and the input is used up; after an error each
// further call returns Token::error.
XmltvScanner::Token XmltvScanner::next()
{
    if (failed())
        return Token::error;
    if (m_pendingEnd) {
        // The end of a tag written as <name/>: the name is still where the start left it.
        m_pendingEnd = false;
        m_names.resize(m_nameStarts.back());
        m_nameStarts.pop_back();
        if (m_nameStarts.empty())
            m_rootClosed = true;
        return Token::end;
    }
    while (true) {
        // Gives up the previous token: from here on more() may drop its bytes, which is why its
        // name, attributes and text have to be fetched before this call.
        m_tokenStart = m_pos;
        m_cdata = false;
        if (m_pos >= m_buffer.size() && !more()) {
            if (failed())
                return Token::error;
            // Also catches input without any element, such as an empty device.
            if (!m_rootClosed)
                return fail("the document ends early"), Token::error;
            return Token::done;
        }
        const char *b = m_buffer.constData();
        if (b[m_pos] != '<') {
            // Text up to the next tag.
            qsizetype scanned = m_pos;
            qsizetype lt = -1;
            while (true) {
                const char *found = static_cast<const char *>(
                    std::memchr(m_buffer.constData() + scanned, '<', size_t(m_buffer.size() - scanned)));
                if (found) {
                    lt = found - m_buffer.constData();
                    break;
                }
                // Text is gathered up to the next '<' however many reads that takes, so an entity
                // or "]]>" is not split between two tokens. Only the new bytes are searched after
                // each read.
                scanned = m_buffer.size() - m_tokenStart;
                if (!more())
                    break;
                scanned += m_tokenStart;
            }
            if (failed())
                return Token::error;
            const qsizetype end = lt < 0 ? m_buffer.size() : lt;
            m_textFrom = m_pos;
            m_textTo = end;
            m_pos = end;
            if (m_nameStarts.empty()) {
                // Outside the document's element only white space.
                for (qsizetype i = m_textFrom; i < m_textTo; ++i)
                    if (!isSpace(m_buffer[i]))
                        return fail("text outside the document's element"), Token::error;
                // White space counts as well, so an XML declaration that follows it is refused.
                m_anyToken = m_anyToken || m_textTo > m_textFrom;
                continue;
            }
            if (!checkText(m_textFrom, m_textTo))
                return Token::error;
            return Token::text;
        }
        // The '<' can be the last byte read so far, and the byte after it decides which function
        // takes over.
        while (m_buffer.size() - m_pos < 2) {
            if (!more())
                return failed() ? Token::error : (fail("the document ends early"), Token::error);
        }
        const char second = m_buffer[m_pos + 1];
        if (second == '!' || second == '?') {
            const Token t = special();
            // Only the very first thing may be the declaration.
            m_anyToken = true;
            // Something was skipped without a token. A comment within text thus splits it: "a<!--
            // x -->b" arrives as two text tokens.
            if (t == Token::done)
                continue;
            return t;
        }
        return tag();
    }
}

// Call it right after a start token; it consumes everything up to and including the matching end.
// For <a><b/></a>, entered after the start of a, depth goes 1, 2, 1, 0.
bool XmltvScanner::skipElement()
{
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Token::start:
            ++depth;
            break;
        case Token::end:
            --depth;
            break;
        case Token::text:
        case Token::cdata:
            break;
        case Token::done:
        case Token::error:
            return false;
        }
    }
    return true;
}

// Call it right after a start token. Text and CDATA are appended to out, which is not cleared, and
// child elements are skipped with their content: <title>A<b>x</b>C</title> adds "AC". On success
// the element's end is consumed.
bool XmltvScanner::readElementText(QByteArray &out)
{
    while (true) {
        switch (next()) {
        case Token::text:
        case Token::cdata:
            if (!appendText(out))
                return false;
            break;
        case Token::start:
            if (!skipElement())
                return false;
            break;
        case Token::end:
            return true;
        case Token::done:
        case Token::error:
            return false;
        }
    }
}

// Moves to the next child of the current element. Each child must be consumed, by skipElement() or
// readElementText() for example, before the next call, or the search continues inside that child
// and stops at its end. False covers both the parent's end and an error, so check failed()
// afterwards.
bool XmltvScanner::nextChildStart()
{
    while (true) {
        switch (next()) {
        case Token::start:
            return true;
        case Token::text:
        case Token::cdata:
            break;
        case Token::end:
        case Token::done:
        case Token::error:
            return false;
        }
    }
}
