#include "net/record_lists.h"

#include "domain/record_fields.h"
#include "net/json_decode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <simdjson.h>

#include <optional>

namespace od = simdjson::ondemand;

namespace recordlists {

namespace tree {

QList<LiveChannel> xtreamChannels(const QJsonValue &decoded)
{
    return objectsOf<LiveChannel>(decoded, &LiveChannel::fromJson);
}

QList<Movie> xtreamMovies(const QJsonValue &decoded)
{
    return objectsOf<Movie>(decoded, &Movie::fromJson);
}

QList<Series> xtreamSeries(const QJsonValue &decoded)
{
    return objectsOf<Series>(decoded, &Series::fromJson);
}

QList<LiveChannel> stalkerChannels(const QJsonValue &decoded, const QString &origin)
{
    QJsonValue answer = decoded;
    if (decoded.isObject() && decoded.toObject().contains(QLatin1String("js")))
        answer = decoded.toObject().value(QLatin1String("js"));
    if (!answer.isObject())
        return {};
    return objectsOf<LiveChannel>(answer.toObject().value(QLatin1String("data")),
                                  [&origin](const QJsonObject &row) { return LiveChannel::fromStalker(row, origin); });
}

} // namespace tree

namespace {

// Thrown for a well-formed document whose top level the fast reader does not
// handle; the tree builders take it.
struct NotHandled
{
};

// Nesting beyond this is left to the tree decoder.
constexpr int kMaxDepth = 256;

void fail()
{
    throw simdjson::simdjson_error(simdjson::INCORRECT_TYPE);
}

} // namespace

namespace reader {

// Reads one value, or with `keep` false only checks it, to the end: a value
// the tree decoder would refuse must fail here too, even where no builder
// looks. Elements of a list are kept; anything deeper only by its kind.
FieldValue readValue(od::value &value, bool keep, int depth = 3)
{
    // The parser does not guard its own nesting limit; deeper documents go to
    // the tree decoder, which refuses them.
    if (depth > kMaxDepth)
        fail();
    FieldValue f;
    switch (value.type().value()) {
    case od::json_type::null:
        if (!value.is_null().value())
            fail();
        f.kind = FieldValue::Null;
        break;
    case od::json_type::boolean:
        f.kind = FieldValue::Bool;
        f.boolean = value.get_bool().value();
        break;
    case od::json_type::number: {
        const od::number n = value.get_number().value();
        switch (n.get_number_type()) {
        case od::number_type::signed_integer:
            f.kind = FieldValue::Integer;
            f.integer = n.get_int64();
            break;
        case od::number_type::unsigned_integer:
            // Beyond 64-bit signed: the tree decoder keeps it as a double too.
            f.kind = FieldValue::Double;
            f.number = double(n.get_uint64());
            break;
        default:
            f.kind = FieldValue::Double;
            f.number = n.get_double();
            break;
        }
        break;
    }
    case od::json_type::string: {
        const std::string_view text = value.get_string().value();
        f.kind = FieldValue::String;
        if (keep)
            f.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        break;
    }
    case od::json_type::array:
        f.kind = FieldValue::Array;
        for (auto element : value.get_array()) {
            od::value item = std::move(element).value();
            FieldValue read = readValue(item, keep, depth + 1);
            if (keep) {
                read.items.clear();
                f.items.append(std::move(read));
            }
        }
        break;
    case od::json_type::object:
        f.kind = FieldValue::Object;
        for (auto member : value.get_object()) {
            od::field field = std::move(member);
            (void)field.unescaped_key().value();
            readValue(field.value(), false, depth + 1);
        }
        break;
    }
    return f;
}

// One row: the members the builder reads are kept (a repeated member counts
// with its last occurrence, as in the tree decoder), the others checked.
template <typename Fields, std::size_t N>
Fields rowFields(od::value &row, const FieldKey<Fields> (&keys)[N])
{
    Fields fields;
    for (auto member : row.get_object()) {
        od::field field = std::move(member);
        const std::string_view key = field.unescaped_key().value();
        FieldValue *slot = nullptr;
        for (const FieldKey<Fields> &k : keys) {
            if (key == k.name) {
                slot = &(fields.*(k.member));
                break;
            }
        }
        if (slot)
            *slot = readValue(field.value(), true);
        else
            readValue(field.value(), false);
    }
    return fields;
}

// The object rows of one list; other elements are checked and skipped. The
// list's room is taken at once: counting is a quick walk over the parsed
// structure, and growing a list of records step by step moves every record
// several times.
template <typename T, typename Fields, std::size_t N, typename Build>
QList<T> rowsOfArray(od::array &rows, const FieldKey<Fields> (&keys)[N], Build build)
{
    QList<T> out;
    out.reserve(qsizetype(rows.count_elements().value()));
    for (auto element : rows) {
        od::value row = std::move(element).value();
        if (row.type().value() == od::json_type::object)
            out.append(build(rowFields(row, keys)));
        else
            readValue(row, false);
    }
    return out;
}

template <typename T, typename Fields, std::size_t N, typename Build>
QList<T> rowsOf(od::value &list, const FieldKey<Fields> (&keys)[N], Build build)
{
    if (list.type().value() != od::json_type::array) {
        readValue(list, false);
        return {};
    }
    od::array rows = list.get_array().value();
    return rowsOfArray<T>(rows, keys, build);
}

template <typename T, typename Fields, std::size_t N, typename Build>
QList<T> topLevelRows(od::document &doc, const FieldKey<Fields> (&keys)[N], Build build)
{
    if (doc.type().value() != od::json_type::array)
        throw NotHandled();
    od::array rows = doc.get_array().value();
    return rowsOfArray<T>(rows, keys, build);
}

QList<LiveChannel> xtreamChannelsOf(od::document &doc)
{
    return topLevelRows<LiveChannel>(doc, kXtreamChannelKeys,
                                     [](const XtreamChannelFields &f) { return LiveChannel::fromFields(f); });
}

QList<Movie> xtreamMoviesOf(od::document &doc)
{
    return topLevelRows<Movie>(doc, kXtreamMovieKeys, [](const XtreamMovieFields &f) { return Movie::fromFields(f); });
}

QList<Series> xtreamSeriesOf(od::document &doc)
{
    return topLevelRows<Series>(doc, kXtreamSeriesKeys,
                                [](const XtreamSeriesFields &f) { return Series::fromFields(f); });
}

QList<LiveChannel> stalkerChannelsOf(od::document &doc, const QString &origin)
{
    const auto build = [&origin](const StalkerChannelFields &f) { return LiveChannel::fromFields(f, origin); };
    // The channels sit in "data" of the "js" envelope, or of the top object
    // when there is no envelope.
    const auto dataOf = [&build](od::value &answer) {
        std::optional<QList<LiveChannel>> rows;
        if (answer.type().value() != od::json_type::object) {
            readValue(answer, false);
            return QList<LiveChannel>();
        }
        for (auto member : answer.get_object()) {
            od::field field = std::move(member);
            if (field.unescaped_key().value() == "data")
                rows = rowsOf<LiveChannel>(field.value(), kStalkerChannelKeys, build);
            else
                readValue(field.value(), false);
        }
        return rows.value_or(QList<LiveChannel>());
    };
    if (doc.type().value() != od::json_type::object)
        throw NotHandled();
    std::optional<QList<LiveChannel>> inEnvelope;
    std::optional<QList<LiveChannel>> atTop;
    for (auto member : doc.get_object()) {
        od::field field = std::move(member);
        const std::string_view key = field.unescaped_key().value();
        if (key == "js")
            inEnvelope = dataOf(field.value());
        else if (key == "data")
            atTop = rowsOf<LiveChannel>(field.value(), kStalkerChannelKeys, build);
        else
            readValue(field.value(), false);
    }
    if (inEnvelope)
        return *inEnvelope;
    return atTop.value_or(QList<LiveChannel>());
}

// Parses the whole body with `read`; nothing may follow the document.
template <typename Read>
auto readDocument(const simdjson::padded_string &body, Read read)
{
    od::parser parser;
    od::document doc = parser.iterate(body).value();
    auto result = read(doc);
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fail();
    return result;
}

QList<LiveChannel> xtreamChannels(const simdjson::padded_string &body)
{
    return readDocument(body, [](od::document &doc) { return xtreamChannelsOf(doc); });
}

QList<Movie> xtreamMovies(const simdjson::padded_string &body)
{
    return readDocument(body, [](od::document &doc) { return xtreamMoviesOf(doc); });
}

QList<Series> xtreamSeries(const simdjson::padded_string &body)
{
    return readDocument(body, [](od::document &doc) { return xtreamSeriesOf(doc); });
}

QList<LiveChannel> stalkerChannels(const simdjson::padded_string &body, const QString &origin)
{
    return readDocument(body, [&origin](od::document &doc) { return stalkerChannelsOf(doc, origin); });
}

} // namespace reader

namespace {

// Equal texts that recur across a whole list (category ids, extensions,
// ratings) share one string instead of one copy per record.
class SharedTexts
{
public:
    void share(QString &text)
    {
        if (text.isEmpty())
            return;
        const auto it = m_seen.constFind(text);
        if (it != m_seen.constEnd())
            text = *it;
        else
            m_seen.insert(text);
    }

private:
    QSet<QString> m_seen;
};

QList<LiveChannel> shared(QList<LiveChannel> list)
{
    SharedTexts texts;
    for (LiveChannel &c : list)
        texts.share(c.categoryId);
    return list;
}

QList<Movie> shared(QList<Movie> list)
{
    SharedTexts texts;
    for (Movie &m : list) {
        texts.share(m.categoryId);
        texts.share(m.extension);
        texts.share(m.rating);
    }
    return list;
}

QList<Series> shared(QList<Series> list)
{
    SharedTexts texts;
    for (Series &s : list) {
        texts.share(s.categoryId);
        texts.share(s.rating);
    }
    return list;
}

// Runs the reader over the body; nothing when it declines the body.
template <typename R, typename Read>
std::optional<R> tryRead(const QByteArray &body, Read read)
{
    try {
        const simdjson::padded_string padded(body.constData(), size_t(body.size()));
        return read(padded);
    } catch (const simdjson::simdjson_error &) {
    } catch (const NotHandled &) {
    }
    return std::nullopt;
}

} // namespace

namespace simd {

std::optional<QList<LiveChannel>> xtreamChannels(const QByteArray &body)
{
    return tryRead<QList<LiveChannel>>(body, [](const simdjson::padded_string &p) { return reader::xtreamChannels(p); });
}

std::optional<QList<Movie>> xtreamMovies(const QByteArray &body)
{
    return tryRead<QList<Movie>>(body, [](const simdjson::padded_string &p) { return reader::xtreamMovies(p); });
}

std::optional<QList<Series>> xtreamSeries(const QByteArray &body)
{
    return tryRead<QList<Series>>(body, [](const simdjson::padded_string &p) { return reader::xtreamSeries(p); });
}

std::optional<QList<LiveChannel>> stalkerChannels(const QByteArray &body, const QString &origin)
{
    return tryRead<QList<LiveChannel>>(
        body, [&origin](const simdjson::padded_string &p) { return reader::stalkerChannels(p, origin); });
}

} // namespace simd

// A body the reader declines goes through the tree decoder, which gives the
// same records or the same failure.
QList<LiveChannel> xtreamChannels(const QByteArray &body)
{
    if (auto list = simd::xtreamChannels(body))
        return shared(std::move(*list));
    return shared(tree::xtreamChannels(jsondecode::decodeNow(body)));
}

QList<Movie> xtreamMovies(const QByteArray &body)
{
    if (auto list = simd::xtreamMovies(body))
        return shared(std::move(*list));
    return shared(tree::xtreamMovies(jsondecode::decodeNow(body)));
}

QList<Series> xtreamSeries(const QByteArray &body)
{
    if (auto list = simd::xtreamSeries(body))
        return shared(std::move(*list));
    return shared(tree::xtreamSeries(jsondecode::decodeNow(body)));
}

QList<LiveChannel> stalkerChannels(const QByteArray &body, const QString &origin)
{
    if (auto list = simd::stalkerChannels(body, origin))
        return shared(std::move(*list));
    return shared(tree::stalkerChannels(jsondecode::decodeNow(body), origin));
}

} // namespace recordlists
