#pragma once

#include "domain/records.h"
#include "domain/stream_source.h"
#include "state/watch_progress.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the full-screen player is opened with: a stream (its address and
// headers) or a local file, its title, and for live TV the channel and the
// list it was chosen from. Made by the screen that opens the player through
// one of the factories; the player finishes it when it closes.
//
// Like every screen request it is finished once (finish() sends finished()
// and the request deletes itself on a later turn), and whoever waits for the
// screen awaits finished() with its lifetime guard. Never delete it: finish it.
class PlayerRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the player.")
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    // The value finished() carries: the channel that played last (the one
    // opened when the player never switched), or none for anything else.
    using Result = std::optional<LiveChannel>;

    // A live channel; the player zaps through `zapping` (all channels when empty).
    static PlayerRequest *forChannel(StreamSource source, const LiveChannel &channel,
                                     const QList<LiveChannel> &zapping, QObject *parent);
    static PlayerRequest *forMovie(StreamSource source, const QString &title, QObject *parent);
    static PlayerRequest *forEpisode(StreamSource source, const QString &title, QObject *parent);
    // A programme of a channel's archive.
    static PlayerRequest *forCatchup(StreamSource source, const LiveChannel &channel, const EpgEntry &programme,
                                     QObject *parent);
    // A local file, opened as a file and never as a stream address. Only for
    // the program's own saved files and a file the user named with `--play`.
    static PlayerRequest *forFile(const QString &path, const QString &title, QObject *parent);
    // What `--play ARGUMENT` plays: a stream address the address policy
    // accepts as a stream, anything else as a file the user named himself
    // (a path, or a file: URL). The title is the file name.
    static PlayerRequest *forCommandLine(const QString &argument, QObject *parent);

    ~PlayerRequest() override;

    QString url() const { return m_source.url; }
    const StreamSource &source() const { return m_source; }
    QString title() const { return m_title; }
    const std::optional<LiveChannel> &channel() const { return m_channel; }
    const QList<LiveChannel> &channels() const { return m_channels; }
    bool isLocalFile() const { return m_localFile; }
    // A film, an episode or a saved download: where it stops is remembered,
    // and opening it again offers to resume.
    void setWatchItem(WatchItem item) { m_watchItem = std::move(item); }
    const std::optional<WatchItem> &watchItem() const { return m_watchItem; }

    // The player switched to `channel`: what finished() reports unless
    // another switch follows. Sends played().
    void notePlayed(const LiveChannel &channel);

    bool isFinished() const { return m_finished; }
    Result result() const { return m_channel ? std::optional(m_lastPlayed) : std::nullopt; }
    // The player is done with it: sends finished() once.
    void finish();

signals:
    // After every successful channel switch in the player.
    void played(const LiveChannel &channel);
    void finished(const std::optional<LiveChannel> &lastChannel);

private:
    explicit PlayerRequest(QObject *parent) : QObject(parent) {}
    static PlayerRequest *make(StreamSource source, const QString &title, QObject *parent);

    StreamSource m_source;
    QString m_title;
    std::optional<LiveChannel> m_channel;
    QList<LiveChannel> m_channels;
    LiveChannel m_lastPlayed;
    bool m_localFile = false;
    bool m_finished = false;
    std::optional<WatchItem> m_watchItem;
};
