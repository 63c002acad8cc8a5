#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "domain/record_fields.h"
#include "domain/records.h"
#include "net/json_decode.h"

// Big list answers turned into records straight from the body with the SIMD
// parser, skipping the generic JSON tree. A service client names where its
// rows sit, which members it reads (its key table) and how a row becomes a
// record; the reader knows no service. Every reading throws JsonDecodeError
// for a body that is not JSON and gives exactly the records the tree path
// gives; a body the fast reader will not take goes through the tree instead.
// Safe to run on a worker thread.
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

template <typename T, typename Fields, std::size_t N, typename Build>
class ListSink final : public RowSink
{
public:
    ListSink(const FieldKey<Fields> (&keys)[N], Build &build)
        : m_keys(keys)
        , m_build(build)
    {
        // Measured once per list, not at every comparison of every row.
        for (std::size_t i = 0; i < N; ++i) {
            m_names[i] = keys[i].name;
            m_recurs[i] = keys[i].recurs;
        }
        names = m_names.data();
        recurs = m_recurs.data();
        keyCount = N;
    }
    void begin(qsizetype rows) override
    {
        m_out = QList<T>();
        m_out.reserve(rows);
    }
    FieldValue &field(std::size_t key) override { return m_row.*(m_keys[key].member); }
    void endRow() override
    {
        m_out.append(m_build(std::as_const(m_row)));
        m_row = Fields();
    }
    QList<T> take() { return std::move(m_out); }

private:
    const FieldKey<Fields> (&m_keys)[N];
    Build &m_build;
    std::array<std::string_view, N> m_names;
    std::array<bool, N> m_recurs;
    Fields m_row;
    QList<T> m_out;
};

} // namespace detail

// The SIMD reader alone: nothing when it leaves the body to the tree decoder.
namespace simd {
template <typename T, typename Fields, std::size_t N, typename Build>
std::optional<QList<T>> rows(const QByteArray &body, ListPlace place, const FieldKey<Fields> (&keys)[N], Build build)
{
    detail::ListSink<T, Fields, N, Build> sink(keys, build);
    if (!detail::readRows(body, place, sink))
        return std::nullopt;
    return sink.take();
}
} // namespace simd

// The same list from an already decoded document.
namespace tree {
template <typename T, typename Fields, std::size_t N, typename Build>
QList<T> rows(const QJsonValue &decoded, ListPlace place, const FieldKey<Fields> (&keys)[N], Build build)
{
    return objectsOf<T>(detail::listAt(decoded, place),
                        [&](const QJsonObject &row) { return build(fieldsOf(row, keys)); });
}
} // namespace tree

// The SIMD reader, else the tree decoder, which gives the same records or the
// same failure.
template <typename T, typename Fields, std::size_t N, typename Build>
QList<T> rows(const QByteArray &body, ListPlace place, const FieldKey<Fields> (&keys)[N], Build build)
{
    std::optional<QList<T>> list = simd::rows<T>(body, place, keys, build);
    if (!list)
        list = tree::rows<T>(jsondecode::decodeNow(body), place, keys, build);
    detail::shareTexts(*list);
    return std::move(*list);
}

} // namespace recordlists
