#pragma once

#include "providers/backend_exception.h"
#include "providers/xtream/xtream_profile.h"
#include "state/app_state.h"
#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QHash>
#include <QObject>
#include <QCoro/QCoroSignal>

#include <memory>
#include <optional>

// Lets a test hold episode links until it opens the gate.
class SeriesGate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

// What a SeriesBackend answers, shared with the test that scripts it.
struct SeriesScript
{
    SeasonList seasons;
    std::optional<QString> episodesFailure;
    QHash<QString, QString> urls;  // by episode id; missing: a failure
    QMap<QString, QString> headers;
    bool holdUrl = false;          // episodeUrl waits for gate.opened()
    QList<qint64> episodesCalls;
    QStringList urlCalls;
    SeriesGate gate;
};

// A service client with one scripted series, for the series detail tests.
class SeriesBackend : public EmptyBackend
{
public:
    explicit SeriesBackend(std::shared_ptr<SeriesScript> script) : m_script(std::move(script)) {}

    QCoro::Task<SeasonList> seriesEpisodes(qint64 seriesId) override
    {
        auto s = m_script;
        s->episodesCalls << seriesId;
        if (s->episodesFailure)
            throw BackendException(*s->episodesFailure);
        SeasonList copy = s->seasons;
        co_return copy;
    }
    QCoro::Task<StreamSource> episodeUrl(const Episode &episode) override
    {
        auto s = m_script;
        const QString id = episode.id;
        s->urlCalls << id;
        if (s->holdUrl)
            co_await qCoro(&s->gate, &SeriesGate::opened);
        if (!s->urls.contains(id))
            throw BackendException(QStringLiteral("The episode link could not be loaded."));
        co_return StreamSource{s->urls.value(id), s->headers};
    }

private:
    std::shared_ptr<SeriesScript> m_script;
};

// An episode with the id "season-number" unless one is given.
inline Episode seriesEpisode(qint64 season, qint64 number, const QString &title = QString(), const QString &id = QString())
{
    Episode e;
    e.season = season;
    e.episodeNumber = number;
    e.title = title;
    e.id = id.isEmpty() ? QStringLiteral("%1-%2").arg(season).arg(number) : id;
    return e;
}

// An Xtream profile for the tests.
inline ServiceProfilePtr seriesTestProfile()
{
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = QStringLiteral("tv.example.com");
    xtream->username = QStringLiteral("user");
    xtream->password = QStringLiteral("pw");
    return xtream;
}

// An application state connected to a SeriesBackend; null when the login failed.
inline std::unique_ptr<AppState> connectedToSeries(const QString &dataDir, std::shared_ptr<SeriesScript> script)
{
    auto state = std::make_unique<AppState>(dataDir, [script](const ServiceProfile &) {
        return std::unique_ptr<IptvBackend>(new SeriesBackend(script));
    });
    if (!waitFor(state->login(seriesTestProfile()), 10'000))
        return nullptr;
    return state;
}
