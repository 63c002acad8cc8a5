// The Xtream answer readers: login, categories, guide listings and their
// catch-up arithmetic, series seasons, stored copies of the records.
#include "fuzz_support.h"

#include "net/json_decode.h"
#include "providers/xtream/xtream_api.h"
#include "net/record_lists.h"
#include "providers/xtream/xtream_records.h"

#include <QJsonArray>
#include <QJsonDocument>

// One input drives one of two paths: a first byte divisible by 4 sends the raw body to the season
// reader and the form encoder, other values decode it once as JSON and pass that one value to the
// remaining readers in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const uint8_t mode = in.byte();
    const QByteArray body = in.rest();
    if (mode % 4 == 0) {
        // A JsonDecodeError is an accepted answer to a bad body, and the encoder below still runs
        // after it. Another exception type would escape and end the run as a crash.
        try {
            const SeasonList seasons = xtream::seasonsOf(body);
            for (const auto &[number, episodes] : seasons) {
                for (const Episode &e : episodes)
                    fuzz::check(e.season == number, "an episode in another season");
            }
        } catch (const JsonDecodeError &) {
        }
        (void)XtreamApi::formEncode(QString::fromUtf8(body));
        return 0;
    }
    QJsonValue decoded;
    try {
        decoded = jsondecode::decodeNow(body);
    } catch (const JsonDecodeError &) {
        return 0;
    }
    if (decoded.isObject()) {
        const AccountInfo account = xtream::accountOf(decoded.toObject());
        (void)account.isActive();
    }
    // The value may be an array, a string or null here, since the isObject() test guards the
    // account reader alone.
    for (const EpgEntry &entry : xtream::epgListings(decoded)) {
        fuzz::check(entry.durationMinutes() >= 0, "a negative duration");
        (void)entry.catchupStart();
    }
    for (const Category &c : recordlists::objectsOf<Category>(decoded, &xtream::categoryOf))
        (void)c;
    for (const Movie &m : recordlists::tree::read(decoded, xtream::MovieList{})) {
        // The record goes through JSON text and back, so the comparison also catches a value that
        // gets lost in the text form.
        const Movie stored = Movie::fromStored(QJsonDocument::fromJson(m.toJson().toJsonText()).object());
        fuzz::check(stored.added == m.added, "a film's date changed when stored");
        fuzz::check(m.added >= 0, "a film's date is negative");
    }
    for (const Series &s : recordlists::tree::read(decoded, xtream::SeriesList{})) {
        const Series stored = Series::fromStored(QJsonDocument::fromJson(s.toJson().toJsonText()).object());
        fuzz::check(stored.seasons == s.seasons, "a series' seasons changed when stored");
    }
    for (const LiveChannel &c : recordlists::tree::read(decoded, xtream::ChannelList{})) {
        (void)c.displayName();
        (void)c.inCategory(QStringLiteral("1"));
    }
    return 0;
}
