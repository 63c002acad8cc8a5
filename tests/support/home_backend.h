#pragma once

#include "providers/xtream/xtream_profile.h"
#include "support/fake_backend.h"

// A scripted service for the home screens: the live answers of
// FakeBackendScript, plus live categories and a few films on one page.
class HomeBackend : public FakeBackend
{
public:
    HomeBackend(std::shared_ptr<FakeBackendScript> script, QList<Category> categories, QList<Movie> movies)
        : FakeBackend(std::move(script)), m_categories(std::move(categories)), m_movies(std::move(movies))
    {
    }
    QCoro::Task<QList<Category>> liveCategories() override
    {
        QList<Category> copy = m_categories;
        co_return copy;
    }
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override
    {
        PagedResult<Movie> page;
        if (query.offset == 0)
            page.items = m_movies;
        page.total = m_movies.size();
        co_return page;
    }

private:
    QList<Category> m_categories;
    QList<Movie> m_movies;
};

// An application state connected to a HomeBackend (an Xtream profile unless
// another is given); null when the login failed.
inline std::unique_ptr<AppState> connectedHome(const QString &dir, std::shared_ptr<FakeBackendScript> script,
                                               QList<Category> categories = {}, QList<Movie> movies = {},
                                               ServiceProfilePtr profile = nullptr)
{
    auto state = std::make_unique<AppState>(dir, [script, categories, movies](const ServiceProfile &) {
        return std::unique_ptr<IptvBackend>(new HomeBackend(script, categories, movies));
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
