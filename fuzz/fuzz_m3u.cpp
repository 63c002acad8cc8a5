// The M3U playlist parser: whole and fed in chunks of any size must agree.
#include "fuzz_support.h"

#include "providers/m3u/m3u_parser.h"

namespace {

// Parses one playlist with the one-call parse() and again through feed() and finish() in small
// chunks, then compares the flags, guide addresses, counts and each entry field by field. A field
// left out of the entry comparison could differ between the two without being noticed. The base
// address varies with the input, as it decides whether local files may be named.
bool sameEntry(const M3uEntry &a, const M3uEntry &b)
{
    return a.title == b.title && a.url == b.url && a.tvgId == b.tvgId && a.tvgName == b.tvgName
        && a.logo == b.logo && a.number == b.number && a.groups == b.groups && a.userAgent == b.userAgent
        && a.referrer == b.referrer && a.catchup == b.catchup && a.catchupSource == b.catchupSource
        && a.catchupDays == b.catchupDays && a.tvgShift == b.tvgShift;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    // Gives 1 to 64, so chunks can split a line, or a multi-byte character, at any point.
    const size_t chunk = 1 + in.byte() % 64;
    const QByteArray text = in.rest();
    QUrl base;
    // Picks a web base, a local file base or, for a remainder of 2, an empty one.
    switch (mode % 3) {
    case 0:
        base = QUrl(QStringLiteral("http://127.0.0.1:8080/lists/get.php?username=u&password=p"));
        break;
    case 1:
        base = QUrl::fromLocalFile(QStringLiteral("/nonexistent/lists/playlist.m3u"));
        break;
    default:
        break;
    }
    const M3uPlaylist whole = M3uParser::parse(text, base);
    M3uParser parser(base);
    for (qsizetype at = 0; at < text.size(); at += qsizetype(chunk))
        parser.feed(QByteArrayView(text).sliced(at, std::min<qsizetype>(qsizetype(chunk), text.size() - at)));
    const M3uPlaylist pieces = parser.finish();
    fuzz::check(whole.isPlaylist == pieces.isPlaylist, "chunked: isPlaylist differs");
    fuzz::check(whole.guideUrls == pieces.guideUrls, "chunked: guide addresses differ");
    // Sizes are compared before the entries, since the loop below uses one index for both lists.
    fuzz::check(whole.entries.size() == pieces.entries.size(), "chunked: entry count differs");
    fuzz::check(whole.withoutAddress == pieces.withoutAddress && whole.refusedLocal == pieces.refusedLocal,
                "chunked: counts differ");
    for (qsizetype i = 0; i < whole.entries.size(); ++i)
        fuzz::check(sameEntry(whole.entries.at(i), pieces.entries.at(i)), "chunked: an entry differs");
    // An empty base counts as a local playlist (one the user chose).
    if (!base.isEmpty() && !base.isLocalFile()) {
        // Checked on one result; the comparison above has already shown the other holds the same
        // addresses.
        for (const M3uEntry &entry : whole.entries)
            fuzz::check(!QUrl(entry.url).isLocalFile(), "a remote playlist named a local file");
    }
    return 0;
}
