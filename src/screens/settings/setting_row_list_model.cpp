/*
 * Builds a fixed list of settings rows once, in the constructor, and serves it to the dialog. A
 * row for a declared setting carries member pointers to its getter and setter, and display, the on
 * test and changes all go through these against the settings of the current AppState. Changing a
 * row writes the setting without telling the views; they update when AppState::changed arrives and
 * refresh() announces the roles that depend on state. Without a state, rows stay listed but read
 * as off, and changes are ignored.
 */
#include "setting_row_list_model.h"

namespace {

// Off, then the languages a stream's track may be preferred in, each named
// in its own language.
struct Language
{
    const char *code;
    const char *name;
};
constexpr Language kLanguages[] = {{"", nullptr},           {"en", "English"},  {"de", "Deutsch"},
                                   {"ru", "Русский"},       {"fr", "Français"}, {"es", "Español"},
                                   {"it", "Italiano"},      {"tr", "Türkçe"}};

} // namespace

// Looks the stored code up in kLanguages and shows the language's own name. The Off entry has a
// null name and is skipped, so Off, a code outside the table and a missing state all reach the
// last line. Names go through fromUtf8 because several hold non-ASCII letters; the codes are plain
// ASCII.
QString SettingRowListModel::cycleText(const Row &row) const
{
    const QString now = m_state && row.text ? (m_state->settings().*row.text)() : QString();
    for (const Language &language : kLanguages)
        if (now == QLatin1String(language.code) && language.name)
            return tr("%1 — OK changes it").arg(QString::fromUtf8(language.name));
    return tr("Off — OK changes it");
}

SettingRowListModel::SettingRowListModel(QObject *parent) : QAbstractListModel(parent)
{
    // The texts are marked where they stand and translated here.
    const auto toggle = [this](const char *section, const char *title, const char *description,
                               bool (Settings::*flag)() const, void (Settings::*setFlag)(const bool &)) {
        // QT_TR_NOOP at the call marks the literal for the translation tools, and tr() here looks
        // it up at run time. A literal passed without the mark would not be collected. The lookup
        // happens during construction, so the row keeps the language in force then.
        return Row{tr(section), tr(title), tr(description), Type::Toggle,
                   Target::Setting, flag, setFlag, nullptr, nullptr, QString()};
    };
    // The player rows share one getter and setter and differ in the value they store, so picking
    // one of them deselects the others with no further bookkeeping.
    const auto player = [this](const char *value, const char *title, const char *description) {
        return Row{tr("Video player"), tr(title), tr(description), Type::Choice,
                   Target::Setting, nullptr, nullptr, &Settings::playerPref, &Settings::setPlayerPref,
                   QString::fromUtf8(value)};
    };
    // The order here is the order on screen. Rows of one section must stand together, since a
    // heading is shown wherever the section differs from the row before.
    m_rows = {
        toggle(QT_TR_NOOP("Layout"), QT_TR_NOOP("Classic layout"),
               QT_TR_NOOP("Off = Gold: top menu with Live TV / Movies side by side. On = Classic: a home screen of cards, "
               "opened one step at a time."),
               &Settings::classicUi, &Settings::setClassicUi),
        toggle(QT_TR_NOOP("Preview"), QT_TR_NOOP("Live preview (Home & Live TV)"),
               QT_TR_NOOP("A channel plays behind Home and beside the Live TV list. Turn OFF if movies won't start on a "
               "single-connection line."),
               &Settings::homePreview, &Settings::setHomePreview),
        toggle(QT_TR_NOOP("Live TV"), QT_TR_NOOP("Channels as a vertical list"),
               QT_TR_NOOP("Off = a rail of cards along the bottom. On = a list down the side, beside the categories."),
               &Settings::channelsAsList, &Settings::setChannelsAsList),
        toggle(QT_TR_NOOP("Live TV"), QT_TR_NOOP("Preview in a window"),
               QT_TR_NOOP("Off = the channel plays full-screen behind. On = it plays in a framed window."),
               &Settings::previewInWindow, &Settings::setPreviewInWindow),
        Row{tr("Parental control"), tr("Lock adult categories"),
            tr("Adult categories ask for a PIN, and their titles stay out of All, Favorites and search. "
               "Default PIN 8746."),
            Type::Toggle, Target::AdultLock},
        Row{tr("Parental control"), tr("Change PIN"), tr("Enter the current PIN, then the new one twice."),
            Type::Action, Target::ChangePin},
        toggle(QT_TR_NOOP("Appearance"), QT_TR_NOOP("High-contrast chips"),
               QT_TR_NOOP("Flat dark chips, white text, inverted highlight. Off = the original neon look."),
               &Settings::readableChips, &Settings::setReadableChips),
        toggle(QT_TR_NOOP("Video decoding"), QT_TR_NOOP("Software video decoding"),
               QT_TR_NOOP("Decode on the processor instead of the graphics card. Turn ON if video stays black or streams "
               "never start on this PC. Uses more CPU. Applies to the next stream."),
               &Settings::softwareDecode, &Settings::setSoftwareDecode),
        player("auto", QT_TR_NOOP("Auto  (recommended)"), QT_TR_NOOP("Movies use the all-format player; live TV the smooth native player.")),
        player("native", QT_TR_NOOP("Native player"), QT_TR_NOOP("Smoothest, no flicker. Some movies (AC3/DTS/MKV) may not play.")),
        player("libmpv", QT_TR_NOOP("All-format player"), QT_TR_NOOP("Plays virtually any movie. May flicker on low-end boxes.")),
    };
    // A preferred language: OK steps through Off and the offered languages.
    const auto language = [this](const char *title, QString (Settings::*get)() const,
                                 void (Settings::*set)(const QString &)) {
        return Row{tr("Languages"), tr(title), QString(), Type::Cycle, Target::Setting, nullptr, nullptr, get, set,
                   QString()};
    };
    m_rows += language(QT_TR_NOOP("Preferred audio language"), &Settings::audioLanguage, &Settings::setAudioLanguage);
    m_rows += language(QT_TR_NOOP("Preferred subtitle language"), &Settings::subtitleLanguage,
                       &Settings::setSubtitleLanguage);
}

