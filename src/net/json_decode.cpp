#include "net/json_decode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <charconv>
#include <cmath>

namespace jsondecode {

namespace {

bool isHex(unsigned char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The four hex digits of a \u escape at p (after the "u"); -1 when they are not.
int hex4(const unsigned char *p, const unsigned char *end)
{
    if (end - p < 4)
        return -1;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        if (!isHex(p[i]))
            return -1;
        const unsigned char c = p[i];
        v = v * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

// One UTF-8 sequence starting at p (a byte of 0x80 or more): its length, or 0
// when it is malformed (overlong, a surrogate, beyond U+10FFFF, cut short).
int utf8Sequence(const unsigned char *p, const unsigned char *end)
{
    const unsigned char b = p[0];
    int n = 0;
    unsigned int cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (end - p < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? (Qt's
// decoder also takes ".5", "01", "1." and "+1").
bool numberToken(const unsigned char *p, const unsigned char *end)
{
    auto digit = [&](const unsigned char *q) { return q < end && *q >= '0' && *q <= '9'; };
    if (p < end && *p == '-')
        ++p;
    if (!digit(p))
        return false;
    if (*p == '0')
        ++p;
    else
        while (digit(p))
            ++p;
    if (p < end && *p == '.') {
        ++p;
        if (!digit(p))
            return false;
        while (digit(p))
            ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (!digit(p))
            return false;
        while (digit(p))
            ++p;
    }
    return p == end;
}

// A number token (JSON's characters only) whose value is beyond a double's range.
bool overflows(const char *start, const char *end)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(start, end, value);
    if (ec != std::errc::result_out_of_range)
        return ec == std::errc() && !std::isfinite(value);
    // Out of range both ways: too large only when the first significant digit
    // stands above the units.
    qint64 position = 0; // decimal exponent of the first significant digit, plus one
    bool seenDigit = false, afterPoint = false;
    const char *p = start;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
        } else if (*p >= '0' && *p <= '9') {
            if (!seenDigit && *p != '0')
                seenDigit = true;
            if (seenDigit && !afterPoint)
                ++position;
            else if (!seenDigit && afterPoint)
                --position;
        }
    }
    qint64 exponent = 0;
    if (p < end) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            exponent = std::min<qint64>(exponent * 10 + (*p - '0'), 1'000'000);
        if (negative)
            exponent = -exponent;
    }
    return position + exponent > 0;
}

} // namespace

bool strictText(const QByteArray &utf8)
{
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const unsigned char *const end = p + utf8.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
            const unsigned char *start = p;
            while (p < end && ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.' || *p == 'e' || *p == 'E'))
                ++p;
            if (!numberToken(start, p)
                || overflows(reinterpret_cast<const char *>(start), reinterpret_cast<const char *>(p)))
                return false;
            continue;
        }
        if (c != '"') {
            ++p;
            continue;
        }
        ++p;
        while (true) {
            if (p >= end)
                return true; // an unclosed string: the decoder refuses it itself
            const unsigned char s = *p;
            if (s == '"') {
                ++p;
                break;
            }
            if (s < 0x20)
                return false;
            if (s >= 0x80) {
                const int n = utf8Sequence(p, end);
                if (n == 0)
                    return false;
                p += n;
                continue;
            }
            if (s != '\\') {
                ++p;
                continue;
            }
            if (end - p < 2)
                return false;
            const unsigned char e = p[1];
            if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
                p += 2;
                continue;
            }
            if (e != 'u')
                return false;
            const int unit = hex4(p + 2, end);
            if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
                return false;
            p += 6;
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                // A high surrogate must be followed by a low one.
                if (end - p < 6 || p[0] != '\\' || p[1] != 'u')
                    return false;
                const int low = hex4(p + 2, end);
                if (low < 0xDC00 || low > 0xDFFF)
                    return false;
                p += 6;
            }
        }
    }
    return true;
}

qsizetype utf16Units(const QByteArray &utf8, qsizetype limit)
{
    qsizetype units = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n && units < limit; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) == 0x80)
            continue; // continuation byte
        // A four-byte sequence becomes a surrogate pair.
        units += (b >= 0xF0 && b <= 0xF4) ? 2 : 1;
    }
    return units;
}

bool needsWorker(const QByteArray &utf8)
{
    // Each code unit takes at least one byte; short bodies never qualify.
    if (utf8.size() < kWorkerThreshold)
        return false;
    return utf16Units(utf8, kWorkerThreshold) >= kWorkerThreshold;
}

QJsonValue decodeNow(const QByteArray &utf8)
{
    // Qt's decoder lets these through; the SIMD reader does not, and a body
    // must not be read one way on one path and another way on the other.
    if (!strictText(utf8))
        throw JsonDecodeError("the text holds a control character, an unknown escape, a lone surrogate, "
                              "malformed UTF-8 or a malformed or out-of-range number");
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isArray())
            return doc.array();
        if (doc.isObject())
            return doc.object();
    }
    // QJsonDocument does not take every bare scalar; read it as a one-element array.
    QJsonParseError scalarError{};
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + utf8 + "]", &scalarError);
    if (scalarError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().at(0);
    throw JsonDecodeError((error.error != QJsonParseError::NoError ? error : scalarError).errorString().toStdString());
}

} // namespace jsondecode

QCoro::Task<QJsonValue> decodeJsonOffUi(QByteArray utf8)
{
    if (!jsondecode::needsWorker(utf8))
        co_return jsondecode::decodeNow(utf8);
    // Named first: g++ 12 destroys lambda temporaries inside a co_await expression twice.
    std::function<QJsonValue()> work = [utf8]() { return jsondecode::decodeNow(utf8); };
    QJsonValue value = co_await jsondecode::runOnWorker<QJsonValue>(std::move(work));
    co_return value;
}
