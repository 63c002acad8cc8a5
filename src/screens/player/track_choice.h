#pragma once

#include "player/media_tracks.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace track_choice {

// A language as the settings store it ("en", "de", …): the two-letter code
// of a stream's "eng", "ger", "deu", "en-US" …; empty when unknown.
QString languageCode(const QString &streamLanguage);

// Which track of `kind` a preference picks on open: the first of the
// preferred language. For audio, nothing (the engine's choice stays) when
// none matches or no language is preferred. For subtitles an empty
// preference means off (0), and so does a language no track has.
std::optional<int> preferredTrack(const QList<MediaTrack> &tracks, TrackKind kind, const QString &preference);

// The picker's words for a track: its language, else "Track N"; then its
// title and codec where the stream gives them.
QString trackLabel(const MediaTrack &track);

} // namespace track_choice

// The rows of the track picker: the audio tracks, then "Subtitles off" and
// the subtitle tracks. Rebuilt from the engine's track list.
class TrackListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by PlayerExtras.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentAudioRow READ currentAudioRow NOTIFY countChanged)
public:
    enum Role { KindRole = Qt::UserRole + 1, TrackIdRole, LabelRole, SelectedRole, FirstOfKindRole };
    Q_ENUM(Role)

    struct Row
    {
        TrackKind kind = TrackKind::Audio;
        int trackId = 0; // 0: subtitles off
        QString label;
        bool selected = false;
    };

    explicit TrackListModel(QObject *parent = nullptr);

    void setTracks(const QList<MediaTrack> &tracks);
    const QList<Row> &rows() const { return m_rows; }
    const Row *rowAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }
    int count() const { return int(m_rows.size()); }
    // The row of the selected audio track (where the picker's focus starts).
    int currentAudioRow() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
