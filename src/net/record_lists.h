#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "domain/record_fields.h"
#include "domain/records.h"
#include "net/json_decode.h"

// Big list answers turned into records straight from the body with the SIMD
// parser, skipping the generic JSON tree. A service client declares each
// list's format (below): where its rows sit, which members it reads (its key
// table) and how a row becomes a record; the reader knows no service. Every
// reading throws JsonDecodeError for a body that is not JSON and gives exactly
// the records the tree path gives; a body the fast reader will not take goes
// through the tree instead. Safe to run on a worker thread.
namespace recordlists {

// The objects of a JSON list built into records; anything else in the
// list is skipped, and a value that is not a list gives an empty one.
template <typename T, typename Build>
QList<T> objectsOf(const QJsonValue &value, Build build)
{
    QList<T> out;
    if (!value.isArray())
        return out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isObject())
            out.append(build(element.toObject()));
    }
    return out;
}

// Larger answers are refused before they are read into memory.
constexpr qint64 kMaxBodyBytes = 256LL * 1024 * 1024;

// Where the rows sit: the whole answer is the list (no `list`), or the list
// is the member `list` of the answer's object, of its member `envelope` when
// the answer has one (even one that holds no list).
struct ListPlace
{
    const char *envelope = nullptr;
    const char *list = nullptr;
};

namespace detail {

// What the reader fills: one list of rows, each row's known members by their
// place in the key table.
class RowSink
{
public:
    virtual ~RowSink() = default;
    // Starts the list afresh (a repeated member counts with its last occurrence).
    virtual void begin(qsizetype rows) = 0;
    virtual FieldValue &field(std::size_t key) = 0;
    virtual void endRow() = 0;

    const std::string_view *names = nullptr;
    const bool *recurs = nullptr;
    std::size_t keyCount = 0;
};

// False when the reader leaves the body to the tree decoder (a body that is
// not JSON, or whose top level is not the list's).
bool readRows(const QByteArray &body, ListPlace place, RowSink &sink);

// A big list at the top level is read in parts at once, one per core: the
// body is cut after a row's closing brace, and each part read as a list of
// its own. A part that reads as JSON proves its cut was a row's end (a cut
// inside a text or a nested value leaves its part unclosed), so when every
// part reads, the records are the whole body's; otherwise the caller reads
// the body whole. No parts (empty) for a body not worth cutting.
std::vector<std::pair<qsizetype, qsizetype>> rowParts(const QByteArray &body, ListPlace place);
// Reads one part (from rowParts) into `sink`; false when it does not read.
bool readRowPart(const QByteArray &body, std::pair<qsizetype, qsizetype> part, bool first, bool last,
                 RowSink &sink);
// Runs every job, the first on this thread, the others on threads of their own.
void runAtOnce(std::vector<std::function<void()>> &jobs);
// The tree's value at the place (null when there is none).
QJsonValue listAt(const QJsonValue &decoded, ListPlace place);

// Equal texts that recur across a whole list (category ids, extensions,
// ratings) share one string instead of one copy per record.
void shareTexts(QList<LiveChannel> &list);
void shareTexts(QList<Movie> &list);
void shareTexts(QList<Series> &list);
// Other records share nothing.
template <typename T>
void shareTexts(QList<T> &)
{
}

template <typename Format>
class ListSink final : public RowSink
{
    using Record = typename Format::Record;
    using Fields = typename Format::Fields;
    static constexpr std::size_t N = std::extent_v<std::remove_reference_t<decltype(Format::keys)>>;

public:
    explicit ListSink(const Format &format)
        : m_format(format)
    {
        // Measured once per list, not at every comparison of every row.
        for (std::size_t i = 0; i < N; ++i) {
            m_names[i] = Format::keys[i].name;
            m_recurs[i] = Format::keys[i].recurs;
        }
        names = m_names.data();
        recurs = m_recurs.data();
        keyCount = N;
    }
    void begin(qsizetype rows) override
    {
        m_out = QList<Record>();
        m_out.reserve(rows);
    }
    FieldValue &field(std::size_t key) override { return m_row.*(Format::keys[key].member); }
    void endRow() override
    {
        m_out.append(m_format(std::as_const(m_row)));
        m_row = Fields();
    }
    QList<Record> take() { return std::move(m_out); }

private:
    const Format &m_format;
    std::array<std::string_view, N> m_names;
    std::array<bool, N> m_recurs;
    Fields m_row;
    QList<Record> m_out;
};

} // namespace detail

// A list's format, as a service client declares it:
//
//     struct ChannelList
//     {
//         using Record = LiveChannel;
//         using Fields = ChannelFields;                  // FieldValue members
//         static constexpr ListPlace place{};            // where the rows sit
//         static constexpr const auto &keys = kChannelKeys; // FieldKey<Fields>[]
//         Record operator()(const Fields &row) const;    // one row's record
//     };
//
// `place` may also be a member of each format value.

// The SIMD reader alone: nothing when it leaves the body to the tree decoder.
namespace simd {
template <typename Format>
std::optional<QList<typename Format::Record>> readInParts(const QByteArray &body, const Format &format)
{
    using Record = typename Format::Record;
    const std::vector<std::pair<qsizetype, qsizetype>> parts = detail::rowParts(body, format.place);
    if (parts.size() < 2)
        return std::nullopt;
    std::vector<std::optional<QList<Record>>> lists(parts.size());
    std::vector<std::function<void()>> jobs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        jobs.push_back([&, i] {
            detail::ListSink<Format> sink(format);
            if (detail::readRowPart(body, parts[i], i == 0, i + 1 == parts.size(), sink))
                lists[i] = sink.take();
        });
    }
    detail::runAtOnce(jobs);
    qsizetype total = 0;
    for (const auto &list : lists) {
        if (!list)
            return std::nullopt;
        total += list->size();
    }
    QList<Record> out = std::move(*lists[0]);
    out.reserve(total);
    for (std::size_t i = 1; i < lists.size(); ++i)
        out.append(std::move(*lists[i]));
    return out;
}

template <typename Format>
std::optional<QList<typename Format::Record>> read(const QByteArray &body, const Format &format)
{
    if (std::optional<QList<typename Format::Record>> list = readInParts(body, format))
        return list;
    detail::ListSink<Format> sink(format);
    if (!detail::readRows(body, format.place, sink))
        return std::nullopt;
    return sink.take();
}
} // namespace simd

// The same list from an already decoded document.
namespace tree {
template <typename Format>
QList<typename Format::Record> read(const QJsonValue &decoded, const Format &format)
{
    return objectsOf<typename Format::Record>(detail::listAt(decoded, format.place), [&](const QJsonObject &row) {
        return format(fieldsOf(row, Format::keys));
    });
}
} // namespace tree

// The SIMD reader, else the tree decoder, which gives the same records or the
// same failure.
template <typename Format>
QList<typename Format::Record> read(const QByteArray &body, const Format &format)
{
    std::optional<QList<typename Format::Record>> list = simd::read(body, format);
    if (!list)
        list = tree::read(jsondecode::decodeNow(body), format);
    detail::shareTexts(*list);
    return std::move(*list);
}

} // namespace recordlists
