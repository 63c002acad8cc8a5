// The proxy's playlist rewrite and its gzip unpacking. Whatever the playlist
// holds, what reaches the player stays within the caps and names nothing but
// proxy addresses of web URLs, read the way the player's HLS reader reads
// lines and attribute lists.
#include "proxy/playlist_rewrite.h"

#include "domain/address_policy.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Rewrites a playlist, after unpacking it when the mode byte asks for that, and then reads the
// output back with its own small line and attribute reader. wrap() turns each URL into an address
// with this fixed prefix and suffix, so isProxyAddress() can recognise it and decode the URL
// inside. checkOutput() counts the addresses it finds and compares the sum with the number the
// rewriter reports. The reader here is separate from the rewriter, so the two do not share a
// mistake by sharing code.
const QByteArray kPrefix = "http://127.0.0.1:45678/p?u=";
const QByteArray kSuffix = "&t=0123456789abcdef0123456789abcdef";

// The URL-safe Base64 alphabet has no '&', '+' or '/', so the encoded URL cannot run into the
// suffix or be split as a query.
QString wrap(const QString &url)
{
    return QString::fromLatin1(kPrefix + url.toUtf8().toBase64(QByteArray::Base64UrlEncoding) + kSuffix);
}

// Aborts, so a broken rule ends the process and the fuzzer records the input as a crash.
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// A proxy address made by wrap() of a web URL within the cap.
bool isProxyAddress(QByteArrayView value, qsizetype maxUrlBytes)
{
    if (!value.startsWith(kPrefix) || !value.endsWith(kSuffix))
        return false;
    // The prefix holds no '&' and the suffix begins with one, so the two cannot overlap in a value
    // and this length is never negative.
    const QByteArrayView u = value.sliced(kPrefix.size(), value.size() - kPrefix.size() - kSuffix.size());
    const auto decoded = QByteArray::fromBase64Encoding(
        u.toByteArray(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    // Decoding is set to fail on a bad character instead of skipping it, so a damaged payload is
    // refused. The cap applies to the decoded URL, not to its longer Base64 form.
    if (!decoded || decoded.decoded.size() > maxUrlBytes)
        return false;
    return address_policy::isWebUrl(QUrl::fromEncoded(decoded.decoded, QUrl::StrictMode));
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Every value whose key is URI (any case), read as the player's attribute
// reader does: skip blanks and commas, the key runs to '=', a quoted value
// runs to the next unescaped '"' (backslash escapes), an unquoted one to a
// blank or comma.
QList<QByteArray> uriValues(QByteArrayView list)
{
    QList<QByteArray> values;
    qsizetype pos = 0;
    const qsizetype n = list.size();
    for (;;) {
        while (pos < n && (isSpace(list[pos]) || list[pos] == ','))
            ++pos;
        if (pos >= n)
            break;
        // The key is all text up to the next '=', commas included: in "A,URI=x" the key is
        // "A,URI", which does not count as URI.
        const qsizetype eq = list.indexOf('=', pos);
        if (eq < 0)
            break;
        const QByteArrayView key = list.sliced(pos, eq - pos);
        pos = eq + 1;
        QByteArray value;
        if (pos < n && list[pos] == '"') {
            ++pos;
            while (pos < n && list[pos] != '"') {
                if (list[pos] == '\\') {
                    // A backslash as the last byte has nothing to escape. Leaving pos on it is
                    // fine, as the next round finds no '=' and stops.
                    if (pos + 1 >= n)
                        break;
                    value += list[pos + 1];
                    pos += 2;
                } else {
                    value += list[pos++];
                }
            }
            if (pos < n && list[pos] == '"')
                ++pos;
        } else {
            while (pos < n && !isSpace(list[pos]) && list[pos] != ',')
                value += list[pos++];
        }
        if (key.compare("URI", Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

void checkOutput(const playlist_rewrite::Result &result, const playlist_rewrite::Limits &limits)
{
    if (!result.ok()) {
        // A refusal must not hand over part of a playlist, so the text has to be empty and the
        // other rules do not apply.
        check(result.text.isEmpty(), "a refused playlist has text");
        return;
    }
    const QByteArray &text = result.text;
    check(text.size() <= limits.maxOutputBytes, "output over the cap");
    check(result.uris <= limits.maxUris, "more addresses than the cap");
    check(text.isEmpty() || text.endsWith('\n'), "output does not end with a line end");
    check(!text.contains('\r') && !text.contains('\0'), "output holds CR or NUL");
    // Invalid bytes decode to the replacement character, so they would not come back the same from
    // this round trip.
    check(QString::fromUtf8(text).toUtf8() == text, "output is not valid UTF-8");

    int addresses = 0;
    const QList<QByteArray> lines = text.chopped(text.isEmpty() ? 0 : 1).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        check(line == QString::fromUtf8(line).trimmed().toUtf8(), "an output line is not trimmed");
        // A line that does not start with '#' is an address to an HLS reader, so the whole line
        // must be a proxy address.
        if (line.front() != '#') {
            check(isProxyAddress(line, limits.maxUrlBytes), "an address line is not a proxy address");
            ++addresses;
            continue;
        }
        // Attributes follow the first colon of a tag; a tag without one has none to look at.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        for (const QByteArray &value : uriValues(QByteArrayView(line).sliced(colon + 1))) {
            check(isProxyAddress(value, limits.maxUrlBytes), "a URI attribute is not a proxy address");
            ++addresses;
        }
    }
    // A playlist with one key tag holding a URI and two segment lines must report 3. A lower or
    // higher count means an address was wrapped but lost, or came out without being counted.
    check(addresses == result.uris, "the address count differs from what was wrapped");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte is the mode, so an empty input has nothing to read.
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const QByteArray input(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    // Small caps make every refusal reachable; the product's caps are checked too.
    playlist_rewrite::Limits limits;
    if (mode & 1) {
        limits.maxInputBytes = 64 * 1024;
        limits.maxOutputBytes = 32 * 1024;
        limits.maxUris = 64;
        limits.maxUrlBytes = 300;
        limits.maxLineBytes = 2048;
    }
    static const QUrl bases[] = {
        QUrl(QStringLiteral("http://cdn.example:8080/live/user/pass/index.m3u8?token=x")),
        QUrl(QStringLiteral("https://h.example/") + QString(200, u'r') + QStringLiteral("/list.m3u8")),
    };
    // Mode 3 sets small caps and the long base. That base's folder part is 219 bytes, so under the
    // 300-byte cap a relative name of more than 81 bytes goes over.
    const QUrl &base = bases[(mode >> 1) & 1];

    QByteArray body = input;
    if (mode & 4) {
        const playlist_rewrite::Unpacked unpacked = playlist_rewrite::gunzip(input, limits.maxInputBytes);
        switch (unpacked.outcome) {
        case playlist_rewrite::Unpack::TooLarge:
            check(unpacked.bytes.isEmpty(), "a refused unpack has bytes");
            return 0;
        case playlist_rewrite::Unpack::Unpacked:
            check(unpacked.bytes.size() <= limits.maxInputBytes, "unpacked past the cap");
            break;
        case playlist_rewrite::Unpack::NotGzip:
        case playlist_rewrite::Unpack::Corrupt:
            // In both cases the input comes back unchanged, and the rewrite below goes on with it
            // as plain text.
            check(unpacked.bytes == input, "bytes that are not gzip were changed");
            break;
        }
        body = unpacked.bytes;
    }

    const playlist_rewrite::Result result = playlist_rewrite::rewrite(body, base, wrap, limits);
    checkOutput(result, limits);
    // Reached when the input was not unpacked or came back unchanged: under the small caps, a body
    // of 65537 bytes must be refused for its size.
    if (body.size() > limits.maxInputBytes)
        check(result.refusal == playlist_rewrite::Refusal::InputTooLarge, "an oversized body was accepted");

    // This lookup works on the body before rewriting, so its address is still the playlist's own
    // and has to be resolved against the base.
    if (const auto first = playlist_rewrite::firstUriLine(body, limits)) {
        check(!first->isEmpty() && !first->startsWith(u'#'), "the first address line is a comment");
        QString url;
        if (playlist_rewrite::resolve(base, *first, limits.maxUrlBytes, &url) == playlist_rewrite::Resolved::Web)
            check(address_policy::isWebUrl(QUrl(url)) && url.size() <= limits.maxUrlBytes, "a resolved URL is not web");
    }
    return 0;
}
