/*
 * Reads HLS playlists, decrypts their AES-128 parts and tells playlists from plain media files by
 * address and content type. A master playlist becomes a list of variants that can be sorted by
 * bandwidth; a media playlist becomes segments that each carry their address, duration, sequence
 * number and key. ivFor() then derives the IV of a segment from those fields for the decryption
 * functions. Nothing is kept between calls apart from constant tables. Unreadable numbers become
 * 0, whereas a malformed hexadecimal IV throws.
 */
#include "downloads/hls.h"

#include "downloads/download_exception.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringView>

#include <openssl/evp.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Lines split at LF, CR LF or a lone CR, trimmed.
QList<QStringView> playlistLines(const QString &text)
{
    // The lines are views into `text`, not copies, so they are valid only while the caller's
    // string lives unchanged.
    QList<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(all.mid(start, i - start).trimmed());
            // CR LF counts as one break; without the skip, an extra empty line would appear after
            // each such line.
            if (c == QLatin1Char('\r') && i + 1 < n && all[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // The last line may lack a line break and still counts.
    if (start < n)
        lines.append(all.mid(start).trimmed());
    return lines;
}

// A relative reference is taken from the playlist's folder: "seg1.ts" in "/live/a/index.m3u8"
// gives "/live/a/seg1.ts". An absolute one stays as it is.
QUrl resolve(const QUrl &base, QStringView reference)
{
    return base.resolved(QUrl(reference.toString()));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Drops query and fragment, so that "/film.mp4?t=1" can be judged by the ending of "/film.mp4".
// Text that is no valid URL is returned whole.
QString pathOrText(const QString &url)
{
    const QUrl parsed(url);
    if (!parsed.isValid())
        return url;
    return parsed.path();
}

// Numbers in a playlist come from the service: they are brought into sane
// ranges here, before anyone does arithmetic with them.
constexpr double kMaxSegmentSeconds = 24 * 60 * 60;
constexpr qint64 kMaxSequence = std::numeric_limits<qint64>::max();
constexpr qsizetype kMaxResolutionLength = 32;

// The result is always finite and between 0 and one day, so sums over segments can't turn into NaN
// or infinity.
double saneDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return std::min(seconds, kMaxSegmentSeconds);
}

} // namespace

double HlsMedia::totalDuration() const
{
    double sum = 0;
    for (const HlsSegment &s : segments)
        sum += s.duration;
    return sum;
}

QMap<QString, QString> parseHlsAttributes(const QString &text)
{
    // Group 2 is the whole value and group 3 the text inside quotes. The quoted form is tried
    // first, so commas inside quotes don't split: CODECS="a,b",BANDWIDTH=5 gives two attributes.
    static const QRegularExpression re(QStringLiteral("([A-Z0-9\\-]+)=(\"([^\"]*)\"|[^,]*)"));
    QMap<QString, QString> out;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QString value;
        // The test is on the position, not on the text: for URI="" group 3 matched but is empty,
        // and falling through to group 2 would return the two quote characters.
        if (m.capturedStart(3) >= 0)
            value = m.captured(3);
        else if (m.capturedStart(2) >= 0)
            value = m.captured(2);
        // When a name occurs twice, the last value wins.
        out.insert(m.captured(1), value);
    }
    return out;
}

QByteArray hexToBytes(const QString &text)
{
    QString hex = text.trimmed();
    if (hex.startsWith(QLatin1String("0x")) || hex.startsWith(QLatin1String("0X")))
        hex = hex.mid(2);
    // Padding on the left keeps the numeric value and guarantees that the loop finds digits in
    // pairs: "0x1" becomes "01", one byte of value 1.
    if (hex.size() % 2 == 1)
        hex.prepend(QLatin1Char('0'));
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0)
            throw HlsFormatError("the playlist holds a value that is not hexadecimal");
        out.append(char(hi * 16 + lo));
    }
    return out;
}

