#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <utility>

// A JSON object that keeps its keys in insertion order when written.
// QJsonObject sorts keys; stored forms list their keys in a fixed order.
class OrderedJson
{
public:
    OrderedJson &add(const QString &key, const QJsonValue &value)
    {
        m_fields.append({key, value});
        return *this;
    }
    const QList<std::pair<QString, QJsonValue>> &fields() const { return m_fields; }
    QJsonValue value(const QString &key) const;
    QJsonObject toObject() const;
    OrderedJson &reserve(qsizetype fields)
    {
        m_fields.reserve(fields);
        return *this;
    }
    // Compact JSON text with the keys in insertion order.
    QByteArray toJsonText() const;
    // The same text appended to `out` (no text of its own built).
    void appendTo(QByteArray &out) const;

    static QByteArray arrayText(const QList<OrderedJson> &items);

private:
    QList<std::pair<QString, QJsonValue>> m_fields;
};
