#include "providers/m3u/m3u_parser.h"

#include "domain/address_policy.h"
#include "providers/m3u/m3u_catalog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace {

bool startsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        char p = prefix[i];
        if (p >= 'a' && p <= 'z')
            p = char(p - 'a' + 'A');
        if (c != p)
            return false;
    }
    return true;
}

bool equalsNoCase(QByteArrayView text, QByteArrayView word)
{
    return text.size() == word.size() && startsWithNoCase(text, word);
}

QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype a = 0;
    qsizetype b = v.size();
    while (a < b && (v[a] == ' ' || v[a] == '\t' || v[a] == '\r'))
        ++a;
    while (b > a && (v[b - 1] == ' ' || v[b - 1] == '\t' || v[b - 1] == '\r'))
        --b;
    return v.sliced(a, b - a);
}

// The value as text, cut to at most `max` bytes (never inside a character).
QString text(QByteArrayView v, qsizetype max = M3uParser::kMaxValue)
{
    if (v.size() > max) {
        qsizetype n = max;
        while (n > 0 && (uchar(v[n]) & 0xC0) == 0x80)
            --n;
        v = v.first(n);
    }
    return QString::fromUtf8(v);
}

QByteArrayView unquoted(QByteArrayView v)
{
    v = trimmed(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.sliced(1, v.size() - 2);
    return v;
}

// Whether the address names its scheme ("http:", "rtp:", "file:", …).
bool hasScheme(QByteArrayView url)
{
    for (qsizetype i = 0; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':')
            return i > 1; // one letter is a Windows drive
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))))
            return false;
    }
    return false;
}

bool isLocalAddress(QByteArrayView url)
{
    if (startsWithNoCase(url, "file:"))
        return true;
    if (hasScheme(url))
        return false;
    return true; // a path, absolute or relative
}

void splitGuideUrls(QByteArrayView value, QStringList &out)
{
    for (const QString &part : text(value, M3uParser::kMaxLine).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString url = part.trimmed();
        // A few are plenty; only the first usable one is read.
        if (out.size() >= 8)
            break;
        if (!url.isEmpty() && url.size() <= M3uParser::kMaxAddressValue && !out.contains(url))
            out.append(url);
    }
}

} // namespace

M3uParser::M3uParser(const QUrl &base) : m_base(base), m_localBase(base.isEmpty() || base.isLocalFile()) {}

void M3uParser::feed(QByteArrayView chunk)
{
    qsizetype start = 0;
    while (start < chunk.size()) {
        const qsizetype nl = chunk.indexOf('\n', start);
        const QByteArrayView piece = chunk.sliced(start, (nl < 0 ? chunk.size() : nl) - start);
        start = nl < 0 ? chunk.size() : nl + 1;
        // A line longer than any real one is left out, without keeping it.
        if (!m_skipLine && m_carry.size() + piece.size() > kMaxLine) {
            m_skipLine = true;
            m_carry.clear();
            ++m_out.longLines;
        }
        if (nl < 0) {
            if (!m_skipLine)
                m_carry.append(piece);
            return;
        }
        if (m_skipLine) {
            m_skipLine = false;
        } else if (!m_carry.isEmpty()) {
            m_carry.append(piece);
            line(m_carry);
            m_carry.clear();
        } else {
            line(piece);
        }
    }
}

M3uPlaylist M3uParser::finish()
{
    if (!m_carry.isEmpty() && !m_skipLine) {
        const QByteArray last = std::move(m_carry);
        m_carry.clear();
        line(last);
    }
    m_skipLine = false;
    if (m_pending)
        ++m_out.withoutAddress;
    m_pending = false;
    return std::move(m_out);
}

M3uPlaylist M3uParser::parse(QByteArrayView text, const QUrl &base)
{
    // Worth cutting only when each part has some megabytes.
    constexpr qsizetype kPartBytes = 2 * 1024 * 1024;
    if (text.size() >= 2 * kPartBytes) {
        M3uPlaylist parts = parseInParts(text, base);
        if (parts.isPlaylist)
            return parts;
    }
    M3uParser parser(base);
    parser.feed(text);
    return parser.finish();
}

