/*
 * Builds the catalogue from fixed name tables by arithmetic on each item's index, with no random
 * values. The constructor fills the lists once; the lookups then turn an id back into a list
 * position, and schedule works out programmes on request. Channel ids start at 1, films at 1001
 * and series at 5001, so list order and these offsets must change together.
 */
#include "demo/demo_catalogue.h"

#include <QStringList>
#include <QTimeZone>

#include <algorithm>

namespace {

// Every name below is made up for the demo.
const char *const kChannelNames[] = {
    // news
    "Meridian News", "Quillon 24", "Harbor Report", "Tessel Today", "Orvane Headlines", "Brindle World",
    // sports
    "Gravel Sport", "Kestrel Arena", "Pitchline", "Marrowby Motors", "Sprint Valley", "Tidewater Games",
    // movies and drama
    "Velour Cinema", "Calloway Classics", "Lantern Drama", "Ninefold Films", "Silverpine Stories", "Oakum Screen",
    // kids
    "Puddle Jump", "Tumble Town", "Crayon Coast", "Pebble Pals", "Zigzag Junior", "Button Bay",
    // music
    "Fernwave Music", "Loop Avenue", "Brassfield Hits", "Cobalt Beats", "Hollow Reed", "Tempo Isle",
    // documentary
    "Atlas Deep", "Driftwood Nature", "Quarry History", "Starling Science", "Basalt Planet", "Lumen Docs",
    // adult
    "Velvet Night", "Midnight Lounge", "Red Room", "After Hours",
};

// The order follows the groups in kChannelNames, six names to a category. The constructor marks
// index 6 as adult, so moving that entry means changing the test there.
const char *const kLiveCategories[] = {"News", "Sports", "Movies & Drama", "Kids", "Music", "Documentary",
                                       "Adult 18+"};
// Films are spread with i % 8, which must match the number of entries. The ids run from 11 to 18;
// more than ten categories would run into the series ids that start at 21.
const char *const kMovieCategories[] = {"Action", "Comedy", "Drama", "Science Fiction",
                                        "Thriller", "Family", "Romance", "Adventure"};
const char *const kSeriesCategories[] = {"Crime Series", "Comedy Series", "Mystery Series", "Space Series"};

// The constructor picks adjectives and nouns modulo 20, so neither table may shrink below 20
// entries.
const char *const kAdjectives[] = {"Paper", "Hollow", "Crimson", "Quiet", "Tangled", "Amber", "Frozen", "Gilded",
                                   "Restless", "Crooked", "Velvet", "Brittle", "Distant", "Sunken", "Marble",
                                   "Wandering", "Copper", "Fading", "Second", "Lonely"};
const char *const kNouns[] = {"Lantern", "Orchard", "Compass", "Harbour", "Signal", "Meadow", "Furnace", "Ledger",
                              "Quarry", "Mirror", "Kite", "Tunnel", "Violin", "Beacon", "Glacier", "Carousel",
                              "Archive", "Balcony", "Satellite", "Ferry"};
const char *const kSeriesNames[] = {
    "Brass Street Precinct", "The Plumwood Files", "Nightshift at Ostby", "Harlow Point", "The Varnish Office",
    "Gallery of Small Lies", "Copperleaf Station", "The Ninth Lodger", "Kettle Lane", "Orbit of Dust",
    "The Tallow Inquiry", "Ashgrove Family", "Signal from Vesk", "The Loft Collective", "Wreck of the Marigold",
    "Under Fenwick Bridge", "The Pale Cartographer", "Moth Hour", "Saltmarsh County", "Relay Nine",
};
const char *const kShows[] = {
    "Morning Kettle", "The Long Table", "Field Notes", "Open Studio", "City Lights Tonight", "The Weekly Fold",
    "Garden Hours", "Second Opinion", "Slow Roads", "The Tinker Hour", "Night Owls", "Quiz of Pebbles",
    "Sound Check", "Kitchen Lab", "Harbour Watch", "Market Minutes", "Tall Tales", "The Map Room",
    "Weather Window", "Late Signal", "Story Box", "Small Wonders", "The Big Rewind", "Closing Credits",
};

// The tables must stay within Latin-1: a character written in UTF-8 as two bytes would come out as
// two wrong letters.
QString text(const char *s) { return QString::fromLatin1(s); }

} // namespace

