#pragma once

#include "domain/records.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The episodes of the selected season, in the service's order, with the
// saved mark and the mark of the episode being opened.
class EpisodeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the series detail screen.")
public:
    enum Role { NumberLabelRole = Qt::UserRole + 1, TitleRole, SavedRole, OpeningRole, ProgressRole, WatchedRole };
    Q_ENUM(Role)

    // Whether an episode is saved in the download library.
    using SavedTest = std::function<bool(const Episode &)>;

    // How far an episode was watched (0..1) and whether to the end.
    using WatchTest = std::function<std::pair<double, bool>(const Episode &)>;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSavedTest(SavedTest test) { m_savedTest = std::move(test); }
    void setWatchTest(WatchTest test) { m_watchTest = std::move(test); }
    // Redraws every row's progress and watched mark.
    void refreshWatch();
    void setEpisodes(const QList<Episode> &episodes);
    std::optional<Episode> episodeAt(int row) const;
    // Asks the library again and redraws the marks that changed.
    void refreshSaved();
    // The episode whose row shows the spinner (none: no row).
    void setOpening(const std::optional<Episode> &episode);

private:
    static bool same(const Episode &a, const Episode &b) { return a.id == b.id && a.season == b.season; }

    QList<Episode> m_episodes;
    QList<bool> m_saved;
    std::optional<Episode> m_opening;
    SavedTest m_savedTest;
    WatchTest m_watchTest;
};
