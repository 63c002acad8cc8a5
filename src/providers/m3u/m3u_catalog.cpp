/*
 * Sorts a parsed playlist into live channels, films and shows, each with its own numbered
 * categories. buildCatalog walks the entries once: the group text suggests a kind, the address and
 * the title confirm or overrule it, and the entry ends up as an episode, a film or a channel. The
 * text helpers keep no state between calls, while CategoryIds and GroupMemo live for one build.
 * Ids of categories, channels, films and shows come from the size of their output list, so those
 * lists may only be appended to while the build runs.
 */
#include "providers/m3u/m3u_catalog.h"

#include <QRegularExpression>

#include "core/release_on_worker.h"
#include "providers/m3u/m3u_catchup.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace m3u {

namespace {

// Counts letters of any script, so a Cyrillic letter in front of an episode mark blocks it just as
// a Latin one does.
bool isAlnum(QChar c)
{
    return c.isLetterOrNumber();
}

// ASCII digits only, because digitsAt gets a digit's value by subtracting '0'. QChar::isDigit
// would also let through digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads up to `most` digits at `i`; -1 when there are none or too many.
qint64 digitsAt(const QString &s, qsizetype &i, int most)
{
    qint64 value = 0;
    int count = 0;
    while (i < s.size() && isDigit(s.at(i))) {
        // A number that is too long fails as a whole instead of being cut: with most = 2, "1920"
        // gives -1, not 19. The index then stays inside the number, so callers pass a copy they
        // can drop.
        if (++count > most)
            return -1;
        value = value * 10 + (s.at(i).unicode() - '0');
        ++i;
    }
    return count == 0 ? -1 : value;
}

enum class Kind { live, movie, series };

// Looks for the words anywhere in the lower-cased text, not as whole words. Series words are tried
// first, so "Movies and Series" is a series group. A text with none of the words is live.
Kind groupKind(const QString &groups)
{
    const QString g = groups.toLower();
    static const char *const seriesWords[] = {"series", "serie", "сериал", "tv show"};
    static const char *const movieWords[] = {"movie", "film", "vod", "cinema", "фильм", "кино"};
    for (const char *w : seriesWords) {
        if (g.contains(QString::fromUtf8(w)))
            return Kind::series;
    }
    for (const char *w : movieWords) {
        if (g.contains(QString::fromUtf8(w)))
            return Kind::movie;
    }
    return Kind::live;
}

// Takes the text before an episode mark and strips separators from its end: "The Wire - S01E02"
// with the mark at 11 gives "The Wire". The result is empty when the title starts with the mark.
QString showName(const QString &name, qsizetype at)
{
    QString show = name.left(at);
    const QLatin1String trim(" -_.:|([");
    while (!show.isEmpty() && trim.contains(show.back()))
        show.chop(1);
    return show.trimmed();
}

// Hands out category ids for one output list, adding a category the first time its name is seen.
// It writes through a reference, so the list must outlive it and nothing else may add to that
// list.
class CategoryIds
{
public:
    explicit CategoryIds(QList<Category> &out) : m_out(out) {}
    QString idOf(const QString &name)
    {
        // Names are compared trimmed but with their case, so "News" and "news" are two categories.
        // A blank name gets an empty id and no category.
        const QString key = name.trimmed();
        if (key.isEmpty())
            return {};
        auto it = m_ids.constFind(key);
        if (it != m_ids.constEnd())
            return *it;
        Category c;
        c.id = QString::number(m_out.size() + 1);
        c.name = key;
        m_out.append(c);
        m_ids.insert(key, c.id);
        return c.id;
    }

private:
    QList<Category> &m_out;
    QHash<QString, QString> m_ids;
};

// Films and shows are filed under one category only, the text before the first semicolon:
// "Drama;New" gives "Drama". Live channels use the whole list instead.
QString firstGroup(const QString &groups)
{
    const qsizetype semi = groups.indexOf(QLatin1Char(';'));
    return semi < 0 ? groups : groups.left(semi);
}

// What an entry's group text gives, worked out once per distinct text: a
// playlist repeats a few group texts over all its entries. Category ids are
// taken at first use, as without the memo, so they come in the same order.
struct GroupFacts
{
    Kind kind = Kind::live;
    QString first;
    // The flags are needed because an empty id is also a finished result, for a group text that
    // holds no name. Testing the id alone would repeat the work for each such entry.
    bool liveDone = false;
    QString liveId;
    QList<qint64> liveIds;
    bool vodDone = false;
    QString vodId;
};

class GroupMemo
{
public:
    // Distinct group texts remembered; past that they are worked out each time.
    static constexpr qsizetype kMost = 20'000;