QList<HlsVariant> parseHlsMaster(const QString &text, const QUrl &playlistUrl)
{
    static const QLatin1String tag("#EXT-X-STREAM-INF:");
    const QList<QStringView> lines = playlistLines(text);
    QList<HlsVariant> variants;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(tag))
            continue;
        const auto attributes = parseHlsAttributes(lines[i].mid(tag.size()).toString());
        qsizetype j = i + 1;
        // The address of a variant is the next line that is neither blank nor a tag or comment. A
        // tag with no such line after it yields no variant.
        while (j < lines.size() && (lines[j].isEmpty() || lines[j].startsWith(QLatin1Char('#'))))
            ++j;
        if (j >= lines.size())
            break;
        HlsVariant v;
        v.uri = resolve(playlistUrl, lines[j]);
        bool ok = false;
        const qint64 bw = attributes.value(QStringLiteral("BANDWIDTH")).toLongLong(&ok);
        // A missing, unreadable or negative bandwidth counts as 0, which places the variant last
        // in sortedBestFirst().
        v.bandwidth = ok && bw > 0 ? bw : 0;
        const QString resolution = attributes.value(QStringLiteral("RESOLUTION"));
        v.resolution = resolution.size() <= kMaxResolutionLength ? resolution : QString();
        variants.append(v);
        // Continues after the address line just used; the loop's own increment steps past it.
        i = j;
    }
    return variants;
}

// The sort is stable, so variants of equal bandwidth keep their playlist order.
QList<HlsVariant> sortedBestFirst(QList<HlsVariant> variants)
{
    std::stable_sort(variants.begin(), variants.end(),
                     [](const HlsVariant &a, const HlsVariant &b) { return a.bandwidth > b.bandwidth; });
    return variants;
}

// Walks the lines once, carrying state from tags to the address lines that follow. A key applies
// to every later segment until the next key tag, whereas a duration applies to one segment only.
// With a media sequence of 100, the first segment gets 100 and the next 101.
HlsMedia parseHlsMedia(const QString &text, const QUrl &playlistUrl)
{
    static const QLatin1String sequenceTag("#EXT-X-MEDIA-SEQUENCE:");
    static const QLatin1String infTag("#EXTINF:");
    static const QLatin1String keyTag("#EXT-X-KEY:");
    static const QLatin1String mapTag("#EXT-X-MAP:");
    static const QLatin1String endTag("#EXT-X-ENDLIST");

    HlsMedia media;
    HlsKeyPtr key;
    qint64 nextSequence = 0;
    double pendingDuration = 0;
    for (const QStringView line : playlistLines(text)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(sequenceTag)) {
            bool ok = false;
            const qint64 v = line.mid(sequenceTag.size()).trimmed().toLongLong(&ok);
            nextSequence = ok && v > 0 ? v : 0;
        } else if (line.startsWith(infTag)) {
            const QStringView rest = line.mid(infTag.size());
            const qsizetype comma = rest.indexOf(QLatin1Char(','));
            bool ok = false;
            const double d = (comma < 0 ? rest : rest.left(comma)).trimmed().toDouble(&ok);
            pendingDuration = ok ? saneDuration(d) : 0;
        } else if (line.startsWith(keyTag)) {
            const auto attributes = parseHlsAttributes(line.mid(keyTag.size()).toString());
            // Each key tag makes a new object rather than changing the current one, because
            // earlier segments still share the old one.
            auto next = std::make_shared<HlsKey>();
            next->method = attributes.contains(QStringLiteral("METHOD"))
                               ? attributes.value(QStringLiteral("METHOD")).toUpper()
                               : QStringLiteral("NONE");
            const QString iv = attributes.value(QStringLiteral("IV"));
            // Throws HlsFormatError on bad digits, which abandons the whole playlist.
            if (!iv.isEmpty())
                next->iv = hexToBytes(iv);
            const QString uri = attributes.value(QStringLiteral("URI"));
            if (!uri.isEmpty())
                next->uri = resolve(playlistUrl, uri);
            key = std::move(next);
        } else if (line.startsWith(mapTag)) {
            const auto attributes = parseHlsAttributes(line.mid(mapTag.size()).toString());
            const QString uri = attributes.value(QStringLiteral("URI"));
            if (!uri.isEmpty())
                media.mapUri = resolve(playlistUrl, uri);
        } else if (line == endTag) {
            media.endList = true;
        } else if (line.startsWith(QLatin1Char('#'))) {
            // other tags and comments
        } else if (media.segments.size() >= kMaxHlsSegments) {
            // Segments over the limit are dropped but flagged, so the caller can tell a cut list
            // from a complete one. Reading goes on, so a later end tag is still noticed.
            media.tooManySegments = true;
        } else {
            HlsSegment s;
            s.uri = resolve(playlistUrl, line);
            s.duration = pendingDuration;
            s.sequence = nextSequence;
            s.key = key;
            media.segments.append(s);
            // Stops at the largest value, since signed overflow would be undefined.
            if (nextSequence < kMaxSequence)
                ++nextSequence;
            // Reset so that an address without its own duration tag gets 0, not the previous
            // segment's duration.
            pendingDuration = 0;
        }
    }
    return media;
}

