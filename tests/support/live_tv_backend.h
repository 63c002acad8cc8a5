#pragma once

#include "providers/xtream/xtream_profile.h"
#include "support/fake_backend.h"

#include <QSet>

// What a LiveTvBackend adds to a FakeBackend's script: live categories and
// guides that fail.
struct LiveTvScript
{
    QList<Category> categories;
    std::optional<QString> categoriesFailure;
    QSet<qint64> epgFailsFor;
};

// A FakeBackend with live categories, for the Live TV screen's tests.
class LiveTvBackend : public FakeBackend
{
public:
    LiveTvBackend(std::shared_ptr<FakeBackendScript> script, std::shared_ptr<LiveTvScript> live)
        : FakeBackend(std::move(script)), m_live(std::move(live))
    {
    }
    QCoro::Task<QList<Category>> liveCategories() override
    {
        auto live = m_live;
        if (live->categoriesFailure)
            throw BackendException(*live->categoriesFailure);
        QList<Category> copy = live->categories;
        co_return copy;
    }
    QCoro::Task<QList<EpgEntry>> shortEpg(qint64 channelId, int limit) override
    {
        auto live = m_live;
        QList<EpgEntry> answer = co_await FakeBackend::shortEpg(channelId, limit);
        if (live->epgFailsFor.contains(channelId))
            throw BackendException(QStringLiteral("The guide could not be loaded."));
        co_return answer;
    }

private:
    std::shared_ptr<LiveTvScript> m_live;
};

// An application state connected to a LiveTvBackend; null when the login failed.
inline std::unique_ptr<AppState> connectedLiveTvState(const QString &dataDir, std::shared_ptr<FakeBackendScript> script,
                                                      std::shared_ptr<LiveTvScript> live)
{
    auto state = std::make_unique<AppState>(dataDir, [script, live](const ServiceProfile &) {
        return std::unique_ptr<IptvBackend>(new LiveTvBackend(script, live));
    });
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = QStringLiteral("tv.example.com");
    xtream->username = QStringLiteral("user");
    xtream->password = QStringLiteral("pw");
    if (!waitFor(state->login(xtream), 10'000))
        return nullptr;
    return state;
}
