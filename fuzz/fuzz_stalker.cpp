// The Stalker answer readers: rows of every list kind, the stated list size
// and the page plan built on it, expiry texts, play commands and links.
#include "fuzz_support.h"

#include "net/json_decode.h"
#include "domain/coerce.h"
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_records.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Treats a quarter of the mode values as plain portal text for the expiry and link readers, and
// the rest as a JSON answer. For JSON, a fixed head of the input is set aside for paging numbers,
// the remainder is decoded and unwrapped, and readRows() runs the rows through the record
// builders, whatever kind they are. It then builds page plans from the answer's stated size and
// checks their bounds.
const QString kOrigin = QStringLiteral("http://127.0.0.1:8080");

QList<QJsonObject> rowsOf(const QJsonValue &answer)
{
    QJsonValue list = answer;
    // Without a "data" member the answer itself is the list. An object then counts as one row, and
    // array items that are not objects are dropped: [{}, 5] gives one row.
    if (answer.isObject() && answer.toObject().contains(QLatin1String("data")))
        list = answer.toObject().value(QLatin1String("data"));
    QList<QJsonObject> rows;
    if (list.isArray()) {
        for (const QJsonValue &v : list.toArray()) {
            if (v.isObject())
                rows.append(v.toObject());
        }
    } else if (list.isObject()) {
        rows.append(list.toObject());
    }
    return rows;
}

void readRows(const QJsonValue &answer, fuzz::Input &in)
{
    const QList<QJsonObject> rows = rowsOf(answer);
    for (const QJsonObject &row : rows) {
        (void)stalker::categoryOf(row);
        (void)stalker::channelOf(row, kOrigin);
        const Series series = stalker::seriesOf(row, kOrigin);
        (void)series.toJson();
        const Movie movie = stalker::movieOf(row, kOrigin);
        // A stored copy reads back as it was saved, again and again.
        const Movie stored = Movie::fromStored(QJsonDocument::fromJson(movie.toJson().toJsonText()).object());
        // Compares the date after one save and load; the next check repeats the trip to show that
        // it stays stable.
        fuzz::check(stored.added == movie.added, "a film's date changed when stored");
        fuzz::check(Movie::fromStored(QJsonDocument::fromJson(stored.toJson().toJsonText()).object()).added == stored.added,
                    "a film's date changed when stored twice");
        fuzz::check(movie.added >= 0, "a film's date is negative");
        const EpgEntry entry = stalker::epgEntryOf(row);
        fuzz::check(entry.durationMinutes() >= 0, "a negative duration");
        (void)entry.catchupStart();
        (void)stalker::isSeasonRow(row);
        (void)stalker::isFileRow(row);
        for (const char *key : {"name", "added", "rating", "number"})
            (void)stalker::rowSortText(row, QString::fromLatin1(key));
        const QString cmd = coerce::scalarText(row.value(QLatin1String("cmd")));
        (void)StalkerApi::directUrl(cmd);
    }
    (void)stalker::isCatalogueAnswer(QStringLiteral("1"), rows);
    (void)stalker::portalDescends(rows, QStringLiteral("name"));

    // The page plan over the stated size: every page asked for exists.
    const std::optional<qint64> total = stalker::totalItems(answer);
    if (total)
        fuzz::check(*total >= 0 && *total <= stalker::kMaxTotalItems, "a stated size out of range");
    // At least the number of rows received, so a page is never taken to be smaller than the one at
    // hand; it is 0 when both numbers are.
    const qint64 pageSize = std::max<qint64>(qint64(rows.size()), in.byte());
    const qint64 offset = in.int64();
    const qint64 limit = in.int64();
    for (const bool reverse : {false, true}) {
        // Reverse order needs the total to know the last page, so without one both rounds ask for
        // a forward plan.
        const stalker::PageWindow w = stalker::pageWindow(pageSize, total, offset, limit, reverse && total);
        if (!w.plan)
            continue;
        fuzz::check(w.firstPage >= 1 && w.firstPage <= w.lastPage, "a page plan out of order");
        // The window starts inside the first page: with 10 rows a page, skip runs from 0 to 9.
        fuzz::check(w.skip >= 0 && w.skip < pageSize && w.take >= 1, "a page plan's window is empty");
        // With pages 2 to 3 of 10 rows and a skip of 4, take may be 16 at most, as 4 + 16 fills
        // the 20 rows.
        fuzz::check(w.skip + w.take <= (w.lastPage - w.firstPage + 1) * pageSize, "a window beyond its pages");
        if (total)
            fuzz::check(w.lastPage <= stalker::pagesFor(*total, pageSize), "a page beyond the stated size");
    }
    (void)stalker::pagesFor(total.value_or(in.int64()), pageSize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    if (mode % 4 == 0) {
        // Texts a portal writes that are not JSON documents.
        const QString text = QString::fromUtf8(in.rest());
        (void)StalkerApi::parseExpiry(text);
        const QString direct = StalkerApi::directUrl(text);
        // An empty result means no direct link was found, which is a valid answer.
        fuzz::check(direct.isEmpty() || direct.startsWith(QLatin1String("http")), "a direct link that is not http");
        (void)StalkerApi::typedBaseOf(text);
        return 0;
    }
    // A page size, an offset and a limit for the page plan, then the answer.
    const QByteArray head = in.bytes(17);
    // The 17 bytes are one for the page size and eight each for offset and limit, read in that
    // order by readRows(). The reader is built on the memory of head, which stays in scope until
    // then.
    fuzz::Input params(reinterpret_cast<const uint8_t *>(head.constData()), size_t(head.size()));
    const QByteArray body = in.rest();
    QJsonValue decoded;
    try {
        decoded = jsondecode::decodeNow(body);
    } catch (const JsonDecodeError &) {
        // A body that does not decode is an ordinary outcome here, with no rows to check.
        return 0;
    }
    // The payload sits in "js" when the portal wraps it.
    QJsonValue answer = decoded;
    // An object without "js" is used as it is, so wrapped and bare answers both reach the row
    // readers.
    if (decoded.isObject() && decoded.toObject().contains(QLatin1String("js")))
        answer = decoded.toObject().value(QLatin1String("js"));
    readRows(answer, params);
    if (answer.isObject()) {
        // Expiry fields are read from the unwrapped object itself, not from its rows; a missing
        // key goes through the same text conversion.
        const QJsonObject object = answer.toObject();
        for (const char *key : {"end_date", "phone", "expire_billing_date"})
            (void)StalkerApi::parseExpiry(coerce::scalarText(object.value(QLatin1String(key))).trimmed());
    }
    return 0;
}
