/*
 * Copies one QJsonValue into a FieldValue, setting the kind and only the member that belongs to
 * it. An undefined value, which is what a missing key yields, keeps the initial kind Absent.
 */
#include "domain/field_value.h"

#include <QJsonArray>
#include <QVariant>

FieldValue FieldValue::of(const QJsonValue &value)
{
    FieldValue f;
    switch (value.type()) {
    case QJsonValue::Null:
        f.kind = Null;
        break;
    case QJsonValue::Bool:
        f.kind = Bool;
        f.boolean = value.toBool();
        break;
    case QJsonValue::Double: {
        // The variant type tells integers from fractions. Going through a double would round
        // 9007199254740993 to 9007199254740992.
        const QVariant v = value.toVariant();
        if (v.typeId() == QMetaType::LongLong) {
            f.kind = Integer;
            f.integer = v.toLongLong();
        } else {
            f.kind = Double;
            f.number = value.toDouble();
        }
        break;
    }
    case QJsonValue::String:
        f.kind = String;
        f.text = value.toString();
        break;
    case QJsonValue::Array: {
        f.kind = Array;
        const QJsonArray array = value.toArray();
        f.items.reserve(array.size());
        for (const QJsonValue &element : array) {
            FieldValue item = of(element);
            // Lists are kept one level deep: [[1, 2], 3] yields an Array item without elements and
            // the Integer 3.
            item.items.clear();
            f.items.append(std::move(item));
        }
        break;
    }
    case QJsonValue::Object:
        f.kind = Object;
        break;
    case QJsonValue::Undefined:
        break;
    }
    return f;
}
