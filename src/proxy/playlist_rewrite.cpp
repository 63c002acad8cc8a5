#include "proxy/playlist_rewrite.h"

#include "domain/address_policy.h"

#include <zlib.h>

#include <algorithm>

namespace playlist_rewrite {
namespace {

// The lines of a body, without their ends. A line ends at LF, CR, CR LF or
// NUL: the player's playlist reader ends a line at NUL too, so a NUL inside a
// comment must not hide an address line from us.
class Lines
{
public:
    explicit Lines(QByteArrayView body)
        : m_body(body)
    {
    }

    bool next(QByteArrayView *line)
    {
        const qsizetype n = m_body.size();
        if (m_pos >= n)
            return false;
        const char *data = m_body.data();
        qsizetype i = m_pos;
        while (i < n && data[i] != '\n' && data[i] != '\r' && data[i] != '\0')
            ++i;
        *line = m_body.sliced(m_pos, i - m_pos);
        if (i < n) {
            if (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n')
                ++i;
            ++i;
        }
        m_pos = i;
        return true;
    }

private:
    QByteArrayView m_body;
    qsizetype m_pos = 0;
};

bool isTagNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-';
}

bool isAttributeNameChar(QChar c)
{
    return isTagNameChar(c) || c == u'_';
}

// The blanks a player's attribute reader skips (besides line ends, which a line never holds).
bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\v' || u == '\f';
}

enum class Tag { Keep, Drop, Refuse };

// Rewrites the URI attributes of a tag line "#NAME:attribute-list". The list
// is read strictly (names, '=', a quoted value without backslashes or an
// unquoted one, separated by commas and blanks): anything a player could read
// differently is dropped rather than guessed at. Other attributes are kept
// byte for byte.
Tag rewriteTag(const QString &line, const QUrl &base, const Wrap &wrap, const Limits &limits, QString *out,
               int *uris, Refusal *refusal)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 2)
        return Tag::Drop;
    for (qsizetype i = 1; i < colon; ++i) {
        if (!isTagNameChar(line.at(i)))
            return Tag::Drop;
    }
    const QStringView text(line);
    QString result = line.left(colon + 1);
    int found = 0; // counted only if the line is kept
    const qsizetype n = line.size();
    qsizetype pos = colon + 1;
    while (pos < n) {
        const qsizetype nameStart = pos;
        while (pos < n && isAttributeNameChar(line.at(pos)))
            ++pos;
        if (pos == nameStart || pos >= n || line.at(pos) != u'=')
            return Tag::Drop;
        const QStringView name = text.sliced(nameStart, pos - nameStart);
        ++pos;
        QStringView value;
        if (pos < n && line.at(pos) == u'"') {
            const qsizetype close = line.indexOf(u'"', pos + 1);
            if (close < 0)
                return Tag::Drop;
            value = text.sliced(pos + 1, close - pos - 1);
            if (value.contains(u'\\'))
                return Tag::Drop;
            pos = close + 1;
        } else {
            const qsizetype start = pos;
            while (pos < n && line.at(pos) != u',' && !isBlank(line.at(pos))) {
                if (line.at(pos) == u'"' || line.at(pos) == u'\\')
                    return Tag::Drop;
                ++pos;
            }
            value = text.sliced(start, pos - start);
        }

        if (name.compare(u"URI", Qt::CaseInsensitive) == 0) {
            if (value.isEmpty())
                return Tag::Drop;
            QString url;
            switch (resolve(base, value.toString(), limits.maxUrlBytes, &url)) {
            case Resolved::NotWeb:
                return Tag::Drop;
            case Resolved::TooLong:
                *refusal = Refusal::UrlTooLong;
                return Tag::Refuse;
            case Resolved::Web:
                break;
            }
            if (*uris + ++found > limits.maxUris) {
                *refusal = Refusal::TooManyUris;
                return Tag::Refuse;
            }
            result += name;
            result += u"=\"";
            result += wrap(url);
            result += u'"';
        } else {
            result += text.sliced(nameStart, pos - nameStart);
        }

        // Between attributes: blanks, one comma, blanks; or the end.
        const qsizetype separatorStart = pos;
        while (pos < n && isBlank(line.at(pos)))
            ++pos;
        if (pos == n)
            break;
        if (line.at(pos) != u',')
            return Tag::Drop;
        ++pos;
        while (pos < n && isBlank(line.at(pos)))
            ++pos;
        result += text.sliced(separatorStart, pos - separatorStart);
    }
    *out = std::move(result);
    *uris += found;
    return Tag::Keep;
}

} // namespace

Resolved resolve(const QUrl &base, const QString &ref, qsizetype maxUrlBytes, QString *url)
{
    if (ref.size() > maxUrlBytes)
        return Resolved::TooLong;
    const QUrl resolved = base.resolved(QUrl(ref, QUrl::TolerantMode));
    if (!address_policy::isWebUrl(resolved))
        return Resolved::NotWeb;
    QString encoded = resolved.toString(QUrl::FullyEncoded);
    if (encoded.size() > maxUrlBytes)
        return Resolved::TooLong;
    *url = std::move(encoded);
    return Resolved::Web;
}

