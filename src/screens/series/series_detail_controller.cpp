/*
 * Loads a series' episode lists once both the state and the request are set, groups them by season
 * and opens on the season and row to go on watching from. Showing a season fills the episode
 * model, and playing and downloading then take their episodes from its rows. The load, play and
 * download tasks are coroutines that nobody awaits, so after their wait they check the lifetime
 * guard before they touch members again. A load also checks that no newer load has begun. Failures
 * end up as text, in the error property for a load and in a navigation message for playing.
 */
#include "screens/series/series_detail_controller.h"
#include "screens/series/next_episode.h"
#include "ui/watch_items.h"

#include "core/count_text.h"
#include <QCoreApplication>

#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "ui/download_sources.h"
#include "ui/navigation.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/request_finished.h"

QString SeriesDetailController::notConnectedText()
{
    return QCoreApplication::translate("Service", "Not connected to a service. Sign in and try again.");
}

namespace {

// Asks the connected service for the episode's link when the download runs,
// which may be long after this screen has gone.
QCoro::Task<StreamSource> fetchEpisodeUrl(QPointer<AppState> state, Episode episode)
{
    // The state is a QPointer held in the coroutine's own frame, so it reads as null here if the
    // state was deleted before the download ran. The exception reaches whoever awaits the task.
    if (!state || !state->hasApi())
        throw BackendException(SeriesDetailController::notConnectedText());
    co_return co_await state->api().episodeUrl(episode);
}

} // namespace

SeriesDetailController::SeriesDetailController(QObject *parent)
    : QObject(parent), m_seasonModel(this), m_episodeModel(this)
{
    // The episode model asks for its marks through these two callbacks, so the answers follow the
    // service and series set at the time of the call. Capturing this is fine for a model that is
    // itself a member.
    m_episodeModel.setSavedTest(
        [this](const Episode &e) { return DownloadLibrary::instance().contains(downloadIdFor(e)); });
    m_episodeModel.setWatchTest([this](const Episode &e) -> std::pair<double, bool> {
        if (!m_appState || !m_appState->activeServiceId())
            return {0.0, false};
        const std::optional<WatchEntry> entry = m_appState->watchProgress().find(
            *m_appState->activeServiceId(), WatchProgress::episodeKey(QString::number(m_series.id), e.id));
        return entry ? std::pair{entry->progress(), entry->watched} : std::pair{0.0, false};
    });
}

SeriesDetailController::~SeriesDetailController()
{
    // The lifetime ends before the request is finished, so that a task resumed by what finish()
    // sets off finds its guard ended and leaves the members alone.
    m_lifetime.end();
    if (m_request)
        m_request->finish();
}

void SeriesDetailController::setAppState(AppState *state)
{
    if (m_appState == state)
        return;
    // The progress store is the only sender connected here, so it is the one to disconnect.
    // Otherwise an earlier state that lives on would keep refreshing the marks of this screen.
    if (m_appState)
        disconnect(&m_appState->watchProgress(), nullptr, this, nullptr);
    m_appState = state;
    if (m_appState)
        connect(&m_appState->watchProgress(), &WatchProgress::revisionChanged, this,
                [this] { m_episodeModel.refreshWatch(); });
    emit appStateChanged();
    startIfReady();
}

void SeriesDetailController::setRequest(SeriesRequest *request)
{
    if (m_request == request)
        return;
    // Not ours to own: finished when this screen goes, it goes by itself.
    m_request = request;
    // The series is copied, so the header and a running load keep their data when the request is
    // deleted or set to null.
    if (request)
        m_series = request->series;
    emit requestChanged();
    startIfReady();
}

// Both setters call this because the two properties may be set in either order. The flag lets the
// first load start once; any further load has to come through load().
void SeriesDetailController::startIfReady()
{
    if (m_started || !m_appState || !m_request)
        return;
    m_started = true;
    load();
}

QString SeriesDetailController::countText() const
{
    const int count = m_episodeModel.rowCount();
    if (!m_selected || count == 0)
        return QCoreApplication::translate("SeriesDetailScreen", "No episodes");
    return ::countText("SeriesDetailScreen", QT_TRANSLATE_N_NOOP("SeriesDetailScreen", "%n episode(s)"), count, "%n episode", "%n episodes");
}

void SeriesDetailController::setLoading(bool on)
{
    if (m_loading == on)
        return;
    m_loading = on;
    emit loadingChanged();
}

