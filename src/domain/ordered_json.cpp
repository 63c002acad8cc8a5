/*
 * Writes lists of key and value pairs as compact JSON text in the order they were added. The
 * writers append to one buffer passed down by reference: appendFields writes the outer object,
 * appendValue calls itself for nested arrays and objects, and appendString handles keys and texts
 * alike. toJsonText, appendTo and arrayText all end in appendFields, so an object gets the same
 * text from each. Repeated keys are kept: after adding "a" as 1 and then 2, the text holds both,
 * value() finds 1 and toObject() holds 2.
 */
#include "domain/ordered_json.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

void appendValue(QByteArray &out, const QJsonValue &value);

// A string in JSON, written as QJsonDocument writes it: UTF-8, the quote, the
// backslash and control characters escaped, an unpaired surrogate as \uXXXX.
void appendString(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p != end) {
        // A run of plain ASCII goes in at once.
        const char16_t *run = p;
        // The run ends at whatever needs escaping or more than one byte; 0x7F needs neither and
        // stays in.
        while (p != end && *p < 0x80 && *p >= 0x20 && *p != u'"' && *p != u'\\')
            ++p;
        if (p != run) {
            const qsizetype n = p - run;
            const qsizetype at = out.size();
            out.resize(at + n);
            // Taken after resize, which may move the buffer.
            char *dst = out.data() + at;
            for (qsizetype i = 0; i < n; ++i)
                dst[i] = char(run[i]);
        }
        if (p == end)
            break;
        const char16_t u = *p++;
        if (u < 0x80) {
            // Below 0x80 only characters that ended a run arrive here: the quote, the backslash
            // and control characters.
            out += '\\';
            switch (u) {
            case u'"': out += '"'; break;
            case u'\\': out += '\\'; break;
            case 0x08: out += 'b'; break;
            case 0x0c: out += 'f'; break;
            case 0x0a: out += 'n'; break;
            case 0x0d: out += 'r'; break;
            case 0x09: out += 't'; break;
            default:
                out += "u00";
                out += hex[u >> 4];
                out += hex[u & 0xf];
            }
        } else if (u < 0x800) {
            // Two bytes: U+00E9 becomes C3 A9.
            out += char(0xc0 | (u >> 6));
            out += char(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
            // Takes the low half too, so D83D DE00 becomes the single character U+1F600, written
            // F0 9F 98 80.
            const char32_t c = QChar::surrogateToUcs4(u, *p++);
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else if (QChar::isSurrogate(u)) {
            // Must come before the three-byte case, which would turn a lone surrogate into invalid
            // UTF-8.
            out += "\\u";
            out += hex[(u >> 12) & 0xf];
            out += hex[(u >> 8) & 0xf];
            out += hex[(u >> 4) & 0xf];
            out += hex[u & 0xf];
        } else {
            // Three bytes: U+20AC becomes E2 82 AC.
            out += char(0xe0 | (u >> 12));
            out += char(0x80 | ((u >> 6) & 0x3f));
            out += char(0x80 | (u & 0x3f));
        }
    }
    out += '"';
}

void appendDouble(QByteArray &out, double d)
{
    if (qIsFinite(d))
        out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
    else
        out += "null"; // no JSON form for infinities and NaN
}

// A value's compact JSON text, appended without building a document.
void appendValue(QByteArray &out, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // An undefined field is written as null, while toObject leaves its key out, because
        // QJsonObject::insert removes a key given an undefined value.
        out += "null";
        return;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        return;
    case QJsonValue::Double: {
        // A number held as an integer is written whole, a double in its
        // shortest form (1e+18 stays so), as QJsonDocument does.
        const QCborValue held = QCborValue::fromJsonValue(value);
        if (held.isInteger())
            out += QByteArray::number(held.toInteger());
        else
            appendDouble(out, value.toDouble());
        return;
    }
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        out += '[';
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i)
                out += ',';
            appendValue(out, array.at(i));
        }
        out += ']';
        return;
    }
    case QJsonValue::Object: {
        out += '{';
        const QJsonObject object = value.toObject();
        bool first = true;
        // A nested QJsonObject is walked in its own sorted order; insertion order holds only for
        // the outer fields.
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, it.key());
            out += ':';
            appendValue(out, it.value());
        }
        out += '}';
        return;
    }
    }
}

void appendFields(QByteArray &out, const QList<std::pair<QString, QJsonValue>> &fields)
{
    out += '{';
    bool first = true;
    for (const auto &field : fields) {
        if (!first)
            out += ',';
        first = false;
        appendString(out, field.first);
        out += ':';
        appendValue(out, field.second);
    }
    out += '}';
}
} // namespace

QJsonValue OrderedJson::value(const QString &key) const
{
    for (const auto &field : m_fields) {
        if (field.first == key)
            return field.second;
    }
    // Undefined tells a missing key from one stored with null.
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
    QByteArray out;
    appendFields(out, m_fields);
    return out;
}

void OrderedJson::appendTo(QByteArray &out) const
{
    appendFields(out, m_fields);
}

QByteArray OrderedJson::arrayText(const QList<OrderedJson> &items)
{
    QByteArray out;
    // The 160 bytes an item are only a starting capacity; longer text makes the buffer grow.
    out.reserve(items.size() * 160 + 2);
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i)
            out += ',';
        appendFields(out, items.at(i).m_fields);
    }
    out += ']';
    return out;
}
