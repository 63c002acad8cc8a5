// The XMLTV guide reader and its time parser.
#include "fuzz_support.h"

#include "providers/m3u/xmltv_guide.h"

#include <QBuffer>

// The remainder of the first byte by 4 picks the path: 0 gives the rest to the time parser alone,
// 1 reads a time window before the document, 2 and 3 use the widest window from 0 up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    if (mode % 4 == 0) {
        (void)parseXmltvTime(QString::fromUtf8(in.rest()));
        return 0;
    }
    qint64 from = 0;
    qint64 to = std::numeric_limits<qint64>::max();
    if (mode % 4 == 1) {
        // The bounds are used as drawn: they may be negative or have `from` after `to`, and
        // missing bytes count as zero.
        from = in.int64();
        to = in.int64();
    }
    QByteArray body = in.rest();
    QBuffer device(&body);
    device.open(QIODevice::ReadOnly);
    XmltvGuide::Wanted wanted;
    wanted.ids = {QStringLiteral("a"), QStringLiteral("b.tv"), QStringLiteral("1")};
    wanted.names = {QStringLiteral("news"), QStringLiteral("one")};
    const XmltvGuide guide = XmltvGuide::read(&device, wanted, from, to);
    for (const QString &id : {QStringLiteral("a"), QStringLiteral("b.tv"), QStringLiteral("1")}) {
        const QList<GuideProgramme> list = guide.programmes(id, QStringLiteral("news"), QStringLiteral("one"));
        for (qsizetype i = 1; i < list.size(); ++i)
            fuzz::check(list.at(i - 1).start <= list.at(i).start, "programmes are not oldest first");
    }
    return 0;
}
