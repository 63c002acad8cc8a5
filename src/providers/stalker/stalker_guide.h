#pragma once

#include "domain/records.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

namespace stalker {

// The portal's guide of every channel for the next hours (`itv
// get_epg_info`): programmes by channel id, each list oldest first.
QHash<QString, QList<EpgEntry>> guideAheadOf(const QJsonValue &answer);

} // namespace stalker

// The last guide-ahead answer, kept a few minutes and shared by every row
// that asks meanwhile: one portal call serves the whole grid.
class StalkerGuideCache : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kKeepSeconds = 10 * 60;
    // Hours asked for: what the grid shows ahead.
    static constexpr int kHours = 48;
    // Channels and programmes kept from one answer.
    static constexpr qsizetype kMaxChannels = 50'000;
    static constexpr qsizetype kMaxPerChannel = 500;

    QHash<QString, QList<EpgEntry>> byChannel;
    qint64 fetchedAt = 0;
    bool fetching = false;
    bool valid = false;

signals:
    void ready();
};
