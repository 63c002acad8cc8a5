#pragma once

#include "downloads/download_records.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Storage;

// The record of the video files the program has saved, kept as JSON under
// "pelicore_downloads". One shared instance per process; it is observable
// (changed() after every change of the list). It also owns the download
// folder and the file-name rules.
class DownloadLibrary : public QObject
{
    Q_OBJECT
public:
    // `dataDir` as for Storage (empty: the default data folder).
    explicit DownloadLibrary(const QString &dataDir = QString(), QObject *parent = nullptr);
    ~DownloadLibrary() override;

    // The shared library. Its data folder is the one given to setSharedDataDir,
    // else Storage's default.
    static DownloadLibrary &instance();
    // Chooses the data folder of the shared library; call before instance() is first used.
    static void setSharedDataDir(const QString &dataDir);

    // Loads once; later calls complete at once. The load has no suspension
    // point, so callers during the first load cannot start a second one.
    QCoro::Task<void> load();
    bool isLoaded() const { return m_loaded; }
    // Whether the first load removes the part files our own broken downloads
    // left behind (on by default); other programs' ".part" files are never touched.
    // Tools that may run beside the program turn it off: they must not delete
    // the part file of a download in progress.
    void setSweepOnLoad(bool on) { m_sweepOnLoad = on; }

    QList<DownloadEntry> entries() const { return m_entries; }
    qint64 totalBytes() const;
    bool contains(const QString &id) const;

    // Puts the entry first (replacing any entry with the same id) and stores.
    QCoro::Task<void> add(DownloadEntry entry);
    // Removes every entry with the entry's id, stores, then deletes its file.
    QCoro::Task<void> remove(DownloadEntry entry);
    // Both write through storeMerged: entries another process stored since
    // our load are kept. refresh() takes over what the store holds now
    // (after the first load only; files are checked only at load).
    void refresh();

    // The download folder: PELICORE_DOWNLOAD_DIR when set, else the user's
    // Videos folder with our own subfolder.
    static QString folderPath();
    // Creates the folder (with missing parents) when absent and returns its path.
    static QString ensureFolder();
    // Shows the file selected in the system's file manager; failures are ignored.
    static QCoro::Task<void> reveal(const QString &path);

Q_SIGNALS:
    void changed();

private:
    void store();
    void storeMerged(const std::function<QList<DownloadEntry>(const QList<DownloadEntry> &)> &change);
    void sweepPartFiles();

    std::unique_ptr<Storage> m_storage;
    QList<DownloadEntry> m_entries;
    bool m_loaded = false;
    bool m_swept = false;
    bool m_sweepOnLoad = true;
};

// Title → file stem safe on Windows and Linux ("Mission - Impossible Part 1"):
// no control or bidi/format characters, at most 120 characters and
// kMaxStemBytes bytes of UTF-8, cut between characters.
QString safeFileName(const QString &title);
// Room is left in the 255-byte name limit for " (999)", the extension and the
// part suffix.
inline constexpr qsizetype kMaxStemBytes = 200;
// The name a download has while it is written. Only this program makes such
// names, so the sweep at start can tell its own leftovers from other
// programs' ".part" files in a shared folder.
QString partPathFor(const QString &finalPath);
bool isOwnPartFile(const QString &fileName);
// The first free "stem.ext", "stem (2).ext" … in `folder` (neither the name nor
// its part files exist).
QCoro::Task<QString> uniquePath(QString folder, QString stem, QString extension);
