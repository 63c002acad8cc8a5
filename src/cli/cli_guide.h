#pragma once

#include "providers/iptv_backend.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// The guide and search commands of pelicore-cli.
namespace cliguide {

constexpr qint64 kMaxSpan = 9 * 86400;
constexpr qsizetype kMaxResults = 200;

// Unix seconds, or an ISO-8601 date and time (local when it names no zone).
qint64 parseTime(const QString &text, const QString &what);
// [{"channel": LiveChannel, "programmes": [EpgEntry]}] for [from, to).
QCoro::Task<QByteArray> guide(IptvBackend &api, qint64 from, qint64 to, QString categoryId);
// {"channels": [LiveChannel], "movies": [Movie], "series": [Series]} whose names hold `words`.
QCoro::Task<QByteArray> search(IptvBackend &api, QString words, bool hasSeries);

} // namespace cliguide