void SeriesDetailController::setError(std::optional<QString> error)
{
    if (m_error == error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle. This returns at the first wait, and the results arrive through the signals.
void SeriesDetailController::load()
{
    loadTask();
}

QCoro::Task<void> SeriesDetailController::loadTask()
{
    const auto alive = m_lifetime.guard();
    // Each load takes a number, and only the latest may write results. If Retry starts load 2
    // while load 1 is waiting, load 1 wakes up, finds 2 instead of its own 1 and stops, leaving
    // the loading flag to load 2.
    const quint64 generation = ++m_generation;
    setError(std::nullopt);
    setLoading(true);
    std::optional<QString> failure;
    SeasonList seasons;
    try {
        if (!m_appState || !m_appState->hasApi())
            throw BackendException(notConnectedText());
        seasons = co_await m_appState->api().seriesEpisodes(m_series.id);
    } catch (const BackendException &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // The guard has to be tested first: once the controller is gone, reading m_generation would
    // touch freed memory.
    if (!alive || generation != m_generation)
        co_return;
    if (failure) {
        setError(failure);
        setLoading(false);
        co_return;
    }

    // Entries with the same season number are joined, so two entries for season 1 with 3 and 2
    // episodes make one tab with 5. The map also gives the ascending order.
    QMap<qint64, QList<Episode>> byNumber;
    for (const auto &[number, episodes] : std::as_const(seasons))
        byNumber[number] += episodes;
    // Tabs in ascending order; the first season with episodes is shown first.
    QList<SeasonListModel::Season> tabs;
    // Without seasons the row is -1, and when all seasons are empty it stays 0. With season 0
    // empty and season 1 filled, the loop moves it to 1, since tabs.size() is the row the tab is
    // about to get.
    int selectedRow = byNumber.isEmpty() ? -1 : 0;
    bool found = false;
    for (auto it = byNumber.cbegin(); it != byNumber.cend(); ++it) {
        if (!found && !it->isEmpty()) {
            selectedRow = int(tabs.size());
            found = true;
        }
        tabs.append({it.key(), it->isEmpty()});
    }
    // Has to be set before showSeason, which takes the episodes from it. It also turns loaded()
    // true.
    m_seasonsByNumber = byNumber;
    // Where the user left off, when he watched any of it.
    m_startRow = 0;
    const QString service = m_appState ? m_appState->activeServiceId().value_or(QString()) : QString();
    const QString seriesId = QString::number(m_series.id);
    const std::optional<EpisodePlace> next = nextEpisodeToWatch(byNumber, [&](const Episode &e) {
        return m_appState ? m_appState->watchProgress().find(service, WatchProgress::episodeKey(seriesId, e.id))
                          : std::nullopt;
    });
    if (next) {
        // The place names a season by number while tabs go by row, so the number is looked up:
        // with tabs 1, 2 and 5, season 5 is row 2. This overrides the first season with episodes
        // chosen above.
        for (int i = 0; i < tabs.size(); ++i)
            if (tabs.at(i).number == next->season)
                selectedRow = i;
        m_startRow = next->row;
    }
    // The tabs must be in the model before showSeason looks the row up there. m_startRow is
    // already final by now, because the signal sent by showSeason announces it too.
    m_seasonModel.setSeasons(tabs, selectedRow);
    showSeason(selectedRow);
    emit loadedChanged();
    setLoading(false);
}

// A row outside the tabs, such as -1 for a series without seasons, clears the selection and the
// episode list. For a valid row m_seasonsByNumber must be set, as it is read without a check.
void SeriesDetailController::showSeason(int row)
{
    const QList<SeasonListModel::Season> &tabs = m_seasonModel.seasons();
    if (row >= 0 && row < tabs.size()) {
        m_selected = tabs.at(row).number;
        m_episodeModel.setEpisodes(m_seasonsByNumber->value(*m_selected));
    } else {
        m_selected.reset();
        m_episodeModel.setEpisodes({});
    }
    m_seasonModel.setSelectedRow(row);
    emit selectedSeasonChanged();
}

void SeriesDetailController::selectSeason(int row)
{
    // Choosing the tab already shown does nothing, so the start row found by the load survives. A
    // real change goes to the first episode instead.
    if (!m_seasonsByNumber || row < 0 || row >= m_seasonModel.rowCount() || row == selectedRow())
        return;
    m_startRow = 0;
    showSeason(row);
}

void SeriesDetailController::play(int row)
{
    if (m_opening)
        return;
    if (const std::optional<Episode> episode = m_episodeModel.episodeAt(row))
        playTask(*episode);
}

// The episode is taken by value, so the coroutine keeps its own copy during the wait even if the
// model is filled with another season meanwhile.
QCoro::Task<void> SeriesDetailController::playTask(Episode episode)
{
    const auto alive = m_lifetime.guard();
    m_opening = episode;
    m_episodeModel.setOpening(episode);
    emit openingChanged();
    std::optional<QString> failure;
    try {
        if (!m_appState || !m_appState->hasApi())
            throw BackendException(notConnectedText());
        IptvBackend &api = m_appState->api();
        StreamSource source = co_await api.episodeUrl(episode);
        // The link may arrive after the screen has closed, and then no player is opened.
        if (alive) {
            Navigation &nav = Navigation::instance();
            PlayerRequest *request =
                PlayerRequest::forEpisode(std::move(source), playerTitle(m_series.name, episode), &nav);
            if (m_appState)
                request->setWatchItem(watchItemFor(episode));
            nav.openPlayer(request);
        }
    } catch (const BackendException &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // This uses no members of the object, so a failure is still shown when the controller went
    // away during the wait.
    if (failure)
        Navigation::instance().showMessage(*failure, kFailureMessageMs, true);
    if (!alive)
        co_return;
    // Reached after success and failure alike. If m_opening stayed set, play would ignore every
    // later row.
    m_opening.reset();
    m_episodeModel.setOpening(std::nullopt);
    emit openingChanged();
}

void SeriesDetailController::download(int row)
{
    const std::optional<Episode> episode = m_episodeModel.episodeAt(row);
    if (!episode)
        return;
    downloadTask(downloadRequestFor(*episode));
}

QCoro::Task<void> SeriesDetailController::downloadTask(DownloadRequest download)
{
    const auto alive = m_lifetime.guard();
    Navigation &nav = Navigation::instance();
    // The QPointer turns null by itself if the request is deleted while the task waits.
    QPointer request = new DownloadScreenRequest(std::move(download), &nav);
    nav.openDownload(request);
    // Saved or not, the marks are drawn again once the download screen goes.
    co_await untilFinished(request);
    if (!alive)
        co_return;
    m_episodeModel.refreshSaved();
}

void SeriesDetailController::downloadSeason()
{
    DownloadManager &manager = m_downloadManager ? *m_downloadManager : DownloadManager::instance();
    int added = 0;
    for (int row = 0; row < m_episodeModel.rowCount(); ++row) {
        const std::optional<Episode> episode = m_episodeModel.episodeAt(row);
        if (!episode || DownloadLibrary::instance().contains(downloadIdFor(*episode)))
            continue;
        // Only episodes the queue accepts are counted: of 10 episodes with 4 saved and 1 not
        // accepted, the message reports 5.
        added += manager.enqueue(downloadRequestFor(*episode), download_sources::forEpisode(*episode)) ? 1 : 0;
    }
    Navigation::instance().showMessage(
        added == 0 ? QCoreApplication::translate("Series", "Every episode of this season is saved or on its way already.")
        : ::countText("Series", QT_TRANSLATE_N_NOOP("Series", "%n episode(s) downloading in the background; see Downloads."),
                                  added, "%n episode is downloading in the background; see Downloads.",
                                  "%n episodes are downloading in the background; see Downloads."),
        4000, true);
}

// The saved marks, the season download and the request itself all take their id from here. They
// have to agree, or a saved episode would not be found in the library.
QString SeriesDetailController::downloadIdFor(const Episode &episode) const
{
    const QString serviceId = m_appState ? m_appState->activeServiceId().value_or(QString()) : QString();
    return episodeDownloadId(serviceId, QString::number(m_series.id), episode.id);
}

DownloadRequest SeriesDetailController::downloadRequestFor(const Episode &episode) const
{
    DownloadRequest r;
    r.id = downloadIdFor(episode);
    r.kind = DownloadKind::episode;
    r.title = m_series.name;
    r.subtitle = episodeSubtitle(episode);
    r.poster = episode.imageUrl ? episode.imageUrl : m_series.coverUrl;
    if (m_appState) {
        r.serviceId = m_appState->activeServiceId().value_or(QString());
        r.serviceName = m_appState->serviceLabel();
    }
    // Captures the state pointer and the episode by value and not this, so the link can still be
    // asked for after the controller has gone.
    r.linkProvider = [state = m_appState, episode] { return fetchEpisodeUrl(state, episode); };
    r.source = download_sources::forEpisode(episode);
    return r;
}

QString SeriesDetailController::episodeSubtitle(const Episode &episode)
{
    // Kept as text for the title comparison and for the arg call with two strings, which fills %2
    // and %3 in one pass. A title that itself contains "%2" is therefore left as it is.
    const QString number = QString::number(episode.episodeNumber);
    // The comparison is with the service's own English fallback title, so it stays untranslated.
    if (!episode.title.isEmpty() && episode.title != QStringLiteral("Episode ") + number)
        return QCoreApplication::translate("SeriesDetailScreen", "Season %1 · Episode %2 · %3")
            .arg(episode.season)
            .arg(number, episode.title);
    return QCoreApplication::translate("SeriesDetailScreen", "Season %1 · Episode %2").arg(episode.season).arg(number);
}

WatchItem SeriesDetailController::watchItemFor(const Episode &episode) const
{
    const QString service = m_appState ? m_appState->activeServiceId().value_or(QString()) : QString();
    return watch_items::forEpisode(service, QString::number(m_series.id), m_series.name, coverUrl(), episode);
}

QString SeriesDetailController::playerTitle(const QString &seriesName, const Episode &episode)
{
    return seriesName + QStringLiteral(" · S") + QString::number(episode.season) + QLatin1Char('E')
           + QString::number(episode.episodeNumber);
}
