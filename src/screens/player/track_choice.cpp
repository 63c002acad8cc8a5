/*
 * Turns the engine's track list into what the picker shows and decides which track a language
 * preference selects. Language tags from streams and from the settings go through the same
 * normalisation, so both sides compare in one form, and labels start from that form too. The model
 * builds its rows from these labels, audio first, and compares them with the rows it holds: a mere
 * change of selection updates them in place, anything else resets the model.
 */
#include "screens/player/track_choice.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

namespace track_choice {

QString languageCode(const QString &streamLanguage)
{
    QString code = streamLanguage.trimmed().toLower();
    // Drops the region, so "en-US" becomes "en". A separator at the very start is not cut and
    // fails the letter check below, which makes the language unknown.
    const qsizetype cut = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (cut > 0)
        code = code.left(cut);
    // "und" and "mis" are the ISO 639 codes for an undetermined and an uncoded language, so they
    // count as no language.
    if (code.isEmpty() || code.size() > 3 || code == QLatin1String("und") || code == QLatin1String("mis"))
        return QString();
    for (const QChar c : code)
        if (c < QLatin1Char('a') || c > QLatin1Char('z'))
            return QString();
    // The bibliographic codes QLocale does not know.
    static const QHash<QString, QString> bibliographic{
        {QStringLiteral("ger"), QStringLiteral("de")}, {QStringLiteral("fre"), QStringLiteral("fr")},
        {QStringLiteral("dut"), QStringLiteral("nl")}, {QStringLiteral("gre"), QStringLiteral("el")},
        {QStringLiteral("chi"), QStringLiteral("zh")}, {QStringLiteral("cze"), QStringLiteral("cs")},
        {QStringLiteral("per"), QStringLiteral("fa")}, {QStringLiteral("rum"), QStringLiteral("ro")},
        {QStringLiteral("slo"), QStringLiteral("sk")}, {QStringLiteral("alb"), QStringLiteral("sq")},
        {QStringLiteral("arm"), QStringLiteral("hy")}, {QStringLiteral("geo"), QStringLiteral("ka")},
        {QStringLiteral("ice"), QStringLiteral("is")}, {QStringLiteral("mac"), QStringLiteral("mk")}};
    // Looked up before QLocale is asked: "ger" becomes "de" here, while "deu" reaches the same
    // "de" through QLocale below.
    if (const auto it = bibliographic.constFind(code); it != bibliographic.cend())
        return *it;
    // Two letters are returned without asking whether such a language exists; trackLabel copes
    // with a code QLocale has no name for.
    if (code.size() == 2)
        return code;
    const QLocale::Language language = QLocale::codeToLanguage(code);
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return QString();
    const QString two = QLocale::languageToCode(language, QLocale::ISO639Part1);
    // A language without a two-letter code keeps its three letters, so it can still match a
    // preference given the same way.
    return two.isEmpty() ? code : two;
}

std::optional<int> preferredTrack(const QList<MediaTrack> &tracks, TrackKind kind, const QString &preference)
{
    const QString wanted = languageCode(preference);
    // List order decides between several tracks of one language. A preference of "de" takes the
    // first track marked "de", "ger" or "deu".
    for (const MediaTrack &track : tracks) {
        if (track.kind == kind && !wanted.isEmpty() && languageCode(track.language) == wanted)
            return track.id;
    }
    if (kind == TrackKind::Subtitle)
        return 0;
    return std::nullopt;
}

QString trackLabel(const MediaTrack &track)
{
    const QString code = languageCode(track.language);
    QString name;
    if (!code.isEmpty()) {
        const QLocale::Language language = QLocale::codeToLanguage(code);
        // Each language in its own words; English without a country's.
        if (language == QLocale::English)
            name = QStringLiteral("English");
        else if (language != QLocale::AnyLanguage)
            name = QLocale(language).nativeLanguageName();
        // A code without a known name is shown as it is.
        if (name.isEmpty())
            name = code;
        else
            name[0] = name[0].toUpper();
    }
    if (name.isEmpty())
        name = QCoreApplication::translate("Player", "Track %1").arg(track.id);
    // A German track with the title "Commentary" and the codec "ac3" reads "Deutsch — Commentary
    // (ac3)". A title that only repeats the name is left out.
    QString label = name;
    if (!track.title.isEmpty() && track.title.compare(name, Qt::CaseInsensitive) != 0)
        label += QStringLiteral(" — ") + track.title;
    if (!track.codec.isEmpty())
        label += QStringLiteral(" (%1)").arg(track.codec);
    return label;
}

} // namespace track_choice

TrackListModel::TrackListModel(QObject *parent) : QAbstractListModel(parent) {}

void TrackListModel::setTracks(const QList<MediaTrack> &tracks)
{
    QList<Row> rows;
    bool anySubtitle = false;
    bool subtitleSelected = false;
    for (const MediaTrack &t : tracks) {
        if (t.kind == TrackKind::Audio)
            rows.append({TrackKind::Audio, t.id, track_choice::trackLabel(t), t.selected});
        anySubtitle = anySubtitle || t.kind == TrackKind::Subtitle;
        subtitleSelected = subtitleSelected || (t.kind == TrackKind::Subtitle && t.selected);
    }
    if (anySubtitle) {
        // The off row exists only when there is a subtitle track, and it is the selected one when
        // none of those tracks is.
        rows.append({TrackKind::Subtitle, 0, QCoreApplication::translate("Player", "Subtitles off"), !subtitleSelected});
        for (const MediaTrack &t : tracks)
            if (t.kind == TrackKind::Subtitle)
                rows.append({TrackKind::Subtitle, t.id, track_choice::trackLabel(t), t.selected});
    }
    const bool sameShape = rows.size() == m_rows.size();
    if (sameShape) {
        bool sameText = true;
        // Compares everything but the selection, since that alone can change without a reset.
        for (qsizetype i = 0; i < rows.size() && sameText; ++i)
            sameText = rows[i].kind == m_rows[i].kind && rows[i].trackId == m_rows[i].trackId
                && rows[i].label == m_rows[i].label;
        if (sameText) {
            // Only the selection moved: the picker keeps its focus.
            m_rows = rows;
            if (!m_rows.isEmpty())
                emit dataChanged(index(0), index(int(m_rows.size()) - 1), {SelectedRole});
            // The count is the same here, but currentAudioRow shares this signal and may have
            // changed.
            emit countChanged();
            return;
        }
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
    emit countChanged();
}

int TrackListModel::currentAudioRow() const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).kind == TrackKind::Audio && m_rows.at(i).selected)
            return i;
    // Without a selected audio track the first row stands in; -1 means there are no rows.
    return m_rows.isEmpty() ? -1 : 0;
}

int TrackListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TrackListModel::data(const QModelIndex &index, int role) const
{
    const Row *row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    switch (role) {
    case KindRole: return row->kind == TrackKind::Audio ? QStringLiteral("audio") : QStringLiteral("subtitle");
    case TrackIdRole: return row->trackId;
    case LabelRole: return row->label;
    case SelectedRole: return row->selected;
    // True where the kind differs from the row above: on the first audio row and on "Subtitles
    // off", so a view can start a section there.
    case FirstOfKindRole: return index.row() == 0 || m_rows.at(index.row() - 1).kind != row->kind;
    default: return {};
    }
}

QHash<int, QByteArray> TrackListModel::roleNames() const
{
    return {{KindRole, "kind"}, {TrackIdRole, "trackId"}, {LabelRole, "label"}, {SelectedRole, "selected"},
            {FirstOfKindRole, "firstOfKind"}};
}
