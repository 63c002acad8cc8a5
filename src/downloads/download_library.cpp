/*
 * Keeps the list of saved videos as JSON text in Storage with a copy in m_entries, and makes the
 * names and paths those files get. add() and remove() await load() first, then go through
 * storeMerged(), which edits the list the store holds at that moment and takes the result into
 * memory. The first load also drops entries whose file is gone and, unless turned off, schedules a
 * sweep of leftover part files. The free functions turn a title into a file stem and a stem into
 * an unused path; the suffix added by partPathFor() is what the sweep goes by.
 */
#include "downloads/download_library.h"

#include "downloads/download_job.h"

#include "core/clock.h"
#include "core/platform.h"
#include "storage/storage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLibrary, "pelicore.downloads")

namespace {

const QString kKey = QStringLiteral("pelicore_downloads");
const QString kOwnPartSuffix = QStringLiteral(".pelicore.part");
constexpr qsizetype kMaxStemCharacters = 120;

// A static inside the function is built on first use, so the folder can be set however early the
// caller runs.
QString &sharedDataDir()
{
    static QString dir;
    return dir;
}

QChar separator()
{
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

} // namespace

DownloadLibrary::DownloadLibrary(const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_storage(std::make_unique<Storage>(dataDir))
{
}

DownloadLibrary::~DownloadLibrary() = default;

DownloadLibrary &DownloadLibrary::instance()
{
    // Never deleted, so it stays usable while other statics are torn down. The folder is read
    // once, here: a later setSharedDataDir() does not move it.
    static DownloadLibrary *library = new DownloadLibrary(sharedDataDir());
    return *library;
}

void DownloadLibrary::setSharedDataDir(const QString &dataDir)
{
    sharedDataDir() = dataDir;
}

QCoro::Task<void> DownloadLibrary::load()
{
    if (m_loaded)
        co_return;
    const QList<DownloadEntry> stored = DownloadEntry::decodeList(m_storage->readText(kKey).value_or(QString()));
    QList<DownloadEntry> kept;
    kept.reserve(stored.size());
    for (const DownloadEntry &e : stored) {
        if (!e.filePath.isEmpty() && QFileInfo(e.filePath).isFile())
            kept.append(e);
    }
    const bool dropped = kept.size() != stored.size();
    m_entries = kept;
    // Set before store() and changed(), so that a slot calling load() again returns at once.
    m_loaded = true;
    if (dropped) {
        // A failed rewrite is only logged: the list in memory is already right, and the next start
        // drops the same entries again.
        try {
            store();
        } catch (const StorageError &e) {
            qCWarning(lcLibrary) << "could not rewrite the download list:" << e.what();
        }
    }
    Q_EMIT changed();
    if (m_sweepOnLoad && !m_swept) {
        m_swept = true;
        // Run from the event loop, so the caller has its list before the folder is walked. With
        // `this` as context the call is dropped if the library is destroyed first.
        QTimer::singleShot(0, this, &DownloadLibrary::sweepPartFiles);
    }
}

qint64 DownloadLibrary::totalBytes() const
{
    qint64 sum = 0;
    for (const DownloadEntry &e : m_entries)
        sum += e.bytes;
    return sum;
}

bool DownloadLibrary::contains(const QString &id) const
{
    for (const DownloadEntry &e : m_entries) {
        if (e.id == id)
            return true;
    }
    return false;
}

QCoro::Task<void> DownloadLibrary::add(DownloadEntry entry)
{
    co_await load();
    const QString id = entry.id;
    // Adding B to [A, B, C] gives [B, A, C]: the new entry leads and the old one with its id is
    // left out.
    storeMerged([entry, id](const QList<DownloadEntry> &current) {
        QList<DownloadEntry> next;
        next.reserve(current.size() + 1);
        next.append(entry);
        for (const DownloadEntry &e : current) {
            if (e.id != id)
                next.append(e);
        }
        return next;
    });
}

QCoro::Task<void> DownloadLibrary::remove(DownloadEntry entry)
{
    co_await load();
    const QString id = entry.id;
    storeMerged([id](const QList<DownloadEntry> &current) {
        QList<DownloadEntry> next;
        for (const DownloadEntry &e : current) {
            if (e.id != id)
                next.append(e);
        }
        return next;
    });
    // Reached only when the list was stored: if storeMerged() throws, the coroutine ends above and
    // the file stays on disk.
    if (!entry.filePath.isEmpty() && QFileInfo(entry.filePath).isFile())
        QFile::remove(entry.filePath);
}

void DownloadLibrary::refresh()
{
    if (!m_loaded)
        return;
    const QList<DownloadEntry> stored = DownloadEntry::decodeList(m_storage->readText(kKey).value_or(QString()));
    // Comparing the encoded text covers every stored field and the order, so observers hear
    // nothing when the store holds the same list.
    if (DownloadEntry::encodeList(stored) == DownloadEntry::encodeList(m_entries))
        return;
    m_entries = stored;
    Q_EMIT changed();
}

// `change` can run twice, first on the stored list and, if the store fails, again on m_entries, so
// it must depend on its argument alone. m_entries is replaced only after updateText() has
// returned. changed() is emitted on both paths, before the rethrow on the failing one.
void DownloadLibrary::storeMerged(const std::function<QList<DownloadEntry>(const QList<DownloadEntry> &)> &change)
{
    // Another process (the command-line tool, a second window) may have
    // written since we loaded: apply the change to what the store holds now,
    // not to our own older copy, and keep what was written.
    try {
        QList<DownloadEntry> written;
        m_storage->updateText(kKey, [&](const std::optional<QString> &stored) {
            written = change(DownloadEntry::decodeList(stored.value_or(QString())));
            return DownloadEntry::encodeList(written);
        });
        m_entries = written;
    } catch (const StorageError &) {
        // The list still changes for this run; the failure goes to the caller.
        m_entries = change(m_entries);
        Q_EMIT changed();
        throw;
    }
    Q_EMIT changed();
}

void DownloadLibrary::store()
{
    // Writes our copy over whatever is stored, without merging; load() uses it right after
    // reading, other changes belong in storeMerged().
    m_storage->writeText(kKey, DownloadEntry::encodeList(m_entries));
}

void DownloadLibrary::sweepPartFiles()
{
    const QString folder = folderPath();
    if (!QFileInfo(folder).isDir())
        return;
    // Only the folder itself is walked, not its subfolders.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        // A part with its resume note belongs to a paused or interrupted
        // download that continues later; a note without its part is a leftover.
        if (isOwnPartFile(it.fileName()) && !DownloadJob::isKeptPart(path)) {
            QFile::remove(DownloadJob::resumeNotePath(path));
            if (!QFile::remove(path))
                qCDebug(lcLibrary) << "could not remove a leftover part file";
        }
        // Relies on resumeNotePath() appending a fixed suffix: for an empty path it gives that
        // suffix alone, and chopping it off a note's path gives back the path of its part.
        const QString noteSuffix = DownloadJob::resumeNotePath(QString());
        if (path.endsWith(noteSuffix) && isOwnPartFile(it.fileName().chopped(noteSuffix.size()))
            && !QFileInfo::exists(path.chopped(noteSuffix.size())))
            QFile::remove(path);
    }
}

QString DownloadLibrary::folderPath()
{
    const QString overridden = qEnvironmentVariable("PELICORE_DOWNLOAD_DIR");
    if (!overridden.isEmpty())
        return QDir::cleanPath(overridden);
    return platform::videosFolder();
}

QString DownloadLibrary::ensureFolder()
{
    const QString folder = folderPath();
    // The result of mkpath() is not passed on, so a caller learns that the folder could not be
    // made only when writing there.
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    return folder;
}

QCoro::Task<void> DownloadLibrary::reveal(const QString &path)
{
    platform::revealInFileManager(path);
    co_return;
}

namespace {

// Control characters and line or paragraph separators become spaces; format
// characters (bidi marks and overrides, zero-width characters, …) and broken
// surrogates are dropped: a name must read as it is stored.
QString withoutControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                continue; // a broken pair
            // Both halves are joined so that the category is looked up for the real character; the
            // extra step skips the second half.
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            // A space rather than nothing, so that "One\nTwo" becomes "One Two" and not "OneTwo".
            out.append(QLatin1Char(' '));
            break;
        case QChar::Other_Format:
            break;
        default:
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// The longest start of `text` of whole characters (grapheme clusters) with at
// most `maxCharacters` code points and `maxBytes` bytes of UTF-8.
QString cutBetweenCharacters(const QString &text, qsizetype maxCharacters, qsizetype maxBytes)
{
    // size() counts UTF-16 units, never fewer than the code points, so this shortcut cannot let a
    // text that is too long pass.
    if (text.size() <= maxCharacters && text.toUtf8().size() <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype keep = 0;
    qsizetype characters = 0;
    qsizetype bytes = 0;
    qsizetype start = 0;
    // toNextBoundary() returns -1 after the last cluster, which ends the loop. With limits of 120
    // and 200, sixty emoji of 4 bytes each stop at the 51st (204 bytes) and 50 are kept.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QStringView cluster = QStringView(text).mid(start, end - start);
        characters += cluster.toUcs4().size();
        bytes += cluster.toUtf8().size();
        if (characters > maxCharacters || bytes > maxBytes)
            break;
        keep = end;
        start = end;
    }
    return text.left(keep);
}

} // namespace

// The order matters: colons become dashes and reserved characters spaces before runs of spaces are
// collapsed, so "Mission: Impossible / Part 1?" ends as "Mission - Impossible Part 1". The length
// is cut after that, and the fallback and device checks see the final text.
QString safeFileName(const QString &title)
{
    static const QRegularExpression colon(QStringLiteral("\\s*:\\s*"));
    static const QRegularExpression reserved(QStringLiteral("[<>\"/\\\\|?*]"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression trailing(QStringLiteral("[. ]+$"));
    static const QStringList devices = [] {
        QStringList names{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            names << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        }
        return names;
    }();

    QString s = withoutControlCharacters(title);
    s.replace(colon, QStringLiteral(" - "));
    s.replace(reserved, QStringLiteral(" "));
    s.replace(spaces, QStringLiteral(" "));
    s = s.trimmed();
    s.remove(trailing);
    const QString cut = cutBetweenCharacters(s, kMaxStemCharacters, kMaxStemBytes);
    if (cut.size() != s.size()) {
        s = cut;
        // Windows drops trailing dots and spaces, so the name must not end in one.
        s.remove(trailing);
        // isSpace() covers more than the plain space in `trailing`, for instance a no-break space
        // that the cut has left at the end.
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
    }
    if (s.isEmpty())
        s = QStringLiteral("Untitled");
    // The whole stem is compared, ignoring case: "con" becomes "con (video)", "Contact" stays.
    if (devices.contains(s.toUpper()))
        s += QStringLiteral(" (video)");
    return s;
}

QString partPathFor(const QString &finalPath)
{
    return finalPath + kOwnPartSuffix;
}

bool isOwnPartFile(const QString &fileName)
{
    // The size test rejects a file named with the bare suffix, which has no download name in
    // front.
    return fileName.size() > kOwnPartSuffix.size() && fileName.endsWith(kOwnPartSuffix);
}

// Nothing is created here, so the path is free only at the moment of the check.
QCoro::Task<QString> uniquePath(QString folder, QString stem, QString extension)
{
    const QString base = folder + separator() + stem;
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = base + (n == 1 ? QString() : QStringLiteral(" (%1)").arg(n))
                                  + QLatin1Char('.') + extension;
        // Another program's "name.part" is left alone too: it may be about to become that name.
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(partPathFor(candidate))
            && !QFileInfo::exists(candidate + QStringLiteral(".part")))
            co_return candidate;
    }
    // With all 999 names taken, the current time in milliseconds sets the name apart; this one is
    // not checked against the folder.
    co_return base + QLatin1Char(' ') + QString::number(Clock::current().now().toMSecsSinceEpoch())
        + QLatin1Char('.') + extension;
}
