#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// One JSON value as the record builders read it, whichever parser produced it.
// A list keeps its elements (nested containers by kind alone); an object keeps
// nothing, because no builder reads inside a member's object.
struct FieldValue
{
    enum Kind : quint8 { Absent, Null, Bool, Integer, Double, String, Array, Object };

    Kind kind = Absent;
    bool boolean = false;
    qint64 integer = 0;
    double number = 0;
    QString text;
    QList<FieldValue> items;

    // Numbers the way the Qt decoder keeps them: integers exact, everything else a double.
    static FieldValue of(const QJsonValue &value);
};
