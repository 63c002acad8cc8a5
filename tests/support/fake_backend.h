#pragma once

#include "providers/backend_exception.h"
#include "providers/xtream/xtream_profile.h"
#include "state/app_state.h"
#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QObject>
#include <QCoro/QCoroSignal>

#include <memory>
#include <optional>

// Lets a test hold a fake client's answers until it opens the gate.
class FakeBackendGate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

// What a FakeBackend answers, shared with the test that scripts it.
struct FakeBackendScript
{
    QList<LiveChannel> channels;
    std::optional<QString> channelsFailure;
    QHash<qint64, QString> liveUrls;          // by channel id; missing: a BackendException
    QHash<qint64, QList<EpgEntry>> shortEpg;  // by channel id
    QList<EpgEntry> archive;
    std::optional<QString> archiveFailure;
    std::optional<QString> catchupUrl;        // none: a BackendException
    QHash<QString, QString> nextParts;        // a recording's link -> its next part's
    QStringList nextPartAsked;
    QMap<QString, QString> headers;
    bool freshLinks = false;                  // each liveUrl answer is a new link ("?link=N")
    bool holdLiveUrl = false;                 // liveUrl waits for gate.opened()
    bool holdArchive = false;                 // archiveEpg waits for gate.opened()
    std::optional<qint64> holdShortEpgFor;    // shortEpg of this channel waits for gate.opened()
    int liveUrlCalls = 0;
    int liveChannelsCalls = 0;
    QList<qint64> shortEpgCalls;
    int archiveCalls = 0;
    FakeBackendGate gate;
};

// A service client answering from a script, for screen tests.
class FakeBackend : public EmptyBackend
{
public:
    explicit FakeBackend(std::shared_ptr<FakeBackendScript> script) : m_script(std::move(script)) {}

    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &) override
    {
        auto s = m_script;
        ++s->liveChannelsCalls;
        if (s->channelsFailure)
            throw BackendException(*s->channelsFailure);
        QList<LiveChannel> copy = s->channels; // co_return of a member would move it away
        co_return copy;
    }
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int) override
    {
        auto s = m_script;
        s->shortEpgCalls.append(channelId);
        if (s->holdShortEpgFor == channelId)
            co_await qCoro(&s->gate, &FakeBackendGate::opened);
        co_return s->shortEpg.value(channelId);
    }
    QCoro::Task<QList<EpgEntry>> archiveEpg(qint64) override
    {
        auto s = m_script;
        ++s->archiveCalls;
        if (s->holdArchive)
            co_await qCoro(&s->gate, &FakeBackendGate::opened);
        if (s->archiveFailure)
            throw BackendException(*s->archiveFailure);
        QList<EpgEntry> copy = s->archive;
        co_return copy;
    }
    QCoro::Task<StreamSource> liveUrl(const LiveChannel &channel) override
    {
        auto s = m_script;
        ++s->liveUrlCalls;
        if (s->holdLiveUrl)
            co_await qCoro(&s->gate, &FakeBackendGate::opened);
        if (!s->liveUrls.contains(channel.id))
            throw BackendException(QStringLiteral("The channel link could not be loaded."));
        if (s->freshLinks)
            co_return StreamSource{s->liveUrls.value(channel.id) + QStringLiteral("?link=%1").arg(s->liveUrlCalls), s->headers};
        co_return StreamSource{s->liveUrls.value(channel.id), s->headers};
    }
    QCoro::Task<StreamSource> catchupUrl(const LiveChannel &, const EpgEntry &) override
    {
        auto s = m_script;
        if (!s->catchupUrl)
            throw BackendException(QStringLiteral("The recording could not be loaded."));
        co_return StreamSource{*s->catchupUrl, s->headers};
    }
    QCoro::Task<std::optional<StreamSource>> nextPart(StreamSource part) override
    {
        auto s = m_script;
        s->nextPartAsked.append(part.url);
        if (!s->nextParts.contains(part.url))
            co_return std::nullopt;
        co_return StreamSource{s->nextParts.value(part.url), s->headers};
    }

private:
    std::shared_ptr<FakeBackendScript> m_script;
};

// An application state connected to a FakeBackend answering from `script`
// (an Xtream profile unless another is given); null when the login failed.
inline std::unique_ptr<AppState> connectedState(const QString &dataDir, std::shared_ptr<FakeBackendScript> script,
                                                ServiceProfilePtr profile = nullptr)
{
    auto state = std::make_unique<AppState>(dataDir, [script](const ServiceProfile &) {
        return std::unique_ptr<IptvBackend>(new FakeBackend(script));
    });
    if (!profile) {
        auto xtream = std::make_shared<XtreamProfile>();
        xtream->host = QStringLiteral("tv.example.com");
        xtream->username = QStringLiteral("user");
        xtream->password = QStringLiteral("pw");
        profile = xtream;
    }
    if (!waitFor(state->login(profile), 10'000))
        return nullptr;
    return state;
}
