#include "setting_row_list_model.h"

SettingRowListModel::SettingRowListModel(QObject *parent) : QAbstractListModel(parent)
{
    const auto toggle = [](const char *section, const char *title, const char *description,
                           bool (Settings::*flag)() const, void (Settings::*setFlag)(const bool &)) {
        return Row{QString::fromUtf8(section), QString::fromUtf8(title), QString::fromUtf8(description), Type::Toggle,
                   Target::Setting, flag, setFlag, nullptr, nullptr, QString()};
    };
    const auto player = [](const char *value, const char *title, const char *description) {
        return Row{u"Video player"_qs, QString::fromUtf8(title), QString::fromUtf8(description), Type::Choice,
                   Target::Setting, nullptr, nullptr, &Settings::playerPref, &Settings::setPlayerPref,
                   QString::fromUtf8(value)};
    };
    m_rows = {
        toggle("Layout", "Classic layout",
               "Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, "
               "opened one step at a time.",
               &Settings::classicUi, &Settings::setClassicUi),
        toggle("Preview", "Live preview (Home & Live TV)",
               "A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a "
               "single-connection line.",
               &Settings::homePreview, &Settings::setHomePreview),
        toggle("Live TV", "Channels as a vertical list",
               "Off = a rail of cards along the bottom. On = a list down the side, beside the categories.",
               &Settings::channelsAsList, &Settings::setChannelsAsList),
        toggle("Live TV", "Preview in a window",
               "Off = the channel plays full-screen behind. On = it plays in a framed window.",
               &Settings::previewInWindow, &Settings::setPreviewInWindow),
        Row{u"Parental control"_qs, u"Lock adult categories"_qs,
            u"Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. "
            "Default PIN 8746."_qs,
            Type::Toggle, Target::AdultLock},
        Row{u"Parental control"_qs, u"Change PIN"_qs, u"Enter the current PIN, then the new one twice."_qs,
            Type::Action, Target::ChangePin},
        toggle("Appearance", "High-contrast chips",
               "Flat dark chips, white text, inverted highlight. Off = the original neon look.",
               &Settings::readableChips, &Settings::setReadableChips),
        toggle("Video decoding", "Software video decoding",
               "Decode on the processor instead of the graphics card. Turn ON if video stays black or streams "
               "never start on this PC. Uses more CPU. Applies to the next stream.",
               &Settings::softwareDecode, &Settings::setSoftwareDecode),
        player("auto", "Auto  (recommended)", "Movies use the all-format player; live TV the smooth native player."),
        player("native", "Native player", "Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play."),
        player("libmpv", "All-format player", "Plays virtually any movie. May flicker on low-end boxes."),
    };
}

void SettingRowListModel::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &SettingRowListModel::refresh);
    refresh();
}

void SettingRowListModel::refresh()
{
    emit dataChanged(index(0), index(int(m_rows.size()) - 1), {OnRole});
}

const SettingRowListModel::Row *SettingRowListModel::rowAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int SettingRowListModel::currentChoiceRow() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).type == Type::Choice && isOn(m_rows.at(i)))
            return i;
    }
    return -1;
}

bool SettingRowListModel::isOn(const Row &row) const
{
    if (!m_state)
        return false;
    const Settings &settings = m_state->settings();
    switch (row.target) {
    case Target::Setting:
        if (row.flag)
            return (settings.*row.flag)();
        return row.text && (settings.*row.text)() == row.choice;
    case Target::AdultLock: return m_state->parental().adultLock();
    case Target::ChangePin: return false;
    }
    return false;
}

void SettingRowListModel::change(const Row &row) const
{
    if (!m_state || row.target != Target::Setting)
        return;
    Settings &settings = m_state->settings();
    if (row.setFlag)
        (settings.*row.setFlag)(!isOn(row));
    else if (row.setText)
        (settings.*row.setText)(row.choice);
}

int SettingRowListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SettingRowListModel::data(const QModelIndex &index, int role) const
{
    const Row *row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    switch (role) {
    case SectionRole: return row->section;
    case FirstInSectionRole: return index.row() == 0 || m_rows.at(index.row() - 1).section != row->section;
    case Qt::DisplayRole:
    case TitleRole: return row->title;
    case DescriptionRole: return row->description;
    case TypeRole: return QVariant::fromValue(row->type);
    case OnRole: return isOn(*row);
    default: return {};
    }
}

QHash<int, QByteArray> SettingRowListModel::roleNames() const
{
    return {{SectionRole, "section"}, {FirstInSectionRole, "firstInSection"}, {TitleRole, "title"}, {DescriptionRole, "description"},
            {TypeRole, "rowType"}, {OnRole, "on"}};
}
