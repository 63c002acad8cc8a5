#pragma once

#include "search_index.h"
#include "search_result_list_model.h"
#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "state/app_state.h"
#include "ui/browser/content_filter.h"
#include "ui/channel_launcher.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// One search across channels, movies and series. Everything the client
// holds as whole lists is matched here as the user types; a movie catalogue
// the service pages is asked with the service's own search once typing
// rests. The adult lock hides exactly what the catalogues hide.
class SearchController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(SearchResultListModel *results READ results CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // What the results area says when it has no rows.
    Q_PROPERTY(QString message READ message NOTIFY resultsChanged)

public:
    static constexpr std::chrono::milliseconds kServiceDelay{450};
    static constexpr int kTilesPerRow = 40;
    // More movies than this the search leaves to the service.
    static constexpr qint64 kLocalMovies = 1'000'000;
    // Guide programmes later today kept for the search.
    static constexpr qsizetype kMaxProgrammes = 200'000;

    explicit SearchController(QObject *parent = nullptr);
    ~SearchController() override;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    QString query() const { return m_query; }
    void setQuery(const QString &text);
    SearchResultListModel *results() { return &m_results; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    QString message() const;
    // Whether movies are asked of the service (tests).
    bool moviesFromService() const { return m_moviesFromService; }
    SearchIndex &index() { return *m_index; }
    // Lists of at least this many names in all are matched on a worker
    // thread, so typing never holds up the interface (tests lower it).
    void setWorkerFrom(qsizetype names) { m_workerFrom = names; }
    static constexpr qsizetype kWorkerFrom = 20'000;

    Q_INVOKABLE void load();
    // OK on a tile: plays a channel or a movie, opens a series.
    Q_INVOKABLE void activate(int row, int tile);

signals:
    void appStateChanged();
    void queryChanged();
    void loadingChanged();
    void errorChanged();
    void resultsChanged();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> askService(QString query);
    QCoro::Task<void> openMovie(Movie movie);
    void refresh();
    // Matches the newest query on the worker; answers to older ones are dropped.
    QCoro::Task<void> matchOnWorker();
    // What is on now and next and the programmes later today, from the
    // guide the client holds.
    void collectGuide();
    void toggleReminder(const SearchIndex::Programme &programme);
    // What the adult lock hides, worked out once per lock state and list.
    void applyFilters(bool adultHidden);
    void onStateChanged();

    QPointer<AppState> m_state;
    // Replaced whole on each load, so a worker still matching keeps its own.
    std::shared_ptr<SearchIndex> m_index = std::make_shared<SearchIndex>();
    SearchIndex::Matches m_matches;
    QString m_matchedQuery; // what m_matches answers
    bool m_matching = false;
    qsizetype m_workerFrom = kWorkerFrom;
    SearchResultListModel m_results;
    ChannelLauncher m_launcher;
    ContentFilter m_liveFilter;
    ContentFilter m_vodFilter;
    ContentFilter m_seriesFilter;
    QList<QString> m_onNow; // by channel position
    QList<Category> m_liveCategories, m_vodCategories, m_seriesCategories;
    std::vector<bool> m_hiddenChannels, m_hiddenMovies, m_hiddenSeries;
    QString m_query;
    bool m_loading = false;
    QString m_error;
    bool m_moviesFromService = false;
    QList<Movie> m_serviceMovies;
    QString m_serviceQuery;
    ClockTimer m_serviceTimer;
    bool m_lastAdultHidden = true;
    // What each shown tile opens, by row and tile.
    QList<QList<int>> m_shown;
    QList<QString> m_shownKinds;
    Lifetime m_lifetime;
};
