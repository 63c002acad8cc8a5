#pragma once

#include "downloads/download_records.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QtQml/qqmlregistration.h>

// The saved titles as cards, newest first, with the texts each card shows.
class DownloadEntryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a controller.")
public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        SubtitleRole,
        PosterRole,   // image URL, "" when none
        DetailRole,   // "MP4 · 700 MB · 1280x720 · 1h 05m"
        SavedRole,    // "Saved today · My service"
        FilePathRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    // Replaces the list; the saved texts are counted from `now`.
    void setEntries(const QList<DownloadEntry> &entries, const QDateTime &now);
    const QList<DownloadEntry> &entries() const { return m_entries; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString detailText(const DownloadEntry &entry);
    // "Saved today", "Saved yesterday", "Saved 3 days ago", "Saved 3/7/2025".
    static QString savedText(const QDateTime &savedAt, const QDateTime &now);

private:
    QList<DownloadEntry> m_entries;
    QDateTime m_now;
};
