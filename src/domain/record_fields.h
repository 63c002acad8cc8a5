#pragma once

#include <QJsonObject>

#include "domain/field_value.h"

#include <cstddef>

// The members of one service row that a record builder reads, as the JSON held
// them. Each service client declares its own rows (a struct of FieldValue
// members and the table of the keys that fill them); every JSON decoder fills
// them the same way, so the tolerance rules live only in the builders and the
// coercion functions.

template <typename Fields>
struct FieldKey
{
    const char *name;
    FieldValue Fields::*member;
    // The same few texts recur across a whole list (category ids, extensions):
    // a reader may hand every row one shared copy.
    bool recurs = false;
};

// Reads the listed members of a decoded object (a missing one stays Absent).
template <typename Fields, std::size_t N>
Fields fieldsOf(const QJsonObject &json, const FieldKey<Fields> (&keys)[N])
{
    Fields fields;
    for (const FieldKey<Fields> &key : keys)
        fields.*(key.member) = FieldValue::of(json.value(QLatin1String(key.name)));
    return fields;
}
