#pragma once

#include "player/video_engine.h"
#include "screens/player/live_buffer.h"
#include "screens/player/track_choice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// What the player offers beside playing: the audio and subtitle tracks with
// the preferred languages applied on open, the live back-buffer (how far
// behind live, −10 s within it, the way back to the edge), the picture mode
// remembered per channel, the speed of films and episodes, and the stream
// information overlay. The player controller owns it and tells it about each
// open; the screen only shows it.
class PlayerExtras : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by PlayerController.")
    Q_PROPERTY(TrackListModel *tracks READ tracks CONSTANT)
    Q_PROPERTY(bool hasTrackChoice READ hasTrackChoice NOTIFY tracksChanged)
    Q_PROPERTY(bool hasSubtitles READ hasSubtitles NOTIFY tracksChanged)
    Q_PROPERTY(bool subtitlesOn READ subtitlesOn NOTIFY tracksChanged)
    Q_PROPERTY(int audioTrack READ audioTrack NOTIFY tracksChanged)
    Q_PROPERTY(bool live READ live NOTIFY openedChanged)
    Q_PROPERTY(bool bufferKnown READ bufferKnown NOTIFY bufferChanged)
    Q_PROPERTY(bool atLiveEdge READ atLiveEdge NOTIFY bufferChanged)
    Q_PROPERTY(double behindLiveMs READ behindLiveMs NOTIFY bufferChanged)
    Q_PROPERTY(QString behindLiveText READ behindLiveText NOTIFY bufferChanged)
    Q_PROPERTY(double bufferShare READ bufferShare NOTIFY bufferChanged)
    Q_PROPERTY(QString pictureModeText READ pictureModeText NOTIFY pictureModeChanged)
    Q_PROPERTY(bool canChangeSpeed READ canChangeSpeed NOTIFY openedChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY speedChanged)
    Q_PROPERTY(bool infoVisible READ infoVisible NOTIFY infoVisibleChanged)
    Q_PROPERTY(QVariantMap info READ info NOTIFY infoChanged)
public:
    // The speeds the control and the key step through.
    static constexpr double kSpeeds[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

    explicit PlayerExtras(QObject *parent = nullptr);

    void setAppState(AppState *state) { m_appState = state; }
    void setEngine(VideoEngine *engine);
    // A stream was handed to the engine: live (a channel, `channelId`) or a
    // film, episode, recording or saved file. Its preferred tracks are
    // picked once its track list arrives; the channel's picture mode and
    // (for films) the chosen speed are applied.
    void streamOpened(bool live, std::optional<qint64> channelId);

    TrackListModel *tracks() { return &m_tracks; }
    bool hasTrackChoice() const;
    bool hasSubtitles() const;
    bool subtitlesOn() const;
    // The engine's selected audio track; 0 when none.
    int audioTrack() const;
    bool live() const { return m_live; }

    live_buffer::View liveView() const;
    bool bufferKnown() const { return m_live && liveView().known; }
    bool atLiveEdge() const { return !m_live || liveView().atEdge; }
    double behindLiveMs() const { return double(m_live ? liveView().behindMs : 0); }
    QString behindLiveText() const;
    double bufferShare() const { return liveView().share; }
    // Where a skip of a live channel lands.
    qint64 liveSkipTarget(qint64 positionMs, int seconds) const;
    // GO LIVE within the buffer: true when it seeked; false when the stream
    // must be opened again to reach the edge.
    bool seekToLiveEdge();

    PictureMode pictureMode() const { return m_pictureMode; }
    QString pictureModeText() const;
    bool canChangeSpeed() const { return m_opened && !m_live; }
    double speed() const { return m_speed; }
    QString speedText() const;
    bool infoVisible() const { return m_infoVisible; }
    QVariantMap info() const;

    Q_INVOKABLE void selectRow(int row);
    Q_INVOKABLE void toggleSubtitles();
    Q_INVOKABLE void cyclePictureMode();
    Q_INVOKABLE void cycleSpeed();
    Q_INVOKABLE void toggleInfo();
    // The track picker's control or key.
    Q_INVOKABLE void requestTrackPicker();

signals:
    void tracksChanged();
    void openedChanged();
    void bufferChanged();
    void pictureModeChanged();
    void speedChanged();
    void infoVisibleChanged();
    void infoChanged();
    // The view opens the picker.
    void trackPickerRequested();
    // A short note for the player to show ("Fill", "1.5×").
    void note(const QString &text);

private:
    void onTracks();
    void applyPreferences();
    void applyPictureMode();

    QPointer<AppState> m_appState;
    QPointer<VideoEngine> m_engine;
    TrackListModel m_tracks;
    bool m_opened = false;
    bool m_live = false;
    std::optional<qint64> m_channelId;
    bool m_preferencesPending = false;
    PictureMode m_pictureMode = PictureMode::Fit;
    double m_speed = 1.0;
    bool m_infoVisible = false;
};
