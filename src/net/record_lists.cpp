#include "net/record_lists.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <simdjson.h>

#include <sys/mman.h>

#include <algorithm>
#include <thread>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace od = simdjson::ondemand;

namespace recordlists {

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
void readRow(od::value &row, detail::RowSink &sink, RecurringTexts &recurring)
{
    const std::string_view *names = sink.names;
    const std::size_t count = sink.keyCount;
    for (auto member : row.get_object()) {
        od::field field = std::move(member);
        const std::string_view key = keyOf(field);
        std::size_t known = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (key == names[i]) {
                known = i;
                break;
            }
        }
        if (known < count)
            sink.field(known) = readValue(field.value(), true, 3, sink.recurs[known] ? &recurring : nullptr);
        else
            readValue(field.value(), false);
    }
    sink.endRow();
}

// The object rows of one list; other elements are checked and skipped. The
// list's room is taken at once: counting is a quick walk over the parsed
// structure, and growing a list of records step by step moves every record
// several times.
void rowsOfArray(od::array &rows, detail::RowSink &sink)
{
    sink.begin(qsizetype(rows.count_elements().value()));
    RecurringTexts recurring;
    for (auto element : rows) {
        od::value row = std::move(element).value();
        if (row.type().value() == od::json_type::object)
            readRow(row, sink, recurring);
        else
            readValue(row, false);
    }
}

// A list member: its rows, or none when it is not a list.
void rowsOf(od::value &list, detail::RowSink &sink)
{
    if (list.type().value() != od::json_type::array) {
        readValue(list, false);
        sink.begin(0);
        return;
    }
    od::array rows = list.get_array().value();
    rowsOfArray(rows, sink);
}

// The list member of an object, or an empty list when it has none (or is no object).
void listMemberOf(od::value &answer, const char *list, detail::RowSink &sink)
{
    sink.begin(0);
    if (answer.type().value() != od::json_type::object) {
        readValue(answer, false);
        return;
    }
    for (auto member : answer.get_object()) {
        od::field field = std::move(member);
        if (keyOf(field) == list)
            rowsOf(field.value(), sink);
        else
            readValue(field.value(), false);
    }
}

void rowsAt(od::document &doc, ListPlace place, detail::RowSink &sink)
{
    if (!place.list) {
        if (doc.type().value() != od::json_type::array)
            throw NotHandled();
        od::array rows = doc.get_array().value();
        rowsOfArray(rows, sink);
        return;
    }
    if (doc.type().value() != od::json_type::object)
        throw NotHandled();
    // Once the envelope is met, its list is the answer's whatever follows.
    bool inEnvelope = false;
    sink.begin(0);
    for (auto member : doc.get_object()) {
        od::field field = std::move(member);
        const std::string_view key = keyOf(field);
        if (place.envelope && key == place.envelope) {
            inEnvelope = true;
            listMemberOf(field.value(), place.list, sink);
        } else if (key == place.list && !inEnvelope) {
            rowsOf(field.value(), sink);
        } else {
            readValue(field.value(), false);
        }
    }
}

// Parses the whole body; nothing may follow the document.
void readDocument(simdjson::padded_string_view body, ListPlace place, detail::RowSink &sink)
{
    od::parser parser;
    od::document doc = parser.iterate(body).value();
    rowsAt(doc, place, sink);
    if (doc.current_location().error() != simdjson::OUT_OF_BOUNDS)
        fail();
}

} // namespace reader

namespace {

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

// The body with the zeroed room the parser may read past its end. A big body
// goes into memory mapped for the copy alone and advised for huge pages:
// touching tens of megabytes 4 KiB at a time costs the kernel more than the
// copy itself, and unmapping hands it back at once.
class PaddedBody
{
public:
    explicit PaddedBody(const QByteArray &body)
        : PaddedBody(body.constData(), size_t(body.size()))
    {
    }
    // `size` bytes from `text`, with an opening bracket before them and a
    // closing one after them when asked (a part of a list, read as a list).
    PaddedBody(const char *text, size_t size, bool open = false, bool close = false)
        : m_size(size + (open ? 1 : 0) + (close ? 1 : 0))
    {
        const auto fill = [&](char *to) {
            if (open)
                *to++ = '[';
            std::memcpy(to, text, size);
            if (close)
                to[size] = ']';
        };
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
                fill(m_data);
                // Fresh anonymous memory is zero already: the padding needs no write.
                return;
            }
        }
        m_copy = simdjson::padded_string(m_size);
        m_data = m_copy.data();
        fill(m_data);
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

} // namespace

