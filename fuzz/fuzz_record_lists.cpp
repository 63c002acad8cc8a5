// The catalogue list reader, two ways: the SIMD reader and the Qt decoder
// with the tree builders must give equal records or both refuse the body.
#include "fuzz_support.h"

#include "net/json_decode.h"
#include "providers/stalker/stalker_records.h"
#include "providers/xtream/xtream_records.h"

#include <simdjson.h>

#include <functional>

namespace {

// Reads one body with the SIMD reader, the tree reader and the public entry, and requires them to
// agree. The records are turned into text lines, one per record, so that different record types
// share one comparison and a mismatch can be printed. The SIMD reader may decline a body the Qt
// decoder accepts, but just for a reason compare() can confirm: another shape, deep nesting or an
// integer beyond 64 bits. The last step checks that the public entry gives records exactly when
// the body can be decoded, apart from the bodies compare() leaves early.
const QString kOrigin = QStringLiteral("http://127.0.0.1:8080");

QString optionalText(const std::optional<QString> &text)
{
    return text ? QLatin1Char('"') + *text + QLatin1Char('"') : QStringLiteral("<none>");
}

QString numbers(const QList<qint64> &list)
{
    QStringList parts;
    for (qint64 n : list)
        parts.append(QString::number(n));
    return parts.join(QLatin1Char(','));
}

// The overloads of lines() are chosen by record type inside compare(). A field not written here is
// not compared, so a new record field needs adding to its overload.
QStringList lines(const QList<LiveChannel> &list)
{
    QStringList out;
    for (const LiveChannel &c : list)
        out.append(QString::number(c.id) + u'|' + c.name + u'|' + optionalText(c.logoUrl) + u'|' + c.categoryId + u'|'
                   + numbers(c.categoryIdList) + u'|' + QString::number(c.number) + u'|'
                   + QString::number(c.hasArchive) + u'|' + c.locator + u'|' + QString::number(c.censored));
    return out;
}

QStringList lines(const QList<Movie> &list)
{
    QStringList out;
    for (const Movie &m : list)
        out.append(QString::number(m.id) + u'|' + m.name + u'|' + optionalText(m.posterUrl) + u'|' + m.categoryId + u'|'
                   + m.extension + u'|' + m.rating + u'|' + m.locator + u'|' + QString::number(m.isSeries) + u'|'
                   + QString::number(m.censored) + u'|' + QString::number(m.added));
    return out;
}

QStringList lines(const QList<Series> &list)
{
    QStringList out;
    for (const Series &s : list)
        out.append(QString::number(s.id) + u'|' + s.name + u'|' + optionalText(s.coverUrl) + u'|' + s.categoryId + u'|'
                   + s.plot + u'|' + s.rating + u'|' + s.locator + u'|' + numbers(s.seasons));
    return out;
}

// Deepest nesting of a parsed document.
int depthOf(simdjson::dom::element e)
{
    // Counts containers, not values: 7 gives 0, [] gives 1 and [[7]] gives 2.
    int deepest = 0;
    if (e.is_array()) {
        const simdjson::dom::array array = e.get_array().value();
        for (simdjson::dom::element child : array)
            deepest = std::max(deepest, depthOf(child));
        return deepest + 1;
    }
    if (e.is_object()) {
        const simdjson::dom::object object = e.get_object().value();
        for (simdjson::dom::key_value_pair member : object)
            deepest = std::max(deepest, depthOf(member.value));
        return deepest + 1;
    }
    return 0;
}

// Whether the text holds an integer beyond 64 bits outside its strings: the
// SIMD parser leaves such bodies to the tree decoder by design.
bool holdsBigInteger(const QByteArray &body)
{
    // Digits inside a string are not numbers, so the scan has to know when it is in one.
    bool inString = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (inString) {
            // Skips the escaped character too, so that \" does not end the string early.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            bool integer = true;
            // Takes the whole run of number characters; a point or an exponent marks it as not an
            // integer, whatever its size.
            while (end < body.size() && QByteArrayView("0123456789-+.eE").contains(body.at(end))) {
                integer = integer && body.at(end) != '.' && body.at(end) != 'e' && body.at(end) != 'E';
                ++end;
            }
            const bool negative = c == '-';
            const QByteArray digits = body.mid(i, end - i).replace('-', QByteArray());
            const QByteArray limit = negative ? "9223372036854775808" : "18446744073709551615";
            // A longer digit run is larger, and runs of equal length compare correctly as text. So
            // 18446744073709551616 and -9223372036854775809 are each one past their limit and
            // count, while the limits themselves do not.
            if (integer && (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)))
                return true;
            // The loop's own ++i then lands on the first character after the number.
            i = end - 1;
        }
    }
    return false;
}

