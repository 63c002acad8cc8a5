/*
 * Serves one list of episodes to a view, with marks drawn from outside. The saved marks are
 * cached, filled by setEpisodes() and compared anew by refreshSaved(), while watch progress is
 * asked of its callback on each read, so refreshWatch() only has to announce a change.
 */
#include "screens/series/episode_list_model.h"

int EpisodeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_episodes.size());
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Episode &e = m_episodes.at(index.row());
    switch (role) {
    case NumberLabelRole:
        return QStringLiteral("E") + QString::number(e.episodeNumber);
    case Qt::DisplayRole:
    case TitleRole:
        return e.title;
    case SavedRole:
        return m_saved.value(index.row());
    case OpeningRole:
        return m_opening && same(*m_opening, e);
    case ProgressRole:
        return m_watchTest ? m_watchTest(e).first : 0.0;
    case WatchedRole:
        return m_watchTest && m_watchTest(e).second;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    return {{NumberLabelRole, "numberLabel"}, {TitleRole, "title"}, {SavedRole, "saved"}, {OpeningRole, "opening"},
            {ProgressRole, "progress"},     {WatchedRole, "watched"}};
}

void EpisodeListModel::setEpisodes(const QList<Episode> &episodes)
{
    beginResetModel();
    m_episodes = episodes;
    // m_saved runs parallel to m_episodes, so it is rebuilt inside the same reset. With no saved
    // test set, each mark is false until refreshSaved() runs with one.
    m_saved.clear();
    for (const Episode &e : episodes)
        m_saved.append(m_savedTest && m_savedTest(e));
    endResetModel();
}

std::optional<Episode> EpisodeListModel::episodeAt(int row) const
{
    if (row < 0 || row >= m_episodes.size())
        return std::nullopt;
    return m_episodes.at(row);
}

void EpisodeListModel::refreshSaved()
{
    for (int row = 0; row < m_episodes.size(); ++row) {
        const bool saved = m_savedTest && m_savedTest(m_episodes.at(row));
        if (saved != m_saved.at(row)) {
            m_saved[row] = saved;
            emit dataChanged(index(row), index(row), {SavedRole});
        }
    }
}

void EpisodeListModel::setOpening(const std::optional<Episode> &episode)
{
    // The old episode is kept until the loop ends, because both its row and the new one's need a
    // redraw; passing an empty value just clears the old mark.
    const std::optional<Episode> old = m_opening;
    m_opening = episode;
    for (int row = 0; row < m_episodes.size(); ++row) {
        const Episode &e = m_episodes.at(row);
        if ((old && same(*old, e)) || (episode && same(*episode, e)))
            emit dataChanged(index(row), index(row), {OpeningRole});
    }
}

void EpisodeListModel::refreshWatch()
{
    // An empty list has no last row: the range would end at index(-1), which is invalid.
    if (!m_episodes.isEmpty())
        emit dataChanged(index(0), index(int(m_episodes.size()) - 1), {ProgressRole, WatchedRole});
}
