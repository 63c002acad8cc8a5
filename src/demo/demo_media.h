#pragma once

#include "core/lifetime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <memory>

class QProcess;

// The demo service's pictures and videos, made with ffmpeg into a cache folder
// the first time each is asked for and reused afterwards. An asset is a folder
// ("live-7", "clip", "archive", "aes", "images"); it is written under a
// temporary name and renamed when complete, and lists the files it made in a
// manifest: only those files are ever read back.
class DemoMedia : public QObject
{
    Q_OBJECT
public:
    struct Segment
    {
        QString file;
        double seconds = 0;
    };

    // `labels` gives the text drawn into each live channel ("live-<id>").
    explicit DemoMedia(const QString &folder, QHash<int, QString> labels, QObject *parent = nullptr);
    ~DemoMedia() override;

    static QString defaultFolder();
    static bool haveFfmpeg();
    QString folder() const { return m_folder; }

    // The live channel whose stream has two audio tracks, English and German.
    static constexpr int kTwoLanguageChannel = 1;
    // The asset of a live channel's stream.
    static QString liveAsset(int channelId);

    static bool isKnownAsset(const QString &asset, const QHash<int, QString> &labels);
    bool isKnownAsset(const QString &asset) const { return isKnownAsset(asset, m_labels); }

    // Makes the asset unless it is there; false when ffmpeg failed.
    QCoro::Task<bool> ensure(QString asset);
    // Contents of a file the asset made; null when it made no such file.
    QByteArray file(const QString &asset, const QString &name);
    // The segments of an asset's HLS index, in order.
    QList<Segment> segments(const QString &asset);
    // Assets this object made so far (not those found in the folder).
    int generationCount() const { return m_generations; }

private:
    // Resumes the awaiting coroutine after the next generation or ffmpeg run
    // ends, on a later turn of the event loop.
    struct NextEnd
    {
        DemoMedia *media;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { media->m_waiters.append(handle); }
        void await_resume() const noexcept {}
    };
    NextEnd nextEnd() { return NextEnd{this}; }
    void wakeWaiters();

    QCoro::Task<bool> generate(QString asset);
    QCoro::Task<bool> runFfmpeg(QStringList args, QString workDir);
    bool loadManifest(const QString &asset);
    QStringList argsFor(const QString &asset, const QString &workDir);

    QString m_folder;
    QHash<int, QString> m_labels;
    QHash<QString, QSet<QString>> m_made;            // asset -> files it made
    QSet<QString> m_pending;                         // assets being made
    QHash<QString, QByteArray> m_cache;              // "asset/name" -> bytes
    QHash<QString, QList<Segment>> m_segments;
    QSet<QProcess *> m_running;
    QList<std::coroutine_handle<>> m_waiters;
    bool m_wakeQueued = false;
    int m_slots = 2;
    int m_generations = 0;
    Lifetime m_lifetime;
};
