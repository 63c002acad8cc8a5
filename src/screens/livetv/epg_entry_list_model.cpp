#include "epg_entry_list_model.h"

#include <QLocale>
#include <QRegularExpression>

EpgEntryListModel::EpgEntryListModel(QObject *parent) : QAbstractListModel(parent) {}

void EpgEntryListModel::setEntries(const QList<EpgEntry> &entries)
{
    // Empty over empty changes nothing, so views are spared a reset; clear() gains from this too.
    if (entries.isEmpty() && m_entries.isEmpty())
        return;
    beginResetModel();
    m_entries = entries.mid(0, kMaxEntries);
    endResetModel();
}

QString EpgEntryListModel::startText(const EpgEntry &entry)
{
    if (!entry.start || !entry.start->isValid())
        return {};
    // The user's short time format, without seconds where it has them: the
    // system's, as the top bar's clock shows it (the program's own default
    // locale is English for its texts, not the user's clock).
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return QLocale::system().toString(entry.start->toLocalTime().time(), format.trimmed());
}

int EpgEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant EpgEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EpgEntry &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return e.title;
    case StartRole:
        return startText(e);
    case OnAirRole:
        return index.row() == 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpgEntryListModel::roleNames() const
{
    return {{TitleRole, "title"}, {StartRole, "start"}, {OnAirRole, "onAir"}};
}