    // The reference is good only until the next call: an insert may move the stored facts, and
    // past the cap the spare is overwritten. The caller fills in the ids through it, which is how
    // they are remembered.
    GroupFacts &of(const QString &groups)
    {
        auto it = m_facts.find(groups);
        if (it != m_facts.end())
            return *it;
        GroupFacts facts;
        facts.kind = groupKind(groups);
        facts.first = firstGroup(groups);
        // Facts in the spare start with their flags unset, so the ids are looked up again each
        // time. They still come out the same, since CategoryIds remembers the names itself.
        if (m_facts.size() >= kMost) {
            m_spare = std::move(facts);
            return m_spare;
        }
        return *m_facts.insert(groups, std::move(facts));
    }

private:
    QHash<QString, GroupFacts> m_facts;
    GroupFacts m_spare;
};

} // namespace

QString extensionOf(const QString &url)
{
    qsizetype end = url.size();
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url.at(i) == QLatin1Char('?') || url.at(i) == QLatin1Char('#')) {
            end = i;
            break;
        }
    }
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'), end - 1);
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'), end - 1);
    if (dot < 0 || dot < slash || end - dot - 1 > 5)
        return {};
    return url.mid(dot + 1, end - dot - 1).toLower();
}

bool isVideoFile(const QString &url)
{
    // Plain constants: workers may still run while the program's statics go away.
    static constexpr const char *videos[] = {"mp4", "mkv", "avi", "mov", "wmv", "flv", "m4v",
                                             "mpg", "mpeg", "webm", "3gp", "divx", "ogv", "vob"};
    // Without a copy for the usual plain-letter extension; any other goes
    // through the lower-casing copy.
    qsizetype end = url.size();
    for (qsizetype i = 0; i < url.size(); ++i) {
        if (url.at(i) == QLatin1Char('?') || url.at(i) == QLatin1Char('#')) {
            end = i;
            break;
        }
    }
    const qsizetype slash = url.lastIndexOf(QLatin1Char('/'), end - 1);
    const qsizetype dot = url.lastIndexOf(QLatin1Char('.'), end - 1);
    if (dot < 0 || dot < slash || end - dot - 1 > 5)
        return false;
    // When the address begins with ? or #, end is 0 and the search index -1 means the last
    // character, so the dot can lie beyond end. extensionOf answers then, and the loop below can
    // count on dot < end.
    if (dot >= end) {
        const QString ext = extensionOf(url);
        return std::any_of(std::begin(videos), std::end(videos),
                           [&](const char *v) { return ext == QLatin1String(v); });
    }
    // Five characters at most get past the length check above, so they fit. Loosening that check
    // means enlarging this buffer.
    char lower[6] = {};
    qsizetype n = 0;
    for (qsizetype i = dot + 1; i < end; ++i) {
        const char16_t u = url.at(i).unicode();
        // Lower-casing can turn a character outside ASCII into a plain letter (the Kelvin sign
        // becomes "k"), so such an extension needs the full Unicode conversion.
        if (u >= 0x80) {
            const QString ext = extensionOf(url);
            return std::any_of(std::begin(videos), std::end(videos),
                               [&](const char *v) { return ext == QLatin1String(v); });
        }
        lower[n++] = char(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
    }
    const QLatin1String ext(lower, n);
    return std::any_of(std::begin(videos), std::end(videos), [&](const char *v) { return ext == QLatin1String(v); });
}

// An address a live stream is played from: an HLS or DASH playlist, a
// transport stream, or a streaming protocol.
bool isStreamAddress(const QString &url)
{
    static constexpr const char *streams[] = {"m3u8", "m3u", "ts", "mpd"};
    const QString ext = extensionOf(url);
    if (std::any_of(std::begin(streams), std::end(streams), [&](const char *v) { return ext == QLatin1String(v); }))
        return true;
    static constexpr const char *schemes[] = {"rtmp", "rtsp", "rtp", "udp", "mms", "srt"};
    // Only the start of the address is compared, so variants such as rtmps match as well.
    return std::any_of(std::begin(schemes), std::end(schemes), [&](const char *scheme) {
        return url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
    });
}

// A film's title names its year in brackets ("Лжец, лжец [США/1997]", "Heat (1995)").
bool namesAYear(const QString &title)
{
    // The year must stand alone between word boundaries inside the brackets: "(1995)" and
    // "[США/1997]" match, while "(2160p)" and a bare "Heat 1995" do not.
    static const QRegularExpression year(QStringLiteral("[\\[(][^\\])]*\\b(19|20)\\d\\d\\b[^\\])]*[\\])]"));
    return year.match(title).hasMatch();
}

// Tries each position from the left and returns the first full mark. A failed attempt only drops
// its own index j, so the scan goes on with the next character.
EpisodeMark episodeMark(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // A mark has to start a word. Without this the tail of a longer number or word could pass,
        // such as "80x720" inside "1280x720".
        if (i > 0 && isAlnum(name.at(i - 1)))
            continue;
        if (c == QLatin1Char('S') || c == QLatin1Char('s')) {
            qsizetype j = i + 1;
            const qint64 season = digitsAt(name, j, 3);
            if (season < 0)
                continue;
            // One space is allowed between the two halves, so "S01 E02" is read and "S01  E02"
            // with two spaces is not.
            if (j < name.size() && name.at(j) == QLatin1Char(' '))
                ++j;
            if (j >= name.size() || (name.at(j) != QLatin1Char('E') && name.at(j) != QLatin1Char('e')))
                continue;
            ++j;
            const qint64 episode = digitsAt(name, j, 4);
            if (episode < 0)
                continue;
            return {season, episode, i};
        }
        if (isDigit(c)) {
            qsizetype j = i;
            const qint64 season = digitsAt(name, j, 2);
            if (season < 0 || j >= name.size() || (name.at(j) != QLatin1Char('x') && name.at(j) != QLatin1Char('X')))
                continue;
            ++j;
            const qint64 episode = digitsAt(name, j, 3);
            // The form with x is easily confused with other text, so the episode number must also
            // end the word: "1x02" gives season 1, episode 2, and "1x02a" gives nothing.
            if (episode < 0 || (j < name.size() && isAlnum(name.at(j))))
                continue;
            return {season, episode, i};
        }
    }
    return {};
}

