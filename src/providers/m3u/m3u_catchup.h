#pragma once

#include "providers/m3u/m3u_catalog.h"

#include <QString>

namespace m3u {

// Whether Pelicore can build archive addresses for this `catchup` value.
bool knownCatchupMode(const QString &mode);

// Replaces the time placeholders of a catch-up template ({utc}, ${start},
// {Y}…{S}, {utc:YmdHMS}, {duration:60}, ${(b)yyyyMMddHHmmss}, …). Times are
// Unix seconds; the date parts are written in UTC unless a placeholder asks
// for local time.
QString expandTemplate(const QString &text, qint64 start, qint64 end, qint64 now);

// The archive address of one programme of a channel; empty when the rule
// gives none or what it gives is not a network stream address.
QString catchupUrl(const CatchupRule &rule, const QString &liveUrl, qint64 start, qint64 end, qint64 now);

} // namespace m3u
