/*
 * Turns titles and channels into JSON records to be kept with a download or recording, and later
 * turns such a record back into a stream link. The writing functions use the same keys that
 * episodeFrom, channelFrom and programmeFrom read, so both sides have to change together. resolve
 * and resolveLive return a provider that does nothing until it is called, and then first checks
 * that the service the record came from is connected. install hands these to the shared managers
 * and keeps their limits in step with the state.
 */
#include "ui/download_sources.h"
#include <QCoreApplication>

#include "core/clock.h"
#include "core/connection_budget.h"
#include "core/desktop_window.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "state/app_state.h"
#include "ui/navigation.h"

#include <QJsonArray>
#include <QLocale>

#include <algorithm>

namespace download_sources {

namespace {

QString kOtherService() { return QCoreApplication::translate("Downloads", "Connect to the service this title came from to continue it."); }

// A key that is missing or does not hold a string reads as empty, and longer text is cut to 4096
// UTF-16 units.
QString text(const QJsonObject &json, const char *key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    return v.isString() ? v.toString().left(4096) : QString();
}

// A missing key, a value that is not a number and a number with a fraction all read as 0.
qint64 number(const QJsonObject &json, const char *key)
{
    return json.value(QLatin1String(key)).toInteger();
}

Episode episodeFrom(const QJsonObject &json)
{
    Episode e;
    e.id = text(json, "id");
    e.title = text(json, "title");
    e.season = number(json, "season");
    e.episodeNumber = number(json, "episode");
    e.extension = text(json, "extension");
    e.locator = text(json, "locator");
    e.seriesId = text(json, "series_id");
    e.seasonId = text(json, "season_id");
    e.episodeId = text(json, "episode_id");
    return e;
}

// The archive flag is not part of the record. It is set for live records too, since resolveLive
// shares this function.
LiveChannel channelFrom(const QJsonObject &json)
{
    LiveChannel c;
    c.id = number(json, "id");
    c.name = text(json, "name");
    c.number = number(json, "number");
    c.locator = text(json, "locator");
    c.hasArchive = true;
    return c;
}

EpgEntry programmeFrom(const QJsonObject &json)
{
    EpgEntry e;
    e.title = text(json, "title");
    e.hasArchive = true;
    e.setTimes(EpgEntry::guideSeconds(json.value(QLatin1String("start"))),
               EpgEntry::guideSeconds(json.value(QLatin1String("stop"))));
    return e;
}

} // namespace

// The movie is nested whole, in the form Movie::toJson gives, and resolve reads it back with
// Movie::fromStored. The other kinds are written field by field.
QJsonObject forMovie(const Movie &movie)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("movie")},
                       {QStringLiteral("movie"), movie.toJson().toObject()}};
}

// The fields lie at the top level beside the type, which is why resolve passes the whole record to
// episodeFrom. The "episode" key holds the number within the season, "episode_id" the identifier.
QJsonObject forEpisode(const Episode &episode)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("episode")},
                       {QStringLiteral("id"), episode.id},
                       {QStringLiteral("title"), episode.title},
                       {QStringLiteral("season"), episode.season},
                       {QStringLiteral("episode"), episode.episodeNumber},
                       {QStringLiteral("extension"), episode.extension},
                       {QStringLiteral("locator"), episode.locator},
                       {QStringLiteral("series_id"), episode.seriesId},
                       {QStringLiteral("season_id"), episode.seasonId},
                       {QStringLiteral("episode_id"), episode.episodeId}};
}

// A start or stop that is not set is written as 0.
QJsonObject forCatchup(const LiveChannel &channel, const EpgEntry &programme)
{
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("catchup")},
        {QStringLiteral("channel"), QJsonObject{{QStringLiteral("id"), channel.id},
                                                {QStringLiteral("name"), channel.name},
                                                {QStringLiteral("number"), channel.number},
                                                {QStringLiteral("locator"), channel.locator}}},
        {QStringLiteral("programme"), QJsonObject{{QStringLiteral("title"), programme.title},
                                                  {QStringLiteral("start"), programme.startSeconds.value_or(0)},
                                                  {QStringLiteral("stop"), programme.stopSeconds.value_or(0)}}}};
}

// Only resolveLive accepts this type; resolve answers it with an empty provider.
QJsonObject forLive(const LiveChannel &channel)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("live")},
                       {QStringLiteral("channel"), QJsonObject{{QStringLiteral("id"), channel.id},
                                                               {QStringLiteral("name"), channel.name},
                                                               {QStringLiteral("number"), channel.number},
                                                               {QStringLiteral("locator"), channel.locator}}}};
}

LinkProvider resolveLive(QPointer<AppState> state, const ScheduledRecording &recording)
{
    if (text(recording.source, "type") != QLatin1String("live"))
        return {};
    const LiveChannel channel = channelFrom(recording.source.value(QLatin1String("channel")).toObject());
    const QString serviceId = recording.serviceId;
    // The captures live in the lambda object, not in the coroutine frame, so the provider has to
    // stay alive until the task it returned has finished.
    return [state, channel, serviceId]() -> QCoro::Task<StreamSource> {
        // Tested when the link is asked for, not when the provider is made, because the user may
        // have switched services in between. No active service counts as an empty id.
        if (!state || !state->hasApi() || state->activeServiceId().value_or(QString()) != serviceId)
            throw BackendException(kOtherService());
        co_return co_await state->api().liveUrl(channel);
    };
}