QString normalisedName(const QString &name)
{
    static constexpr const char *quality[] = {"hd", "fhd", "uhd", "sd", "4k", "hevc"};
    // Built in place: each word is lowered onto the end of the result and
    // taken back when it is a quality word.
    QString out(name.size(), Qt::Uninitialized);
    // Each input character yields at most one output character, so the buffer of the name's length
    // is never overrun. The finished words lie before word, the one being built between word and
    // end.
    QChar *const begin = out.data();
    QChar *end = begin;
    QChar *word = begin;
    auto flush = [&]() {
        // Only a whole word is dropped: "BBC One HD" becomes "bbcone", but "BBCHD" stays "bbchd".
        // Moving end back to the word's start removes it.
        const QStringView w(word, end - word);
        if (std::any_of(std::begin(quality), std::end(quality), [&](const char *q) { return w == QLatin1String(q); }))
            end = word;
        word = end;
    };
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
                *end++ = c;
            else if (u >= 'A' && u <= 'Z')
                *end++ = QChar(char16_t(u - 'A' + 'a'));
            else
                flush();
        } else if (c.isLetterOrNumber()) {
            *end++ = c.toLower();
        } else {
            flush();
        }
    }
    // The last word has no separator after it, so it is checked here.
    flush();
    out.truncate(end - begin);
    return out;
}

double shiftHours(const QString &text)
{
    bool ok = false;
    QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    const double hours = t.toDouble(&ok);
    // Both limits are exclusive, so "48" gives 0. NaN fails the comparisons and gives 0 too.
    return ok && hours > -48 && hours < 48 ? hours : 0;
}