M3uPlaylist M3uParser::parseInParts(QByteArrayView text, const QUrl &base)
{
    constexpr qsizetype kMostParts = 8;
    const qsizetype want = std::clamp<qsizetype>(qsizetype(std::thread::hardware_concurrency()), 1, kMostParts);
    // Cut just after a line end that an "#EXTINF:" line follows: there every
    // entry before is closed, as a new "#EXTINF:" closes it when read in one go.
    std::vector<qsizetype> cuts{0};
    for (qsizetype k = 1; k < want; ++k) {
        const qsizetype from = std::max(cuts.back(), text.size() * k / want);
        const qsizetype at = text.indexOf(QByteArrayView("\n#EXTINF:"), from);
        if (at < 0)
            break;
        if (at + 1 > cuts.back())
            cuts.push_back(at + 1);
    }
    cuts.push_back(text.size());
    const std::size_t count = cuts.size() - 1;
    if (count < 2)
        return {};

    std::vector<M3uParser> parsers;
    parsers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        parsers.emplace_back(base);
        if (i > 0) {
            // Past the first line: the first part says whether this is a playlist.
            parsers.back().m_first = false;
            parsers.back().m_out.isPlaylist = true;
        }
    }
    std::vector<M3uPlaylist> results(count);
    std::vector<std::exception_ptr> failures(count);
    auto job = [&](std::size_t i) {
        try {
            // As many entries as "#EXTINF:" lines, so the list is not regrown.
            const QByteArrayView part = text.sliced(cuts[i], cuts[i + 1] - cuts[i]);
            qsizetype infos = 0;
            for (qsizetype at = part.indexOf(QByteArrayView("#EXTINF:")); at >= 0 && infos < kMaxEntries;
                 at = part.indexOf(QByteArrayView("#EXTINF:"), at + 8))
                ++infos;
            parsers[i].m_out.entries.reserve(infos);
            parsers[i].feed(text.sliced(cuts[i], cuts[i + 1] - cuts[i]));
            results[i] = parsers[i].finish();
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < count; ++i)
        threads.emplace_back(job, i);
    job(0);
    for (std::thread &t : threads)
        t.join();
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }

    // What only a reading in one go settles: no line read in the first part,
    // a header after it, a cap reached anywhere (counting stops there).
    if (parsers[0].m_first || !results[0].isPlaylist)
        return {};
    qsizetype entries = 0;
    qint64 chars = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (results[i].tooLarge || (i > 0 && parsers[i].m_sawHeader))
            return {};
        entries += results[i].entries.size();
        chars += parsers[i].m_text;
    }
    if (entries >= kMaxEntries || chars > kMaxText)
        return {};

    M3uPlaylist out = std::move(results[0]);
    out.entries.reserve(entries);
    for (std::size_t i = 1; i < count; ++i) {
        M3uPlaylist &part = results[i];
        for (M3uEntry &e : part.entries)
            out.entries.append(std::move(e));
        part.entries = {};
        out.withoutAddress += part.withoutAddress;
        out.refusedLocal += part.refusedLocal;
        out.longLines += part.longLines;
    }
    return out;
}

void M3uParser::line(QByteArrayView raw)
{
    if (m_first && raw.startsWith("\xEF\xBB\xBF"))
        raw = raw.sliced(3);
    const QByteArrayView l = trimmed(raw);
    if (l.isEmpty())
        return;
    if (m_first) {
        m_first = false;
        m_out.isPlaylist = startsWithNoCase(l, "#EXTM3U") || startsWithNoCase(l, "#EXTINF");
    }
    if (!m_out.isPlaylist || m_out.tooLarge)
        return;
    if (l.front() != '#') {
        takeUrl(l);
        return;
    }
    if (startsWithNoCase(l, "#EXTINF:")) {
        if (m_pending)
            ++m_out.withoutAddress;
        m_entry = M3uEntry();
        m_pending = true;
        M3uEntry &e = m_entry;
        QByteArrayView group;
        const QByteArrayView title = scanAttributes(l.sliced(8), true, [&](QByteArrayView key, QByteArrayView value) {
            if (equalsNoCase(key, "tvg-id"))
                e.tvgId = text(value);
            else if (equalsNoCase(key, "tvg-name"))
                e.tvgName = text(value);
            else if (equalsNoCase(key, "tvg-logo"))
                e.logo = text(value, kMaxAddressValue);
            else if (equalsNoCase(key, "group-title"))
                group = value;
            else if (equalsNoCase(key, "tvg-chno") || (e.number.isEmpty() && equalsNoCase(key, "channel-number")))
                e.number = text(value);
            else if (equalsNoCase(key, "user-agent") || equalsNoCase(key, "http-user-agent"))
                e.userAgent = shared(value);
            else if (equalsNoCase(key, "referrer") || equalsNoCase(key, "http-referrer") || equalsNoCase(key, "referer"))
                e.referrer = shared(value);
            else if (equalsNoCase(key, "catchup") || equalsNoCase(key, "catchup-type"))
                e.catchup = shared(value);
            else if (equalsNoCase(key, "catchup-source"))
                e.catchupSource = text(value, kMaxAddressValue);
            else if (equalsNoCase(key, "catchup-days"))
                e.catchupDays = shared(value);
            else if (equalsNoCase(key, "timeshift")) {
                // The older form: shift mode with that many days.
                if (e.catchup.isEmpty())
                    e.catchup = QStringLiteral("shift");
                if (e.catchupDays.isEmpty())
                    e.catchupDays = shared(value);
            } else if (equalsNoCase(key, "tvg-shift"))
                e.tvgShift = shared(value);
        });
        if (!group.isEmpty())
            e.groups = shared(group);
        e.title = text(trimmed(title));
        if (e.title.isEmpty())
            e.title = e.tvgName;
        return;
    }
    if (startsWithNoCase(l, "#EXTM3U")) {
        m_sawHeader = true;
        scanAttributes(l.sliced(7), false, [this](QByteArrayView key, QByteArrayView value) {
            if (equalsNoCase(key, "url-tvg") || equalsNoCase(key, "x-tvg-url"))
                splitGuideUrls(value, m_out.guideUrls);
            else if (equalsNoCase(key, "catchup") || equalsNoCase(key, "catchup-type"))
                m_out.catchup = text(value);
            else if (equalsNoCase(key, "catchup-source"))
                m_out.catchupSource = text(value, kMaxAddressValue);
            else if (equalsNoCase(key, "catchup-days"))
                m_out.catchupDays = text(value);
            else if (equalsNoCase(key, "tvg-shift"))
                m_out.tvgShift = text(value);
        });
        return;
    }
    if (!m_pending)
        return;
    if (startsWithNoCase(l, "#EXTGRP:")) {
        if (m_entry.groups.isEmpty())
            m_entry.groups = shared(trimmed(l.sliced(8)));
    } else if (startsWithNoCase(l, "#EXTVLCOPT:")) {
        const QByteArrayView option = l.sliced(11);
        const qsizetype eq = option.indexOf('=');
        if (eq <= 0)
            return;
        const QByteArrayView key = trimmed(option.first(eq));
        const QByteArrayView value = unquoted(option.sliced(eq + 1));
        if (equalsNoCase(key, "http-user-agent"))
            m_entry.userAgent = shared(value);
        else if (equalsNoCase(key, "http-referrer") || equalsNoCase(key, "http-referer"))
            m_entry.referrer = shared(value);
    }
}