// An explicit IV is used only when it is exactly 16 bytes long. Otherwise the IV is the sequence
// number, big-endian, in the last eight bytes: 258 puts 2 in byte 15 and 1 in byte 14, with zeros
// before them.
QByteArray ivFor(const HlsSegment &segment)
{
    if (segment.key && segment.key->iv && segment.key->iv->size() == 16)
        return *segment.key->iv;
    QByteArray iv(16, '\0');
    quint64 value = quint64(segment.sequence);
    for (int pos = 15; pos >= 8 && value != 0; --pos) {
        iv[pos] = char(value & 0xff);
        value >>= 8;
    }
    return iv;
}

// The blocks are consecutive pieces of a single ciphertext, so their order matters: the cipher
// chain runs on from one to the next. The checks on total length, key, IV and layout come before
// any byte is changed, while a failure inside the loop can leave earlier blocks already decrypted.
void decryptAes128CbcInPlace(QList<QByteArray> &blocks, const QByteArray &key, const QByteArray &iv)
{
    qint64 total = 0;
    for (const QByteArray &block : std::as_const(blocks))
        total += block.size();
    if (total % 16 != 0)
        throw DownloadException(QCoreApplication::translate("Downloads", "An encrypted part had an odd length."));
    // The caller checks the key and lays out the blocks; anything else here is a programming error.
    if (key.size() != 16 || iv.size() != 16)
        throw std::invalid_argument("AES-128 needs a 16-byte key and IV");
    // A block ending inside a cipher block would make OpenSSL hold bytes back, and the output
    // would no longer line up with the input. As the total is a multiple of 16, the last block is
    // then whole as well.
    for (qsizetype i = 0; i + 1 < blocks.size(); ++i) {
        if (blocks.at(i).size() % 16 != 0)
            throw std::invalid_argument("only the last block may end inside a cipher block");
    }
    // The search for the last non-empty block further down relies on there being at least one
    // byte.
    if (total == 0)
        return;

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(iv.constData())) != 1)
        throw std::runtime_error("the decryption could not start");
    // Padding is removed below, leniently, as players do. Without padding and
    // with whole cipher blocks, OpenSSL decrypts in place, so a large part is
    // not held twice.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    for (QByteArray &block : blocks) {
        if (block.isEmpty())
            continue;
        // OpenSSL takes the length as an int, so a larger block can't be passed in one call.
        if (block.size() > std::numeric_limits<int>::max() - 16)
            throw DownloadException(QCoreApplication::translate("Downloads", "An encrypted part is unreasonably large."));
        auto *bytes = reinterpret_cast<unsigned char *>(block.data());
        int written = 0;
        if (EVP_DecryptUpdate(ctx.get(), bytes, &written, bytes, int(block.size())) != 1 || written != block.size())
            throw std::runtime_error("the decryption failed");
    }
    unsigned char rest[32];
    int tail = 0;
    // With padding off and whole cipher blocks, nothing may be left over; any remaining output
    // means the lengths did not add up.
    if (EVP_DecryptFinal_ex(ctx.get(), rest, &tail) != 1 || tail != 0)
        throw std::runtime_error("the decryption failed");

    qsizetype last = blocks.size() - 1;
    while (blocks.at(last).isEmpty())
        --last;
    // The last plaintext byte tells how many bytes of padding to remove: 32 bytes ending in 4
    // leave 28. The other padding bytes are not compared, and a value outside 1 to 16 leaves the
    // data at full length.
    qint64 pad = static_cast<unsigned char>(blocks.at(last).back());
    if (pad < 1 || pad > 16 || pad > total)
        return;
    for (; pad > 0 && last >= 0; --last) {
        const qsizetype take = qsizetype(std::min<qint64>(pad, blocks.at(last).size()));
        blocks[last].chop(take);
        pad -= take;
    }
}

