#include "net/record_lists.h"

#include "domain/record_fields.h"
#include "net/json_decode.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <simdjson.h>

#include <sys/mman.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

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

// Most strings of a list hold no escape. Their text is the body's own bytes,
// which the parser has already checked as UTF-8, so they are taken from there
// instead of being copied through the parser's string buffer: on a large list
// that buffer is tens of megabytes of fresh memory. Nothing for a string that
// needs unescaping (or a check of its escapes).
std::optional<std::string_view> plainText(od::value &value)
{
    const std::string_view token = value.raw_json_token(); // the quotes, maybe trailing blanks
    const char *start = token.data() + 1;
    const auto *quote = static_cast<const char *>(std::memchr(start, '"', token.size() - 1));
    if (!quote || std::memchr(start, '\\', size_t(quote - start)))
        return std::nullopt;
    return std::string_view(start, size_t(quote - start));
}

// A member's name, unescaped only when it holds an escape.
std::string_view keyOf(od::field &field)
{
    const char *raw = field.key().raw();
    size_t n = 0;
    while (raw[n] != '"' && raw[n] != '\\')
        ++n;
    if (raw[n] == '"')
        return std::string_view(raw, n);
    return field.unescaped_key().value();
}

// One copy of each short text that recurs across a list (category ids,
// extensions), handed to every row that holds it: no allocation per row, and
// the records share it.
class RecurringTexts
{
public:
    QString text(std::string_view plain)
    {
        if (plain.size() > kLongest)
            return QString::fromUtf8(plain.data(), qsizetype(plain.size()));
        const auto it = m_texts.find(plain);
        if (it != m_texts.end())
            return it->second;
        QString text = QString::fromUtf8(plain.data(), qsizetype(plain.size()));
        // A list whose "recurring" texts are all different stops growing the table.
        if (m_texts.size() < kMostKept)
            m_texts.emplace(plain, text);
        return text;
    }

private:
    static constexpr std::size_t kLongest = 32;
    static constexpr std::size_t kMostKept = 65'536;
    // The views point into the body, which outlives the reading.
    std::unordered_map<std::string_view, QString> m_texts;
};

// A number's text with a non-zero digit before its exponent (so a value of
// zero means it was too small for a double).
bool roundsToZero(std::string_view token)
{
    for (const char c : token) {
        if (c == 'e' || c == 'E' || c == ',' || c == ']' || c == '}' || c == ' ')
            break;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// 19 digits or more before the exponent: this simdjson (3.0) reads nearly
// every such number wrongly (7.00000000000000000001 as 0,
// 0.1000000000000000000001 as 0.00039), so its text is converted here instead.
bool longMantissa(std::string_view token)
{
    int digits = 0;
    for (const char c : token) {
        if (c == 'e' || c == 'E' || c == ',' || c == ']' || c == '}' || c == ' ')
            break;
        if (c >= '0' && c <= '9')
            ++digits;
    }
    return digits >= 19;
}

// The number's text as a correctly rounded double; a value out of range is
// left to the tree decoder.
double decimalText(std::string_view token)
{
    double value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    (void)end;
    if (ec != std::errc())
        fail();
    return value;
}

// Reads one value, or with `keep` false only checks it, to the end: a value
// the tree decoder would refuse must fail here too, even where no builder
// looks. Elements of a list are kept; anything deeper only by its kind.
// `recurring`, when given, supplies the text of an unescaped string.
FieldValue readValue(od::value &value, bool keep, int depth = 3, RecurringTexts *recurring = nullptr)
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
        const std::string_view token = value.raw_json_token();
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
        default: {
            const double d = longMantissa(token) ? decimalText(token) : n.get_double();
            // A number too small for a double: the tree decoder refuses it.
            if (d == 0 && roundsToZero(token))
                fail();
            // Qt's decoder keeps a whole number within 64 bits as an integer
            // (40.7e15 too), which texts print differently.
            if (std::isfinite(d) && d == std::trunc(d) && d >= -0x1p63 && d < 0x1p63) {
                f.kind = FieldValue::Integer;
                f.integer = static_cast<qint64>(d);
            } else {
                f.kind = FieldValue::Double;
                f.number = d;
            }
            break;
        }
        }
        break;
    }
    case od::json_type::string: {
        f.kind = FieldValue::String;
        if (const std::optional<std::string_view> plain = plainText(value)) {
            (void)value.get_raw_json_string().value();
            if (keep && recurring)
                f.text = recurring->text(*plain);
            else if (keep)
                f.text = QString::fromUtf8(plain->data(), qsizetype(plain->size()));
        } else {
            const std::string_view text = value.get_string().value();
            if (keep)
                f.text = QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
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
            (void)keyOf(field);
            readValue(field.value(), false, depth + 1);
        }
        break;
    }
    return f;
}

// One row: the members the builder reads are kept (a repeated member counts
// with its last occurrence, as in the tree decoder), the others checked.
template <typename Fields, std::size_t N>
struct RowKeys
{
    explicit RowKeys(const FieldKey<Fields> (&keys)[N])
        : keys(keys)
    {
        // Measured once per list, not at every comparison of every row.
        for (std::size_t i = 0; i < N; ++i)
            names[i] = keys[i].name;
    }
    const FieldKey<Fields> (&keys)[N];
    std::string_view names[N];
};

