/*
 * Forwards the catalogue screens' requests to the service held by the application state. The state
 * is looked up when a call starts.
 */
#include "catalog_loaders.h"

#include "providers/backend_exception.h"

namespace catalog {

namespace {
IptvBackend &api(const QPointer<AppState> &state)
{
    // The pointer turns null once the state is destroyed. Thrown inside a coroutine, the exception
    // reaches whoever awaits the task.
    if (!state)
        throw ApiNotReady();
    return state->api();
}
} // namespace

QCoro::Task<QList<Category>> vodCategories(QPointer<AppState> state)
{
    co_return co_await api(state).vodCategories();
}

QCoro::Task<QList<Category>> seriesCategories(QPointer<AppState> state)
{
    co_return co_await api(state).seriesCategories();
}

QCoro::Task<QList<Category>> liveCategories(QPointer<AppState> state)
{
    co_return co_await api(state).liveCategories();
}

QCoro::Task<bool> movieIsSeries(QPointer<AppState> state, Movie movie)
{
    // The record's own flag spares a request.
    if (movie.isSeries)
        co_return true;
    try {
        co_return co_await api(state).movieHasSeasons(movie);
    } catch (...) {
        // This also catches the error for a state that is gone.
        co_return false;
    }
}

QCoro::Task<StreamSource> movieUrl(QPointer<AppState> state, Movie movie)
{
    co_return co_await api(state).movieUrl(movie);
}

} // namespace catalog
