/*
 * Writes and looks up JSON fields held in a plain list, so output follows the order of the add
 * calls. Nothing removes duplicate keys: value() returns the first match, toObject() keeps the
 * last, and toJsonText() writes them all.
 */
#include "domain/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// A value's compact JSON text, by writing it as the only element of an array.
QByteArray valueText(const QJsonValue &value)
{
    // QJsonDocument takes only arrays and objects at the top, hence the wrapping. Qt does the
    // escaping, and cutting one byte off each end turns ["a"] into "a" with its quotes.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}
} // namespace

QJsonValue OrderedJson::value(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return field.second;
    }
    return QJsonValue(QJsonValue::Undefined);
}

QJsonObject OrderedJson::toObject() const
{
    QJsonObject o;
    for (const auto &field : m_fields)
        o.insert(field.first, field.second);
    return o;
}

QByteArray OrderedJson::toJsonText() const
{
    QByteArray out("{");
    bool first = true;
    for (const auto &field : m_fields) {
        if (!first)
            out += ',';
        first = false;
        out += valueText(field.first);
        out += ':';
        out += valueText(field.second);
    }
    out += '}';
    return out;
}

QByteArray OrderedJson::arrayText(const QList<OrderedJson> &items)
{
    QByteArray out("[");
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        out += items.at(i).toJsonText();
    }
    out += ']';
    return out;
}