void M3uParser::takeUrl(QByteArrayView url)
{
    if (m_out.entries.size() >= kMaxEntries) {
        m_out.tooLarge = true;
        return;
    }
    M3uEntry e = m_pending ? std::move(m_entry) : M3uEntry();
    m_pending = false;
    m_entry = M3uEntry();

    // Headers after the address: URL|User-Agent=…&Referer=…
    const qsizetype bar = url.indexOf('|');
    if (bar > 0 && hasScheme(url)) {
        QByteArrayView options = url.sliced(bar + 1);
        url = trimmed(url.first(bar));
        while (!options.isEmpty()) {
            qsizetype end = 0;
            while (end < options.size() && options[end] != '&' && options[end] != '|')
                ++end;
            const QByteArrayView option = options.first(end);
            options = end < options.size() ? options.sliced(end + 1) : QByteArrayView();
            const qsizetype eq = option.indexOf('=');
            if (eq <= 0)
                continue;
            const QByteArrayView key = trimmed(option.first(eq));
            const QByteArrayView value = unquoted(option.sliced(eq + 1));
            if (equalsNoCase(key, "user-agent") && e.userAgent.isEmpty())
                e.userAgent = QUrl::fromPercentEncoding(value.toByteArray()).left(kMaxValue);
            else if ((equalsNoCase(key, "referer") || equalsNoCase(key, "referrer")) && e.referrer.isEmpty())
                e.referrer = QUrl::fromPercentEncoding(value.toByteArray()).left(kMaxValue);
        }
    }

    if (!m_localBase || !isLocalAddress(url)) {
        // What a remote playlist names, and any address with a scheme other
        // than file: in a local one, must be a network stream: av:, edl:,
        // lavfi, memory: … can read or write files.
        const std::optional<QString> address = address_policy::streamAddress(text(url, url.size()));
        if (!address) {
            ++m_out.refusedLocal;
            return;
        }
        e.url = *address;
    } else if (!startsWithNoCase(url, "file:")) {
        // A path beside a local playlist.
        const QString path = text(url, url.size());
        if (QDir::isAbsolutePath(path) || !m_base.isLocalFile())
            e.url = path;
        else
            e.url = QDir(QFileInfo(m_base.toLocalFile()).absolutePath()).filePath(path);
    } else {
        e.url = QUrl(text(url, url.size())).toLocalFile();
    }
    if (e.title.isEmpty())
        e.title = e.url.mid(e.url.lastIndexOf(QLatin1Char('/')) + 1);
    m_text += e.title.size() + e.url.size() + e.tvgId.size() + e.tvgName.size() + e.logo.size() + e.number.size()
        + e.groups.size() + e.userAgent.size() + e.referrer.size() + e.catchup.size() + e.catchupSource.size()
        + e.catchupDays.size() + e.tvgShift.size();
    if (m_text > kMaxText) {
        m_out.tooLarge = true;
        return;
    }
    e.nameKey = m3u::normalisedName(e.title);
    if (!e.tvgName.isEmpty())
        e.tvgNameKey = e.tvgName == e.title ? e.nameKey : m3u::normalisedName(e.tvgName);
    m_out.entries.append(std::move(e));
}

QString M3uParser::shared(QByteArrayView value)
{
    // Group names, catch-up words, days and headers repeat over a playlist.
    constexpr qsizetype kLongest = 96;
    constexpr qsizetype kMost = 4096;
    if (value.size() > kLongest)
        return text(value);
    const auto it = m_shared.constFind(QByteArray::fromRawData(value.data(), value.size()));
    if (it != m_shared.constEnd())
        return *it;
    QString t = text(value);
    if (m_shared.size() < kMost)
        m_shared.insert(value.toByteArray(), t);
    return t;
}