template <typename Simd, typename Tree, typename Full>
void compare(const QByteArray &body, bool listAtTop, Simd simd, Tree tree, Full full)
{
    const auto fast = simd(body);
    // Stays empty when the Qt decoder refuses the body, which lets the later checks ask for a
    // refusal without catching again.
    std::optional<QJsonValue> decoded;
    try {
        decoded = jsondecode::decodeNow(body);
    } catch (const JsonDecodeError &) {
    }
    if (fast) {
        // Must come before the tree is read, as that step uses the decoded value.
        fuzz::check(decoded.has_value(), "the SIMD reader took a body the Qt decoder refuses");
        const QStringList fastLines = lines(*fast);
        const QStringList treeLines = lines(tree(*decoded));
        if (fastLines != treeLines) {
            std::fprintf(stderr, "simd: %s\ntree: %s\n", qPrintable(fastLines.join(u'\n')),
                         qPrintable(treeLines.join(u'\n')));
            fuzz::fail("the two readers give different records");
        }
    } else if (decoded) {
        // Declined by the SIMD reader: only a valid document of another shape
        // (or nested beyond its limit) may still be read by the tree.
        simdjson::dom::parser parser;
        // Parses again with plain simdjson to learn why the list reader declined, since its empty
        // result carries no reason.
        simdjson::dom::element root;
        const simdjson::error_code error = parser.parse(body.constData(), size_t(body.size())).get(root);
        // These are limits of the SIMD parser and not faults in the body, so the comparison ends
        // here, the public entry included.
        if (error == simdjson::DEPTH_ERROR || (error == simdjson::NUMBER_ERROR && holdsBigInteger(body)))
            return;
        fuzz::check(!error, "the Qt decoder took a body the SIMD reader refuses");
        const bool shaped = listAtTop ? root.is_array() : root.is_object();
        // A list with the expected top level may be declined just when it nests more than 200
        // deep; an object where an array belongs may be declined at any depth.
        fuzz::check(!shaped || depthOf(root) > 200, "the SIMD reader declined a well-formed list");
    }
    // The public entry: the fast records, else the tree's, else a refusal.
    try {
        const QStringList got = lines(full(body));
        fuzz::check(decoded.has_value(), "a refused body gave records");
    } catch (const JsonDecodeError &) {
        // An exception from the public entry is right just when the Qt decoder refused the body as
        // well.
        fuzz::check(!decoded.has_value(), "a decodable body was refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    const uint8_t kind = in.byte();
    const QByteArray body = in.rest();
    // The first three kinds expect an array at the top, the last an object, and the flag given to
    // compare() has to match.
    switch (kind % 4) {
    case 0:
        compare(body, true, [](const QByteArray &b) { return recordlists::simd::read(b, xtream::ChannelList{}); },
                [](const QJsonValue &v) { return recordlists::tree::read(v, xtream::ChannelList{}); },
                [](const QByteArray &b) { return xtream::channels(b); });
        break;
    case 1:
        compare(body, true, [](const QByteArray &b) { return recordlists::simd::read(b, xtream::MovieList{}); },
                [](const QJsonValue &v) { return recordlists::tree::read(v, xtream::MovieList{}); },
                [](const QByteArray &b) { return xtream::movies(b); });
        break;
    case 2:
        compare(body, true, [](const QByteArray &b) { return recordlists::simd::read(b, xtream::SeriesList{}); },
                [](const QJsonValue &v) { return recordlists::tree::read(v, xtream::SeriesList{}); },
                [](const QByteArray &b) { return xtream::series(b); });
        break;
    default:
        // The same origin goes to all three readers; a different one could make the records differ
        // for no fault of the parsing.
        compare(body, false, [](const QByteArray &b) { return recordlists::simd::read(b, stalker::ChannelList{kOrigin}); },
                [](const QJsonValue &v) { return recordlists::tree::read(v, stalker::ChannelList{kOrigin}); },
                [](const QByteArray &b) { return stalker::channels(b, kOrigin); });
        break;
    }
    return 0;
}
