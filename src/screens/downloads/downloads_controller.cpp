/*
 * Shows the saved downloads library as a list and carries out play, reveal and delete on its rows.
 * open() binds one library, loads it in a coroutine and then fills the list; from then on the
 * library's changed signal runs refresh(), which copies the entries into the model. Deleting takes
 * two calls, askDelete() and then answerDelete(), with the chosen entry kept in between.
 */
#include "screens/downloads/downloads_controller.h"
#include "ui/watch_items.h"
#include <QCoreApplication>

#include "core/clock.h"
#include "downloads/download_library.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

DownloadsController::DownloadsController(QObject *parent)
    : QObject(parent)
    , m_entries(new DownloadEntryListModel(this))
{
}

DownloadsController::~DownloadsController() = default;

void DownloadsController::setLibrary(DownloadLibrary *library)
{
    // After open() the change signal is tied to one library, so a later swap is ignored.
    if (!m_opened)
        m_library = library;
}

DownloadLibrary &DownloadsController::library() const
{
    return m_library ? *m_library : DownloadLibrary::instance();
}

QString DownloadsController::summary() const
{
    const int count = m_entries->rowCount();
    if (count == 0)
        return QCoreApplication::translate("Downloads", "Nothing saved yet");
    return QStringLiteral("%1 %2 · %3 on this PC")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("title") : QStringLiteral("titles"))
        .arg(formatBytes(double(library().totalBytes())));
}

QString DownloadsController::folderPath() const
{
    return DownloadLibrary::folderPath();
}

QString DownloadsController::deleteText() const
{
    if (!m_pendingDelete)
        return QString();
    return QStringLiteral("\"%1\" (%2) will be removed from this PC.")
        .arg(m_pendingDelete->title, formatBytes(double(m_pendingDelete->bytes)));
}

void DownloadsController::open()
{
    if (m_opened)
        return;
    m_opened = true;
    DownloadLibrary *lib = &library();
    m_library = lib;
    m_libraryConnection = connect(lib, &DownloadLibrary::changed, this, &DownloadsController::refresh);
    // The lambda captures nothing: its arguments are copied into the coroutine frame, while
    // captures would be gone with the lambda object after the first wait.
    [](DownloadsController *self, Lifetime::Guard alive, QPointer<DownloadLibrary> lib) -> QCoro::Task<void> {
        try {
            // A failed load is swallowed, and the screen still counts as loaded with the entries
            // the library has.
            co_await lib->load();
        } catch (...) {
        }
        if (!alive || !lib)
            co_return;
        // Titles another process (the command-line tool) saved meanwhile.
        lib->refresh();
        // Set before refresh(), which returns early until it is true, also for changes signalled
        // during the load.
        self->m_loaded = true;
        self->refresh();
        emit self->loadedChanged();
    }(this, m_lifetime.guard(), lib);
}

void DownloadsController::refresh()
{
    if (!m_loaded || !m_library)
        return;
    m_entries->setEntries(m_library->entries(), Clock::current().now());
    emit summaryChanged();
}

void DownloadsController::play(int row)
{
    if (row < 0 || row >= m_entries->rowCount())
        return;
    const DownloadEntry &e = m_entries->entries().at(row);
    const QString title = e.subtitle.isEmpty() ? e.title : e.title + QStringLiteral(" · ") + e.subtitle;
    PlayerRequest *request = PlayerRequest::forFile(e.filePath, title, &Navigation::instance());
    request->setWatchItem(watch_items::forDownload(e));
    Navigation::instance().openPlayer(request);
}

void DownloadsController::reveal(int row)
{
    if (row < 0 || row >= m_entries->rowCount())
        return;
    (void)DownloadLibrary::reveal(m_entries->entries().at(row).filePath);
}

void DownloadsController::openFolder()
{
    (void)DownloadLibrary::reveal(DownloadLibrary::ensureFolder());
}

void DownloadsController::askDelete(int row)
{
    if (row < 0 || row >= m_entries->rowCount())
        return;
    // Keeps a copy, not the row number, since a refresh may reorder the rows before the answer
    // comes.
    m_pendingDelete = m_entries->entries().at(row);
    emit confirmingDeleteChanged();
}

void DownloadsController::answerDelete(bool remove)
{
    if (!m_pendingDelete)
        return;
    // Emptied before the signal goes out, so listeners see the question closed and a second answer
    // does nothing.
    const DownloadEntry entry = *std::exchange(m_pendingDelete, std::nullopt);
    emit confirmingDeleteChanged();
    if (!remove || !m_library)
        return;
    [](QPointer<DownloadLibrary> lib, DownloadEntry entry) -> QCoro::Task<void> {
        try {
            if (lib)
                co_await lib->remove(entry);
        } catch (...) {
            // The list changed in memory; the store reported its own failure.
        }
    }(m_library, entry);
}

void DownloadsController::back()
{
    Navigation::instance().back();
}
