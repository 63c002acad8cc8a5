#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Turns an HLS playlist from a service into the form the proxy hands to the
// player: every address in it (segments, variants, keys, maps, renditions)
// becomes a proxy address, and nothing else can reach the player. The
// playlist is hostile input, so every size is capped and an address that is
// not http or https is left out, never wrapped. Pure functions, no I/O.
namespace playlist_rewrite {

struct Limits
{
    qsizetype maxInputBytes = 16 * 1024 * 1024;  // a playlist body, also once unpacked
    qsizetype maxOutputBytes = 16 * 1024 * 1024; // the rewritten playlist
    int maxUris = 200'000;                       // addresses wrapped in one playlist
    qsizetype maxUrlBytes = 8 * 1024;            // one address, before and after resolving
    qsizetype maxLineBytes = 1024 * 1024;        // one line of the playlist
};

enum class Refusal {
    None,
    InputTooLarge,
    OutputTooLarge,
    TooManyUris,
    UrlTooLong,
    LineTooLong,
    NothingLeft, // it named addresses, but none of them a web address
};

struct Result
{
    Refusal refusal = Refusal::None;
    QByteArray text; // the rewritten playlist; empty when refused
    int uris = 0;    // addresses wrapped
    int dropped = 0; // lines left out: no web address, or an attribute list that cannot be read safely

    bool ok() const { return refusal == Refusal::None; }
};

// Makes the proxy address of an absolute http(s) URL (given fully encoded).
using Wrap = std::function<QString(const QString &url)>;

// Rewrites `body` (already unpacked) whose final URL after redirects is `base`.
// Lines end at LF, CR, CR LF or NUL (a player's reader ends lines at NUL too).
// Each line is trimmed; empty lines stay empty; comment lines stay unless
// they carry a URI attribute (quoted or not), whose value is resolved and
// wrapped; any other line is an address, resolved and wrapped. A line whose
// address is not http(s), or a tag with a URI attribute in an attribute list
// that does not follow the playlist grammar, is left out. Beyond a cap, or
// when every address was left out, the whole playlist is refused (an empty
// live playlist would keep the player waiting instead of failing).
Result rewrite(QByteArrayView body, const QUrl &base, const Wrap &wrap, const Limits &limits = {});

enum class Resolved { Web, NotWeb, TooLong };
// Resolves `ref` against `base`; `url` receives the fully encoded result when Web.
Resolved resolve(const QUrl &base, const QString &ref, qsizetype maxUrlBytes, QString *url);

// The first address line (trimmed, not empty, not a comment) of `body`, or nothing.
std::optional<QString> firstUriLine(QByteArrayView body, const Limits &limits = {});

enum class Unpack { NotGzip, Unpacked, Corrupt, TooLarge };
struct Unpacked
{
    Unpack outcome = Unpack::NotGzip;
    QByteArray bytes; // the unpacked body, or the input as it was (NotGzip, Corrupt); empty when TooLarge
};
// A body longer than 5 bytes that starts with 0x1F 0x8B is gzip: unpacked,
// never beyond `maxBytes` (inflating stops at the cap, so a small bomb costs
// no more than the cap). Bytes that only look like gzip are kept as they are.
Unpacked gunzip(const QByteArray &bytes, qsizetype maxBytes);

// A short description of why a playlist was refused, for the log (no address).
QString describe(Refusal refusal, const Limits &limits = {});

} // namespace playlist_rewrite