void decryptAes128CbcInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    QList<QByteArray> blocks;
    // Moving the bytes into the list avoids a second reference to them, which would make the first
    // write copy the whole buffer.
    blocks.append(std::move(data));
    data = QByteArray();
    try {
        decryptAes128CbcInPlace(blocks, key, iv);
    } catch (...) {
        // The buffer goes back to the caller on failure too; after a failed decryption step its
        // content may already have changed.
        data = std::move(blocks.first());
        throw;
    }
    data = std::move(blocks.first());
}

QByteArray decryptAes128Cbc(const QByteArray &data, const QByteArray &key, const QByteArray &iv)
{
    // Shares the bytes until the first write, which then makes the copy, so the caller's `data`
    // stays encrypted.
    QByteArray out = data;
    decryptAes128CbcInPlace(out, key, iv);
    return out;
}

// A content type naming mpegurl decides at once; otherwise the path ending does, ignoring case and
// any query.
bool looksLikePlaylist(const QString &url, const QString &contentType)
{
    if (contentType.toLower().contains(QLatin1String("mpegurl")))
        return true;
    const QString path = pathOrText(url).toLower();
    return path.endsWith(QLatin1String(".m3u8")) || path.endsWith(QLatin1String(".m3u"));
}

// A known extension in the address wins over the content type: "/a/film.MKV?x=1" gives "mkv"
// whatever the type says. An unknown one, such as ".php", is passed over and the type decides.
std::optional<QString> progressiveExtension(const QString &url, const QString &contentType)
{
    static const QStringList known{
        QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("mov"),
        QStringLiteral("ts"), QStringLiteral("m4v"), QStringLiteral("webm"), QStringLiteral("wmv"),
        QStringLiteral("flv"), QStringLiteral("mpg"), QStringLiteral("mpeg")};
    const QString path = pathOrText(url);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && dot < path.size() - 1) {
        const QString candidate = path.mid(dot + 1).toLower();
        if (known.contains(candidate))
            return candidate;
    }
    const QString type = contentType.toLower();
    static const std::pair<const char *, const char *> table[] = {
        {"matroska", "mkv"}, {"mp2t", "ts"}, {"mp4", "mp4"}, {"avi", "avi"},
        {"msvideo", "avi"}, {"webm", "webm"}, {"quicktime", "mov"}};
    // The first entry found inside the type wins, so "video/mp2t" gives "ts" before the general
    // video fallback below can make it "mp4".
    for (const auto &[needle, extension] : table) {
        if (type.contains(QLatin1String(needle)))
            return QString::fromLatin1(extension);
    }
    // No type, another video type or plain binary data is assumed to be mp4. Anything else, such
    // as "text/html", gives no extension.
    if (type.isEmpty() || type.contains(QLatin1String("video/")) || type.contains(QLatin1String("octet-stream")))
        return QStringLiteral("mp4");
    return std::nullopt;
}