void SettingRowListModel::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    // Drops every connection from the old state to this model; otherwise a state that is still
    // alive would go on triggering refreshes here.
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &SettingRowListModel::refresh);
    refresh();
}

void SettingRowListModel::refresh()
{
    // Covers the whole list, because one change can affect several rows: picking a player turns
    // another choice off. The constructor has filled the list, so both indexes are valid.
    // Sections, titles and types are fixed and need no announcement.
    emit dataChanged(index(0), index(int(m_rows.size()) - 1), {OnRole, DescriptionRole});
}

const SettingRowListModel::Row *SettingRowListModel::rowAt(int row) const
{
    // The pointer leads into m_rows and holds while that list is unchanged; after construction no
    // method here alters it. An index out of range gives null.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int SettingRowListModel::currentChoiceRow() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).type == Type::Choice && isOn(m_rows.at(i)))
            return i;
    }
    // No choice matches when there is no state or the stored player value is none of those
    // offered.
    return -1;
}

bool SettingRowListModel::isOn(const Row &row) const
{
    if (!m_state)
        return false;
    const Settings &settings = m_state->settings();
    switch (row.target) {
    case Target::Setting:
        // A row with a flag is a toggle and reports the switch itself. Without one, the stored
        // text is compared with the row's own choice.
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
    // The lock and PIN rows are left to the caller, which has to ask for the PIN first.
    if (!m_state || row.target != Target::Setting)
        return;
    Settings &settings = m_state->settings();
    // The order of the branches matters: a cycle row also has setText, so it must be caught before
    // the last branch, which would store its unused choice.
    if (row.setFlag) {
        (settings.*row.setFlag)(!isOn(row));
    } else if (row.type == Type::Cycle && row.text && row.setText) {
        // Finds the stored code and writes the next one, wrapping at the end. With 8 entries, "en"
        // at 1 gives 2, "de"; "tr" at 7 gives 8 % 8 = 0, Off. A code outside the table leaves at =
        // -1, which also leads to entry 0.
        const QString now = (settings.*row.text)();
        qsizetype at = -1;
        for (qsizetype i = 0; i < std::size(kLanguages); ++i)
            if (now == QLatin1String(kLanguages[i].code))
                at = i;
        (settings.*row.setText)(QString::fromLatin1(kLanguages[(at + 1) % qsizetype(std::size(kLanguages))].code));
    } else if (row.setText) {
        (settings.*row.setText)(row.choice);
    }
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
    // The test for row 0 comes first and keeps at() from being called with -1.
    case FirstInSectionRole: return index.row() == 0 || m_rows.at(index.row() - 1).section != row->section;
    case Qt::DisplayRole:
    case TitleRole: return row->title;
    case DescriptionRole: return row->type == Type::Cycle ? cycleText(*row) : row->description;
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