namespace detail {

bool readRows(const QByteArray &body, ListPlace place, RowSink &sink)
{
    try {
        const PaddedBody padded(body);
        reader::readDocument(padded.view(), place, sink);
        return true;
    } catch (const simdjson::simdjson_error &) {
    } catch (const NotHandled &) {
    }
    return false;
}

namespace {
// Parts are worth their thread from this size on, and no more are made than
// this many (the machine's other work keeps its cores too).
constexpr qsizetype kPartBytes = 4 * 1024 * 1024;
constexpr unsigned kMostParts = 8;
// How far past its aimed place a cut may be looked for.
constexpr qsizetype kCutSearch = 1024 * 1024;

bool blank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The place of the first "}" at or after `from` that is followed by a comma
// and an opening brace (blanks between allowed); -1 when none is near.
qsizetype cutAfter(const QByteArray &body, qsizetype from)
{
    const char *data = body.constData();
    const qsizetype size = body.size();
    const qsizetype limit = std::min(size, from + kCutSearch);
    while (from < limit) {
        const auto *brace = static_cast<const char *>(std::memchr(data + from, '}', size_t(limit - from)));
        if (!brace)
            return -1;
        qsizetype at = brace - data + 1;
        while (at < size && blank(data[at]))
            ++at;
        if (at < size && data[at] == ',') {
            ++at;
            while (at < size && blank(data[at]))
                ++at;
            if (at < size && data[at] == '{')
                return brace - data;
        }
        from = brace - data + 1;
    }
    return -1;
}
} // namespace

std::vector<std::pair<qsizetype, qsizetype>> rowParts(const QByteArray &body, ListPlace place)
{
    std::vector<std::pair<qsizetype, qsizetype>> parts;
    if (place.list || body.size() < 2 * kPartBytes)
        return parts;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const qsizetype count = std::min<qsizetype>({qsizetype(kMostParts), qsizetype(cores), body.size() / kPartBytes});
    if (count < 2)
        return parts;
    qsizetype start = 0;
    for (qsizetype i = 1; i < count; ++i) {
        const qsizetype aim = std::max(start + 1, body.size() * i / count);
        const qsizetype brace = cutAfter(body, aim);
        if (brace < 0)
            break;
        // The part ends with the brace; the next starts at the row after the comma.
        parts.emplace_back(start, brace + 1);
        start = body.indexOf('{', brace + 1);
    }
    if (parts.empty())
        return parts;
    parts.emplace_back(start, body.size());
    return parts;
}

bool readRowPart(const QByteArray &body, std::pair<qsizetype, qsizetype> part, bool first, bool last, RowSink &sink)
{
    try {
        const PaddedBody padded(body.constData() + part.first, size_t(part.second - part.first), !first, !last);
        reader::readDocument(padded.view(), ListPlace{}, sink);
        return true;
    } catch (const simdjson::simdjson_error &) {
    } catch (const NotHandled &) {
    } catch (const std::bad_alloc &) {
    }
    return false;
}

void runAtOnce(std::vector<std::function<void()>> &jobs)
{
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < jobs.size(); ++i)
        threads.emplace_back(jobs[i]);
    if (!jobs.empty())
        jobs[0]();
    for (std::thread &t : threads)
        t.join();
}

QJsonValue listAt(const QJsonValue &decoded, ListPlace place)
{
    if (!place.list)
        return decoded;
    QJsonValue answer = decoded;
    if (place.envelope && decoded.isObject() && decoded.toObject().contains(QLatin1String(place.envelope)))
        answer = decoded.toObject().value(QLatin1String(place.envelope));
    if (!answer.isObject())
        return QJsonValue();
    return answer.toObject().value(QLatin1String(place.list));
}

void shareTexts(QList<LiveChannel> &list)
{
    SharedTexts texts;
    for (LiveChannel &c : list)
        texts.share(c.categoryId);
}

void shareTexts(QList<Movie> &list)
{
    SharedTexts texts;
    for (Movie &m : list) {
        texts.share(m.categoryId);
        texts.share(m.extension);
        texts.share(m.rating);
    }
}

void shareTexts(QList<Series> &list)
{
    SharedTexts texts;
    for (Series &s : list) {
        texts.share(s.categoryId);
        texts.share(s.rating);
    }
}

} // namespace detail

} // namespace recordlists
