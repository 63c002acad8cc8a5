#pragma once

#include "catalog_item.h"
#include "state/app_state.h"

#include <QPointer>
#include <QCoro/QCoroTask>

// Service calls shared by the catalogue screens. Each takes its arguments by
// value and fails with a sentence when the state is gone.
namespace catalog {

QCoro::Task<QList<Category>> vodCategories(QPointer<AppState> state);
QCoro::Task<QList<Category>> seriesCategories(QPointer<AppState> state);
QCoro::Task<QList<Category>> liveCategories(QPointer<AppState> state);
// Whether a movie is really a series: its own flag, else the service's
// answer; a failing answer counts as no.
QCoro::Task<bool> movieIsSeries(QPointer<AppState> state, Movie movie);
QCoro::Task<StreamSource> movieUrl(QPointer<AppState> state, Movie movie);

// Messages shown by the catalogue screens.
inline constexpr auto kSeriesDownloadText = "This is a series — pick the episode to download.";

} // namespace catalog
