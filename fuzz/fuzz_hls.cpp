// HLS master and media playlists, attribute lists, IVs and AES-128 segments.
#include "fuzz_support.h"

#include "downloads/download_exception.h"
#include "downloads/hls.h"

#include <cmath>

// Uses the first byte to choose between AES-128 segment decryption, for one value in four, and the
// playlist readers. On the playlist side the same text goes through each reader in turn, and a
// format error ends just the step that threw it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    if (mode % 4 == 0) {
        // A segment: 16-byte key, 16-byte IV, then the encrypted body.
        const QByteArray key = in.bytes(16).leftJustified(16, '\0');
        // A short read is padded with zero bytes, so even a tiny input reaches the decryption with
        // a full-length IV.
        const QByteArray iv = in.bytes(16).leftJustified(16, '\0');
        const QByteArray body = in.rest();
        try {
            const QByteArray plain = decryptAes128Cbc(body, key, iv);
            fuzz::check(plain.size() <= body.size(), "decryption grew the segment");
        } catch (const DownloadException &) {
            // A refusal is accepted just for an empty or partial-block body: 17 bytes may be
            // refused, 32 may not, whatever the padding decrypts to.
            fuzz::check(body.size() % 16 != 0 || body.isEmpty(), "a whole-block segment was refused");
        }
        return 0;
    }
    const QString text = QString::fromUtf8(in.rest());
    const QUrl base(QStringLiteral("http://127.0.0.1:8080/live/a/index.m3u8?token=x"));
    (void)parseHlsAttributes(text);
    try {
        (void)hexToBytes(text);
    } catch (const HlsFormatError &) {
    }
    const QList<HlsVariant> variants = parseHlsMaster(text, base);
    const QList<HlsVariant> sorted = sortedBestFirst(variants);
    fuzz::check(sorted.size() == variants.size(), "sorting changed the variant count");
    try {
        const HlsMedia media = parseHlsMedia(text, base);
        (void)media.totalDuration();
        for (const HlsSegment &segment : media.segments) {
            // An IV given by the playlist is fetched without a size check; the 16-byte rule is
            // held against the other segments.
            if (segment.key && segment.key->iv)
                (void)ivFor(segment);
            else
                fuzz::check(ivFor(segment).size() == 16, "an IV is not 16 bytes");
        }
    } catch (const HlsFormatError &) {
    }
    (void)looksLikePlaylist(text, text);
    (void)progressiveExtension(text, text);
    return 0;
}