LinkProvider resolve(QPointer<AppState> state, const QueuedDownload &download)
{
    const QJsonObject source = download.source;
    const QString type = text(source, "type");
    // Other types are turned away here, so the last return of the lambda can take "catchup" for
    // granted.
    if (type != QLatin1String("movie") && type != QLatin1String("episode") && type != QLatin1String("catchup"))
        return {};
    const QString serviceId = download.request.serviceId;
    return [state, source, type, serviceId]() -> QCoro::Task<StreamSource> {
        if (!state || !state->hasApi() || state->activeServiceId().value_or(QString()) != serviceId)
            throw BackendException(kOtherService());
        IptvBackend &api = state->api();
        if (type == QLatin1String("movie"))
            co_return co_await api.movieUrl(Movie::fromStored(source.value(QLatin1String("movie")).toObject()));
        if (type == QLatin1String("episode"))
            co_return co_await api.episodeUrl(episodeFrom(source));
        co_return co_await api.catchupUrl(channelFrom(source.value(QLatin1String("channel")).toObject()),
                                          programmeFrom(source.value(QLatin1String("programme")).toObject()));
    };
}

QString closingQuestion(const Recordings &recordings, std::chrono::hours within)
{
    QList<ScheduledRecording> due = recordings.dueWithin(within);
    if (due.isEmpty())
        return QString();
    // Sorted by start so that the first entry is the one the question names, whatever order
    // dueWithin gives.
    std::sort(due.begin(), due.end(),
              [](const ScheduledRecording &a, const ScheduledRecording &b) { return a.recordFrom() < b.recordFrom(); });
    const ScheduledRecording &first = due.first();
    const QString what = first.programme.isEmpty() ? first.channelName : first.programme;
    // The time as the guide shows it (the locale's short form), with the day when not today.
    const QDateTime from = first.recordFrom().toLocalTime();
    const QString clock = QLocale().toString(from.time(), QLocale::ShortFormat);
    // If today is 3 May, a start at 20:15 today shows the time alone, while one tomorrow shows "4
    // May, " and then the time.
    const QString at = from.date() == Clock::current().now().toLocalTime().date()
        ? clock
        : QLocale().toString(from.date(), QStringLiteral("d MMM")) + QStringLiteral(", ") + clock;
    // Whole sentences, so that each is translated as one.
    if (due.size() == 1)
        return QCoreApplication::translate("Downloads", "\"%1\" is scheduled to record at %2. Recordings only run while Pelicore is open. Close anyway?")
            .arg(what, at);
    // Two due recordings with the default window read "2 recordings are scheduled in the next 12
    // hours". The title and time go in through one arg call, so a title that itself contains "%4"
    // is not taken for a placeholder.
    return QCoreApplication::translate("Downloads", "%1 recordings are scheduled in the next %2 hours, the first \"%3\" at %4. Recordings only run while Pelicore is open. Close anyway?")
        .arg(due.size())
        .arg(within.count())
        .arg(what, at);
}

// Call this once per state: a second call would connect the signals again, and each refusal would
// then be shown twice.
void install(AppState &state)
{
    DesktopWindow::instance().setQuitGuard([] { return closingQuestion(Recordings::instance()); });
    DownloadManager &manager = DownloadManager::instance();
    // The resolvers are kept by program-wide managers that may outlive the state, so they hold a
    // guarded pointer instead of the reference.
    QPointer<AppState> guarded(&state);
    manager.setLinkResolver([guarded](const QueuedDownload &d) { return resolve(guarded, d); });
    Recordings::instance().setLinkResolver([guarded](const ScheduledRecording &r) { return resolveLive(guarded, r); });
    // A recording that finds the line full says so; it starts when a connection is free.
    QObject::connect(&Recordings::instance(), &Recordings::refused, &state,
                     [](const QString &, const QString &sentence) { Navigation::instance().showMessage(sentence, 8000); });
    auto apply = [guarded, &manager]() {
        if (!guarded)
            return;
        manager.setMaxRunning(guarded->settings().downloadsAtOnce());
        // The setting wins; else what an Xtream account says (others say nothing).
        int limit = guarded->settings().connectionLimit();
        // A positive setting is used as it is. Otherwise the account's own number counts, but only
        // while logged in with the one profile kind tested here: setting 0 with 2 connections
        // gives 2, setting 3 gives 3, and an account number of 500 is capped at 64 before it is
        // narrowed to int.
        if (limit <= 0 && guarded->status() == AppState::AuthStatus::LoggedIn && guarded->account()
            && guarded->activeServiceKind() && guarded->account()->maxConnections > 0
            && guarded->profile() && guarded->profile()->kind() == QLatin1String("xtream"))
            limit = int(std::min<qint64>(guarded->account()->maxConnections, 64));
        ConnectionBudget::instance().setLimit(limit);
        // The queue runs once a service is connected: its links come from there.
        if (guarded->status() == AppState::AuthStatus::LoggedIn && !manager.isLoaded()) {
            // The download manager's isLoaded decides for the recordings as well, so the two are
            // loaded together.
            manager.load();
            Recordings::instance().load();
        }
    };
    QObject::connect(&state, &AppState::changed, &manager, apply);
    // The signal covers only later changes; this call applies the settings and login that are
    // already there.
    apply();
}

} // namespace download_sources