DemoCatalogue::DemoCatalogue()
{
    for (int i = 0; i < int(std::size(kLiveCategories)); ++i)
        m_liveCategories.append({QString::number(i + 1), text(kLiveCategories[i]), i == 6});
    for (int i = 0; i < int(std::size(kMovieCategories)); ++i)
        m_movieCategories.append({QString::number(11 + i), text(kMovieCategories[i]), false});
    for (int i = 0; i < int(std::size(kSeriesCategories)); ++i)
        m_seriesCategories.append({QString::number(21 + i), text(kSeriesCategories[i]), false});

    for (int i = 0; i < int(std::size(kChannelNames)); ++i) {
        Channel c;
        c.id = i + 1;
        c.number = i + 1;
        c.name = text(kChannelNames[i]);
        // Indexes 0 to 5 get category "1", 30 to 35 get "6" and 36 to 39 get "7". The cap keeps
        // names added at the end in the last category.
        c.categoryId = QString::number(std::min(i / 6, 6) + 1);
        // Every third channel among the first 36 has an archive: ids 1, 4, 7 and so on up to 34.
        c.archive = i % 3 == 0 && i < 36;
        m_channels.append(c);
    }

    // A fixed day, so "added" and the newest-first order never change.
    const qint64 base = QDateTime(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc()).toSecsSinceEpoch();
    // Index 23, for example, becomes "The Quiet Furnace" with id 1024, category 18, year 1993,
    // rating 6.9 and 93 minutes. The multipliers only scatter the values; the remainders keep
    // years within 1975 to 2023 and ratings within 5.0 to 9.9.
    for (int i = 0; i < 200; ++i) {
        Movie m;
        m.id = 1001 + i;
        // (i mod 20, i + 3 * (i / 20) mod 20) never repeats for 200 titles.
        m.name = QStringLiteral("The %1 %2").arg(text(kAdjectives[i % 20]), text(kNouns[(i + 3 * (i / 20)) % 20]));
        m.categoryId = QString::number(11 + i % 8);
        m.year = 1975 + (i * 37) % 49;
        m.rating = 5.0 + double((i * 53) % 50) / 10.0;
        m.plot = QStringLiteral("An invented story about a %1 %2, made for the demo service.")
                     .arg(text(kAdjectives[i % 20]).toLower(), text(kNouns[(i + 3 * (i / 20)) % 20]).toLower());
        m.extension = i % 5 == 4 ? QStringLiteral("m3u8") : QStringLiteral("mp4");
        // Each tenth film is really a series: index 9 has 1 season, 19 has 2 and 29 has 3. These
        // indexes also meet the test above, so such titles are "m3u8".
        m.seasons = i % 10 == 9 ? 1 + i % 3 : 0;
        // Each film is one day older than the one before it, so the list is already newest first;
        // the series below step by three days.
        m.added = base - qint64(i) * 86'400;
        m.minutes = 80 + (i * 11) % 60;
        m_movies.append(m);
    }

    for (int i = 0; i < int(std::size(kSeriesNames)); ++i) {
        Series s;
        s.id = 5001 + i;
        s.name = text(kSeriesNames[i]);
        s.categoryId = QString::number(21 + i % 4);
        s.rating = 6.0 + double((i * 17) % 35) / 10.0;
        s.plot = QStringLiteral("An invented series for the demo service, season after season.");
        s.year = 2005 + (i * 7) % 19;
        // The category also comes from i % 4, so all series of one category have the same number
        // of seasons.
        s.seasons = 1 + i % 4;
        s.added = base - qint64(i) * 3 * 86'400;
        m_series.append(s);
    }
}

QHash<int, QString> DemoCatalogue::channelLabels() const
{
    QHash<int, QString> out;
    for (const Channel &c : m_channels)
        out.insert(c.id, QStringLiteral("%1   %2").arg(c.number).arg(c.name));
    return out;
}

// The pointer leads into the catalogue's own list and must not outlive it. An unknown id gives
// nullptr, as in the two lookups below.
const DemoCatalogue::Channel *DemoCatalogue::channel(int id) const
{
    return id >= 1 && id <= m_channels.size() ? &m_channels.at(id - 1) : nullptr;
}

const DemoCatalogue::Movie *DemoCatalogue::movie(int id) const
{
    const int i = id - 1001;
    return i >= 0 && i < m_movies.size() ? &m_movies.at(i) : nullptr;
}

const DemoCatalogue::Series *DemoCatalogue::seriesById(int id) const
{
    const int i = id - 5001;
    return i >= 0 && i < m_series.size() ? &m_series.at(i) : nullptr;
}

int DemoCatalogue::episodesIn(int ownerId, int season)
{
    // Owner 5001 has 4 episodes in season 1, 5 in season 2 and 3 in season 3.
    return kEpisodesBase + (ownerId + season) % 3;
}

QList<DemoCatalogue::Programme> DemoCatalogue::schedule(const Channel &channel, const QDateTime &from, int count) const
{
    constexpr qint64 slot = 30 * 60;
    // Slots are numbered from the epoch, not from the request, so overlapping requests agree on
    // every programme. A start of 12:47 UTC falls in the slot that began at 12:30.
    const qint64 first = from.toSecsSinceEpoch() / slot;
    QList<Programme> out;
    for (int k = 0; k < count; ++k) {
        const qint64 index = first + k;
        Programme p;
        p.start = QDateTime::fromSecsSinceEpoch(index * slot, QTimeZone::utc());
        p.stop = p.start.addSecs(slot);
        // The channel id shifts the show list by 7 places, so neighbouring channels differ at any
        // moment. With 24 shows, a channel's titles repeat after 12 hours.
        p.title = text(kShows[(index + channel.id * 7) % qint64(std::size(kShows))]);
        p.description = QStringLiteral("An invented programme on %1.").arg(channel.name);
        out.append(p);
    }
    return out;
}
