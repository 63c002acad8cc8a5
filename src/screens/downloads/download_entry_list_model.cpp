/*
 * Presents saved downloads to QML as rows of ready-made texts. The entries and the moment they are
 * compared with are stored together, and the texts are built from both each time a view asks for a
 * role.
 */
#include "screens/downloads/download_entry_list_model.h"
#include <QCoreApplication>
#include "core/count_text.h"

void DownloadEntryListModel::setEntries(const QList<DownloadEntry> &entries, const QDateTime &now)
{
    beginResetModel();
    m_entries = entries;
    // The time is fixed here, so all cards count from the same moment; "Saved today" moves on only
    // when the entries are set again.
    m_now = now;
    endResetModel();
}

int DownloadEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant DownloadEntryListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes, so the at() below stays within the list.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DownloadEntry &e = m_entries.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::DisplayRole:
        return e.title;
    case SubtitleRole:
        return e.subtitle;
    case PosterRole:
        return e.poster.value_or(QString());
    case DetailRole:
        return detailText(e);
    case SavedRole: {
        const QString saved = savedText(e.savedAt, m_now);
        return e.serviceName.isEmpty() ? saved : saved + QStringLiteral(" · ") + e.serviceName;
    }
    case FilePathRole:
        return e.filePath;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadEntryListModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {PosterRole, "poster"},
            {DetailRole, "detail"}, {SavedRole, "saved"}, {FilePathRole, "filePath"}};
}

QString DownloadEntryListModel::detailText(const DownloadEntry &e)
{
    QStringList items;
    // Unknown parts are left out together with their separator: without a resolution and with a
    // duration of 0, only the format and the size remain.
    for (const QString &item : {e.format(), formatBytes(double(e.bytes)), e.resolution,
                                e.duration > 0 ? formatRuntime(e.duration) : QString()}) {
        if (!item.isEmpty())
            items << item;
    }
    return items.join(QStringLiteral(" · "));
}

QString DownloadEntryListModel::savedText(const QDateTime &savedAt, const QDateTime &now)
{
    const QDate saved = savedAt.toLocalTime().date();
    // Counts calendar days, not 24-hour spans: saved at 23:50 and viewed at 00:10 the next day
    // gives 1, "yesterday".
    const qint64 days = saved.daysTo(now.toLocalTime().date());
    if (days == 0)
        return QCoreApplication::translate("Downloads", "Saved today");
    if (days == 1)
        return QCoreApplication::translate("Downloads", "Saved yesterday");
    if (days >= 2 && days <= 6)
        return countText("Downloads", QT_TRANSLATE_N_NOOP("Downloads", "Saved %n day(s) ago"), int(days), "Saved %n day ago",
                         "Saved %n days ago");
    // Reached from 7 days on, and also for a date in the future, where days is negative. The day
    // comes before the month.
    return QCoreApplication::translate("Downloads", "Saved %1/%2/%3").arg(saved.day()).arg(saved.month()).arg(saved.year());
}