template <typename Fields, std::size_t N>
Fields rowFields(od::value &row, const RowKeys<Fields, N> &keys, RecurringTexts &recurring)
{
    Fields fields;
    for (auto member : row.get_object()) {
        od::field field = std::move(member);
        const std::string_view key = keyOf(field);
        const FieldKey<Fields> *known = nullptr;
        for (std::size_t i = 0; i < N; ++i) {
            if (key == keys.names[i]) {
                known = &keys.keys[i];
                break;
            }
        }
        if (known)
            fields.*(known->member) = readValue(field.value(), true, 3, known->recurs ? &recurring : nullptr);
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
    const RowKeys<Fields, N> rowKeys(keys);
    RecurringTexts recurring;
    for (auto element : rows) {
        od::value row = std::move(element).value();
        if (row.type().value() == od::json_type::object)
            out.append(build(rowFields(row, rowKeys, recurring)));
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
            if (keyOf(field) == "data")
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
        const std::string_view key = keyOf(field);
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
auto readDocument(simdjson::padded_string_view body, Read read)
{
    od::parser parser;
    od::document doc = parser.iterate(body).value();
    auto result = read(doc);
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fail();
    return result;
}

QList<LiveChannel> xtreamChannels(simdjson::padded_string_view body)
{
    return readDocument(body, [](od::document &doc) { return xtreamChannelsOf(doc); });
}

QList<Movie> xtreamMovies(simdjson::padded_string_view body)
{
    return readDocument(body, [](od::document &doc) { return xtreamMoviesOf(doc); });
}

QList<Series> xtreamSeries(simdjson::padded_string_view body)
{
    return readDocument(body, [](od::document &doc) { return xtreamSeriesOf(doc); });
}

QList<LiveChannel> stalkerChannels(simdjson::padded_string_view body, const QString &origin)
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

// The body with the zeroed room the parser may read past its end. A big body
// goes into memory mapped for the copy alone and advised for huge pages:
// touching tens of megabytes 4 KiB at a time costs the kernel more than the
// copy itself, and unmapping hands it back at once.
class PaddedBody
{
public:
    explicit PaddedBody(const QByteArray &body)
        : m_size(size_t(body.size()))
    {
        const size_t needed = m_size + simdjson::SIMDJSON_PADDING;
        if (needed >= kMappedFrom) {
            m_mapped = (needed + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
            void *area = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (area == MAP_FAILED) {
                m_mapped = 0;
            } else {
                m_area = static_cast<char *>(area);
                // Huge pages need an aligned start; the extra page leaves room for it.
                const auto address = reinterpret_cast<std::uintptr_t>(m_area);
                m_data = m_area + (kHugePage - address % kHugePage) % kHugePage;
                madvise(m_data, m_mapped - size_t(m_data - m_area), MADV_HUGEPAGE);
                std::memcpy(m_data, body.constData(), m_size);
                // Fresh anonymous memory is zero already: the padding needs no write.
                return;
            }
        }
        m_copy = simdjson::padded_string(body.constData(), m_size);
        m_data = m_copy.data();
    }
    ~PaddedBody()
    {
        if (m_mapped)
            munmap(m_area, m_mapped);
    }
    PaddedBody(const PaddedBody &) = delete;
    PaddedBody &operator=(const PaddedBody &) = delete;

    simdjson::padded_string_view view() const
    {
        return simdjson::padded_string_view(m_data, m_size, m_size + simdjson::SIMDJSON_PADDING);
    }

private:
    static constexpr size_t kHugePage = 2 * 1024 * 1024;
    static constexpr size_t kMappedFrom = 4 * 1024 * 1024;

    size_t m_size = 0;
    size_t m_mapped = 0;
    char *m_area = nullptr;
    char *m_data = nullptr;
    simdjson::padded_string m_copy;
};

// Runs the reader over the body; nothing when it declines the body.
template <typename R, typename Read>
std::optional<R> tryRead(const QByteArray &body, Read read)
{
    try {
        const PaddedBody padded(body);
        return read(padded.view());
    } catch (const simdjson::simdjson_error &) {
    } catch (const NotHandled &) {
    }
    return std::nullopt;
}

} // namespace

namespace simd {

std::optional<QList<LiveChannel>> xtreamChannels(const QByteArray &body)
{
    return tryRead<QList<LiveChannel>>(body, [](simdjson::padded_string_view p) { return reader::xtreamChannels(p); });
}

std::optional<QList<Movie>> xtreamMovies(const QByteArray &body)
{
    return tryRead<QList<Movie>>(body, [](simdjson::padded_string_view p) { return reader::xtreamMovies(p); });
}

std::optional<QList<Series>> xtreamSeries(const QByteArray &body)
{
    return tryRead<QList<Series>>(body, [](simdjson::padded_string_view p) { return reader::xtreamSeries(p); });
}

std::optional<QList<LiveChannel>> stalkerChannels(const QByteArray &body, const QString &origin)
{
    return tryRead<QList<LiveChannel>>(
        body, [&origin](simdjson::padded_string_view p) { return reader::stalkerChannels(p, origin); });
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
