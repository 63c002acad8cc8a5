// The M3U catch-up templates: placeholders over any times, archive addresses.
#include "fuzz_support.h"

#include "providers/m3u/m3u_catchup.h"

// Cuts the input into a mode byte, optional times, a template and a live address, and passes them
// to template expansion, the mode check and the address builder. The results are dropped, so the
// target looks for crashes and hangs, not wrong addresses.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    qint64 start = 1'700'000'000;
    qint64 end = start + 3600;
    qint64 now = start + 7200;
    if (mode & 1) {
        // Any 64-bit times: a guide can say anything.
        start = in.int64();
        end = in.int64();
        now = in.int64();
    }
    const QByteArray rest = in.rest();
    const qsizetype split = rest.indexOf('\n');
    const QString source = QString::fromUtf8(split < 0 ? rest : rest.left(split));
    // Without a line break the whole rest is the template and this fixed address stands in.
    const QString live = split < 0 ? QStringLiteral("http://127.0.0.1:8080/live/u/p/1.ts")
                                   : QString::fromUtf8(rest.mid(split + 1));
    (void)m3u::expandTemplate(source, start, end, now);
    static const char *modes[] = {"default", "append", "shift", "flussonic", "fs", "xc", "timeshift", "vod", ""};
    CatchupRule rule;
    // Mode byte 71 means times from the input, 35 % 9 = 8 for the empty mode name, and 71 >> 5 = 2
    // days.
    rule.mode = QString::fromLatin1(modes[(mode >> 1) % (sizeof(modes) / sizeof(*modes))]);
    rule.source = source;
    rule.days = int(mode >> 5);
    (void)m3u::knownCatchupMode(rule.mode);
    (void)m3u::catchupUrl(rule, live, start, end, now);
    return 0;
}
