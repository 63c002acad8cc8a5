#pragma once

#include "player/video_engine.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

// A video engine that plays nothing: it records what it is asked to do and
// reports the state changes a test scripts.
class FakeEngine : public VideoEngine
{
public:
    struct Open
    {
        QString url;
        QHash<QString, QString> headers;
        bool localFile = false;
        // Where the open was asked to begin, for an engine that starts there.
        std::optional<qint64> startMs;
    };
    // What outlives the engine (the player deletes it when it closes).
    struct Log
    {
        QList<Open> opens;
        QList<qint64> seeks;
        int playOrPause = 0;
        int stops = 0;
        bool disposed = false;
        // selectTrack calls: kind and id (0: subtitles off).
        QList<std::pair<TrackKind, int>> selections;
        QList<PictureMode> pictureModes;
        QList<double> speeds;
        int plays = 0;
        // Whether the engine starts an open at a position itself.
        bool startsItself = false;

        // The addresses opened, in their order.
        QStringList urls() const
        {
            QStringList list;
            for (const Open &open : opens)
                list << open.url;
            return list;
        }
    };

    FakeEngine(std::shared_ptr<Log> log, QObject *parent) : VideoEngine(parent), m_log(std::move(log)) {}

    void play() override { ++m_log->plays; }
    // Selecting marks the track selected in the list, as the engine reports.
    void selectTrack(TrackKind kind, int id) override
    {
        m_log->selections.append({kind, id});
        QList<MediaTrack> list = tracks();
        for (MediaTrack &t : list)
            if (t.kind == kind)
                t.selected = t.id == id;
        setTracks(list);
    }
    void setPictureMode(PictureMode mode) override { m_log->pictureModes.append(mode); }
    void setSpeed(double speed) override { m_log->speeds.append(speed); }
    bool startNextOpenAt(std::chrono::milliseconds position) override
    {
        if (m_log->startsItself)
            m_nextStart = position.count();
        return m_log->startsItself;
    }
    void reportTracks(const QList<MediaTrack> &list) { setTracks(list); }
    void reportBuffer(const BufferRange &range) { setBuffer(range); }
    void reportInfo(const StreamInfo &value) { setInfo(value); }
    void playOrPause() override { ++m_log->playOrPause; }
    void seek(std::chrono::milliseconds position) override { m_log->seeks.append(position.count()); }
    void setVolume(double) override {}
    void stop() override { ++m_log->stops; }
    void dispose() override { m_log->disposed = true; }

    // Reports a change as the real engine would.
    void report(const VideoStateChange &change) { updateState(change); }
    void reportPicture()
    {
        VideoStateChange c;
        c.hasVideo = true;
        c.playing = true;
        updateState(c);
    }
    void reportError(const QString &text)
    {
        VideoStateChange c;
        c.error = text;
        updateState(c);
    }
    void reportPosition(qint64 ms, qint64 durationMs = 0)
    {
        VideoStateChange c;
        c.position = std::chrono::milliseconds(ms);
        c.duration = std::chrono::milliseconds(durationMs);
        updateState(c);
    }

protected:
    // Only what the engine's address check let through arrives here.
    void openAddress(const QString &url, const QHash<QString, QString> &headers) override
    {
        m_log->opens.append({url, headers, false, std::exchange(m_nextStart, std::nullopt)});
        reset();
    }
    void openFile(const QString &path) override
    {
        m_log->opens.append({path, {}, true, std::exchange(m_nextStart, std::nullopt)});
        reset();
    }

private:
    void reset()
    {
        VideoStateChange change;
        change.hasVideo = false;
        change.clearError = true;
        updateState(change);
    }
    std::shared_ptr<Log> m_log;
    std::optional<qint64> m_nextStart;
};
