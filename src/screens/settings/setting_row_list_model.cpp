#include "setting_row_list_model.h"

SettingRowListModel::SettingRowListModel(QObject *parent) : QAbstractListModel(parent)
{
    using S = Setting;
    const auto toggle = [](const char *section, const char *title, const char *description, Setting setting) {
        return Row{QString::fromUtf8(section), QString::fromUtf8(title), QString::fromUtf8(description),
                   Type::Toggle, setting, QString()};
    };
    const auto choice = [](const char *value, const char *title, const char *description) {
        return Row{u"Video player"_qs, QString::fromUtf8(title), QString::fromUtf8(description), Type::Choice,
                   Setting::PlayerPref, QString::fromUtf8(value)};
    };
    m_rows = {
        toggle("Layout", "Classic layout",
               "Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, "
               "opened one step at a time.",
               S::ClassicUi),
        toggle("Preview", "Live preview (Home & Live TV)",
               "A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a "
               "single-connection line.",
               S::HomePreview),
        toggle("Live TV", "Channels as a vertical list",
               "Off = a rail of cards along the bottom. On = a list down the side, beside the categories.",
               S::ChannelsAsList),
        toggle("Live TV", "Preview in a window",
               "Off = the channel plays full-screen behind. On = it plays in a framed window.", S::PreviewInWindow),
        toggle("Parental control", "Lock adult categories",
               "Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. "
               "Default PIN 8746.",
               S::AdultLock),
        Row{u"Parental control"_qs, u"Change PIN"_qs, u"Enter the current PIN, then the new one twice."_qs,
            Type::Action, S::ChangePin, QString()},
        toggle("Appearance", "High-contrast chips",
               "Flat dark chips, white text, inverted highlight. Off = the original neon look.", S::ReadableChips),
        toggle("Video decoding", "Software video decoding",
               "Decode on the processor instead of the graphics card. Turn ON if video stays black or streams "
               "never start on this PC. Uses more CPU. Applies to the next stream.",
               S::SoftwareDecode),
        choice("auto", "Auto  (recommended)", "Movies use the all-format player; live TV the smooth native player."),
        choice("native", "Native player", "Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play."),
        choice("libmpv", "All-format player", "Plays virtually any movie. May flicker on low-end boxes."),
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
    switch (row.setting) {
    case Setting::ClassicUi: return m_state->settings().classicUi();
    case Setting::HomePreview: return m_state->settings().homePreview();
    case Setting::ChannelsAsList: return m_state->settings().channelsAsList();
    case Setting::PreviewInWindow: return m_state->settings().previewInWindow();
    case Setting::AdultLock: return m_state->parental().adultLock();
    case Setting::ReadableChips: return m_state->settings().readableChips();
    case Setting::SoftwareDecode: return m_state->settings().softwareDecode();
    case Setting::PlayerPref: return m_state->settings().playerPref() == row.choice;
    case Setting::ChangePin: return false;
    }
    return false;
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