Result rewrite(QByteArrayView body, const QUrl &base, const Wrap &wrap, const Limits &limits)
{
    Result result;
    auto refuse = [&result](Refusal why) {
        result.refusal = why;
        result.text = QByteArray();
        return result;
    };
    if (body.size() > limits.maxInputBytes)
        return refuse(Refusal::InputTooLarge);

    QByteArray out;
    Lines lines(body);
    QByteArrayView raw;
    while (lines.next(&raw)) {
        if (raw.size() > limits.maxLineBytes)
            return refuse(Refusal::LineTooLong);
        const QString line = QString::fromUtf8(raw).trimmed(); // malformed bytes become U+FFFD
        QByteArray piece;
        if (line.isEmpty()) {
            // stays empty
        } else if (line.startsWith(u'#')) {
            if (!line.contains(u"URI=", Qt::CaseInsensitive)) {
                piece = line.toUtf8();
            } else {
                QString rewritten;
                Refusal why = Refusal::None;
                switch (rewriteTag(line, base, wrap, limits, &rewritten, &result.uris, &why)) {
                case Tag::Keep:
                    piece = rewritten.toUtf8();
                    break;
                case Tag::Drop:
                    ++result.dropped;
                    continue;
                case Tag::Refuse:
                    return refuse(why);
                }
            }
        } else {
            QString url;
            switch (resolve(base, line, limits.maxUrlBytes, &url)) {
            case Resolved::NotWeb:
                ++result.dropped;
                continue;
            case Resolved::TooLong:
                return refuse(Refusal::UrlTooLong);
            case Resolved::Web:
                break;
            }
            if (++result.uris > limits.maxUris)
                return refuse(Refusal::TooManyUris);
            piece = wrap(url).toUtf8();
        }
        if (out.size() + piece.size() + 1 > limits.maxOutputBytes)
            return refuse(Refusal::OutputTooLarge);
        out += piece;
        out += '\n';
    }
    if (result.dropped > 0 && result.uris == 0)
        return refuse(Refusal::NothingLeft);
    result.text = std::move(out);
    return result;
}

std::optional<QString> firstUriLine(QByteArrayView body, const Limits &limits)
{
    Lines lines(body);
    QByteArrayView raw;
    while (lines.next(&raw)) {
        if (raw.size() > limits.maxLineBytes)
            return std::nullopt;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            return line;
    }
    return std::nullopt;
}

Unpacked gunzip(const QByteArray &bytes, qsizetype maxBytes)
{
    if (bytes.size() <= 5 || static_cast<unsigned char>(bytes.at(0)) != 0x1F
        || static_cast<unsigned char>(bytes.at(1)) != 0x8B)
        return {Unpack::NotGzip, bytes};
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {Unpack::Corrupt, bytes};

    QByteArray out;
    char buffer[64 * 1024];
    const auto *in = reinterpret_cast<const Bytef *>(bytes.constData());
    qsizetype inLeft = bytes.size();
    Unpack outcome = Unpack::Corrupt;
    for (;;) {
        if (stream.avail_in == 0 && inLeft > 0) {
            const auto take = uInt(std::min<qsizetype>(inLeft, 1 << 20));
            stream.next_in = const_cast<Bytef *>(in);
            stream.avail_in = take;
            in += take;
            inLeft -= take;
        }
        // Never more than one byte past the cap: enough to know it was passed.
        const qsizetype room = maxBytes - out.size() + 1;
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = uInt(std::min<qsizetype>(qsizetype(sizeof buffer), room));
        const int status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break; // corrupt, or ended early
        const qsizetype produced = qsizetype(reinterpret_cast<char *>(stream.next_out) - buffer);
        if (out.size() + produced > maxBytes) {
            outcome = Unpack::TooLarge;
            break;
        }
        out.append(buffer, produced);
        if (status == Z_STREAM_END) {
            outcome = Unpack::Unpacked;
            break;
        }
        if (produced == 0 && stream.avail_in == 0 && inLeft == 0)
            break; // the stream stops before its end
    }
    inflateEnd(&stream);
    switch (outcome) {
    case Unpack::Unpacked:
        return {Unpack::Unpacked, out};
    case Unpack::TooLarge:
        return {Unpack::TooLarge, QByteArray()};
    default:
        return {Unpack::Corrupt, bytes};
    }
}

QString describe(Refusal refusal, const Limits &limits)
{
    switch (refusal) {
    case Refusal::None:
        return QStringLiteral("accepted");
    case Refusal::InputTooLarge:
        return QStringLiteral("body over %1 bytes").arg(limits.maxInputBytes);
    case Refusal::OutputTooLarge:
        return QStringLiteral("rewritten form over %1 bytes").arg(limits.maxOutputBytes);
    case Refusal::TooManyUris:
        return QStringLiteral("more than %1 addresses").arg(limits.maxUris);
    case Refusal::UrlTooLong:
        return QStringLiteral("an address over %1 bytes").arg(limits.maxUrlBytes);
    case Refusal::LineTooLong:
        return QStringLiteral("a line over %1 bytes").arg(limits.maxLineBytes);
    case Refusal::NothingLeft:
        return QStringLiteral("no address in it is a web address");
    }
    return QString();
}

} // namespace playlist_rewrite