// Takes the playlist by value so that texts can be moved out of its entries. The header's catch-up
// and shift settings are read first, because they stand in for whatever an entry leaves blank.
M3uCatalog buildCatalog(M3uPlaylist playlist)
{
    M3uCatalog out;
    out.guideUrls = playlist.guideUrls;
    out.withoutAddress = playlist.withoutAddress;
    out.refusedLocal = playlist.refusedLocal;
    CatchupRule headerRule;
    headerRule.mode = playlist.catchup.trimmed().toLower();
    headerRule.source = playlist.catchupSource;
    // Unreadable text becomes 0, which sets no limit on the archive's age.
    headerRule.days = playlist.catchupDays.toInt();
    const double headerShift = shiftHours(playlist.tvgShift);

    CategoryIds live(out.liveCategories), vod(out.vodCategories), shows(out.seriesCategories);
    QHash<QString, qsizetype> seriesIndex;
    out.channels.reserve(playlist.entries.size());
    out.channelInfo.reserve(size_t(playlist.entries.size()));

    GroupMemo groupMemo;
    for (M3uEntry &e : playlist.entries) {
        if (!e.userAgent.isEmpty() || !e.referrer.isEmpty()) {
            QMap<QString, QString> headers;
            if (!e.userAgent.isEmpty())
                headers.insert(QStringLiteral("User-Agent"), e.userAgent);
            if (!e.referrer.isEmpty())
                headers.insert(QStringLiteral("Referer"), e.referrer);
            // Keyed by address, so when two entries share an address the later one's headers
            // replace the earlier ones.
            out.headersByUrl.insert(e.url, headers);
        }
        GroupFacts &facts = groupMemo.of(e.groups);
        Kind byGroup = facts.kind;
        const bool video = isVideoFile(e.url);
        // A group word alone does not make a live stream a film ("Кинозал"
        // holds 24/7 channels): on a stream address it takes a film's year in
        // the title, or an episode mark for a show.
        if (byGroup != Kind::live && !video && isStreamAddress(e.url)) {
            // "Heat (1995)" in a film group stays a film even on an .m3u8 address, while "Кинозал
            // 1" becomes a channel.
            const bool keep = byGroup == Kind::movie ? namesAYear(e.title) : episodeMark(e.title).at >= 0;
            if (!keep)
                byGroup = Kind::live;
        }
        // A video file comes in here whatever its group says. An entry of a series group without
        // an episode mark that is not a video file falls through and becomes a channel.
        if (video || byGroup != Kind::live) {
            const EpisodeMark mark = episodeMark(e.title);
            const QString &group = facts.first;
            // The mark outweighs the group: a file named "Show S01E02" in a film group is still an
            // episode.
            if (mark.at >= 0) {
                QString show = showName(e.title, mark.at);
                if (show.isEmpty())
                    show = group.isEmpty() ? e.title : group;
                // The same show in two groups makes two series. Letter case is ignored, and the
                // spelling met first is the one shown.
                const QString key = group + QLatin1Char('\n') + show.toLower();
                qsizetype index = seriesIndex.value(key, -1);
                if (index < 0) {
                    Series s;
                    s.id = out.series.size() + 1;
                    s.name = show;
                    if (!e.logo.isEmpty())
                        s.coverUrl = e.logo;
                    s.categoryId = shows.idOf(group);
                    index = out.series.size();
                    out.series.append(s);
                    out.seasons.append(SeasonList());
                    seriesIndex.insert(key, index);
                }
                // Taken only after the append above, which may move the list's elements.
                Series &s = out.series[index];
                SeasonList &seasons = out.seasons[index];
                auto season = std::find_if(seasons.begin(), seasons.end(),
                                           [&](const auto &entry) { return entry.first == mark.season; });
                // Seasons stay in the order the playlist first names them, and the series record's
                // own season list grows in step.
                if (season == seasons.end()) {
                    seasons.append(std::make_pair(mark.season, QList<Episode>()));
                    season = seasons.end() - 1;
                    s.seasons.append(mark.season);
                }
                Episode ep;
                // The last part is the place within the season, not the episode number, so two
                // entries both marked S01E02 get different ids, such as "3-1-1" and "3-1-2".
                ep.id = QString::number(s.id) + QLatin1Char('-') + QString::number(mark.season) + QLatin1Char('-')
                    + QString::number(season->second.size() + 1);
                ep.title = e.title;
                ep.season = mark.season;
                ep.episodeNumber = mark.episode;
                const QString ext = extensionOf(e.url);
                // Without an extension in the address the record keeps its default.
                if (!ext.isEmpty())
                    ep.extension = ext;
                if (!e.logo.isEmpty())
                    ep.imageUrl = e.logo;
                ep.locator = e.url;
                ep.seriesId = QString::number(s.id);
                ep.seasonId = QString::number(mark.season);
                ep.episodeId = QString::number(mark.episode);
                season->second.append(std::move(ep));
                continue;
            }
            if (video || byGroup == Kind::movie) {
                Movie m;
                m.id = out.movies.size() + 1;
                m.name = e.title;
                if (!e.logo.isEmpty())
                    m.posterUrl = e.logo;
                if (!facts.vodDone) {
                    facts.vodId = vod.idOf(group);
                    facts.vodDone = true;
                }
                m.categoryId = facts.vodId;
                const QString ext = extensionOf(e.url);
                if (!ext.isEmpty())
                    m.extension = ext;
                m.locator = e.url;
                out.movies.append(std::move(m));
                continue;
            }
        }

        LiveChannel c;
        c.id = out.channels.size() + 1;
        c.name = e.title;
        if (!e.logo.isEmpty())
            c.logoUrl = std::move(e.logo);
        // A channel belongs to all of its groups, and the first one with a name becomes its main
        // category.
        if (!facts.liveDone) {
            const QStringList groups = e.groups.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString &g : groups) {
                const QString id = live.idOf(g);
                if (id.isEmpty())
                    continue;
                if (facts.liveId.isEmpty())
                    facts.liveId = id;
                facts.liveIds.append(id.toLongLong());
            }
            facts.liveDone = true;
        }
        c.categoryId = facts.liveId;
        c.categoryIdList = facts.liveIds;
        bool numbered = false;
        // A missing, unreadable, zero or negative number is replaced by the channel's id, so the
        // number is always positive.
        c.number = e.number.trimmed().toLongLong(&numbered);
        if (!numbered || c.number <= 0)
            c.number = c.id;
        c.locator = e.url;

        M3uChannelInfo info;
        info.url = e.url;
        const QString guideId = e.tvgId.trimmed();
        info.guideId = guideId.isEmpty() ? e.title : guideId;
        // Read with the entry; an entry made elsewhere has them worked out here.
        info.nameKey = e.nameKey.isNull() ? normalisedName(e.title) : std::move(e.nameKey);
        if (!e.tvgName.isEmpty() && e.tvgName != e.title) {
            // A null key means it was not worked out yet, while an empty one is a real result, as
            // for a name made of quality words only.
            const QString second = e.tvgNameKey.isNull() ? normalisedName(e.tvgName) : e.tvgNameKey;
            if (second != info.nameKey)
                info.nameKey2 = second;
        }
        // An entry's own text wins even when it cannot be read: "abc" gives a shift of 0, not the
        // header's.
        info.shiftHours = e.tvgShift.isEmpty() ? headerShift : shiftHours(e.tvgShift);
        info.catchup.mode = e.catchup.isEmpty() ? headerRule.mode : e.catchup.trimmed().toLower();
        info.catchup.source = e.catchupSource.isEmpty() ? headerRule.source : e.catchupSource;
        info.catchup.days = e.catchupDays.isEmpty() ? headerRule.days : e.catchupDays.toInt();
        // A negative number of days switches the archive off even when the mode is known.
        c.hasArchive = knownCatchupMode(info.catchup.mode) && info.catchup.days >= 0;
        // Both lists grow together here, with no way out between the two lines, so a channel's id
        // minus one finds its info.
        out.channels.append(std::move(c));
        out.channelInfo.push_back(std::move(info));
    }
    // The entries' own texts (most are shared with the records now) are let go
    // of beside the caller's next steps rather than before them.
    releaseOnWorker(std::move(playlist.entries));
    return out;
}

} // namespace m3u
