/*
 * Makes the demo's pictures and videos with ffmpeg on demand and hands their bytes back. ensure()
 * is the way in: it returns at once for an asset with a manifest, waits when another coroutine is
 * already making it, and otherwise runs generate(), which fills a work folder through runFfmpeg()
 * and renames it into place. file() and segments() then read only what the manifest lists. The
 * coroutines share the pending set, the ffmpeg slots and one list of waiters, and after a wait
 * they check a lifetime token before they touch members, since the object may be gone by then.
 */
#include "demo/demo_media.h"
#include "demo/demo_catalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroProcess>

Q_LOGGING_CATEGORY(lcDemoMedia, "pelicore.demo")

namespace {

const QString kManifest = QStringLiteral(".manifest");
// Applies to one ffmpeg run, not to an asset: "images" needs two runs and each gets the full two
// minutes.
constexpr int kFfmpegLimitMs = 120'000;

// The result ends in a colon because it is spliced directly in front of the next drawtext option;
// an empty result fits the same place.
QString fontOption()
{
    for (const char *path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (QFile::exists(QString::fromLatin1(path)))
            return QStringLiteral("fontfile=%1:").arg(QString::fromLatin1(path));
    }
    return QString(); // fontconfig's default face
}

// H.264 + AAC with a key frame every 2 s, so the HLS cuts land on 2 s.
QStringList encoder()
{
    // At the 25 frames per second of the test picture, 50 frames are 2 s. The equal minimum and
    // the scene threshold of 0 stop ffmpeg from adding key frames elsewhere, so an 8 s clip has
    // them at 0, 2, 4 and 6 s.
    return {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
            QStringLiteral("-g"), QStringLiteral("50"), QStringLiteral("-keyint_min"), QStringLiteral("50"),
            QStringLiteral("-sc_threshold"), QStringLiteral("0"), QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
            QStringLiteral("64k")};
}

// A list size of 0 keeps every segment in the playlist. The file names are relative, so ffmpeg has
// to run inside the work folder.
QStringList hlsOutput(bool vod)
{
    QStringList out{QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("2"),
                    QStringLiteral("-hls_list_size"), QStringLiteral("0")};
    if (vod)
        out << QStringLiteral("-hls_playlist_type") << QStringLiteral("vod");
    out << QStringLiteral("-hls_segment_filename") << QStringLiteral("seg%d.ts") << QStringLiteral("index.m3u8");
    return out;
}

// The picture is input 0 and the tone input 1. "-t" stands after both inputs and so limits the
// output; generate() also looks for it to find where a further input can go.
QStringList testPicture(const QString &filters, int hz, int seconds = 8)
{
    return {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=size=320x180:rate=25"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"), QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(hz),
            QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-vf"), filters};
}

// A dark band at the top with the text of label.txt in it.
QString labelFilter(int hue)
{
    // The text comes from a file because colons and quotes in a channel name would otherwise need
    // escaping inside the filter. The relative path is resolved in ffmpeg's working folder.
    return QStringLiteral("hue=h=%1,drawbox=x=0:y=0:w=iw:h=44:color=black@0.65:t=fill,"
                          "drawtext=%2textfile=label.txt:fontsize=22:fontcolor=white:x=12:y=11")
        .arg(hue)
        .arg(fontOption());
}

// The result of write() can be ignored here: QSaveFile remembers a failed write, and commit() then
// returns false and leaves no half-written target.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

} // namespace

DemoMedia::DemoMedia(const QString &folder, QHash<int, QString> labels, QObject *parent)
    : QObject(parent), m_folder(folder), m_labels(std::move(labels))
{
    // Work folders of runs that were interrupted; a recent one may belong to
    // another server on the same folder and is left alone.
    const QFileInfoList stale = QDir(m_folder).entryInfoList({QStringLiteral("*.part-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : stale) {
        if (info.lastModified().secsTo(QDateTime::currentDateTime()) > 600)
            QDir(info.filePath()).removeRecursively();
    }
}

DemoMedia::~DemoMedia()
{
    // Has to come first, so that everything resumed below finds its token dead. The processes
    // belong to the runFfmpeg() frames, which is why they are killed here but not deleted.
    m_lifetime.end();
    // Each waiting generation resumes once its process is gone, sees the dead
    // token and leaves this object alone; so do the coroutines waiting for one.
    for (QProcess *process : std::as_const(m_running))
        process->kill();
    const QList<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
    for (std::coroutine_handle<> handle : waiters)
        handle.resume();
}

void DemoMedia::wakeWaiters()
{
    // Queued, and the waiters taken only then: a waiter that starts another
    // wait joins the next round, not this one.
    if (m_wakeQueued)
        return;
    m_wakeQueued = true;
    // Several ends within one turn share a single round through m_wakeQueued. The flag is cleared
    // before the handles resume, so an end caused by one of them queues a new round. With this
    // object as context, the timer does not fire after its destruction.
    QTimer::singleShot(0, this, [this]() {
        m_wakeQueued = false;
        const QList<std::coroutine_handle<>> waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> handle : waiters)
            handle.resume();
    });
}

QString DemoMedia::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/pelicore-demo");
}

bool DemoMedia::haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

QString DemoMedia::liveAsset(int channelId)
{
    // Its own name, so a cache made before it had two tracks is not reused.
    if (channelId == kTwoLanguageChannel)
        return QStringLiteral("live-%1-2t").arg(channelId);
    return QStringLiteral("live-%1").arg(channelId);
}

namespace {

// The channel a live asset belongs to, or 0.
int liveChannelOf(const QString &asset)
{
    if (!asset.startsWith(QLatin1String("live-")))
        return 0;
    QString rest = asset.mid(5);
    if (rest.endsWith(QLatin1String("-2t")))
        rest.chop(3);
    bool ok = false;
    const int id = rest.toInt(&ok);
    // Building the name again accepts only its exact spelling: "live-07" parses as 7 but
    // liveAsset(7) is "live-7", and plain "live-1" fails because channel 1 uses "live-1-2t".
    return ok && id > 0 && DemoMedia::liveAsset(id) == asset ? id : 0;
}

} // namespace

// ensure() turns the asset name into a folder path, so a name such as "../x" has to be refused
// here: it is neither in the fixed set nor the exact name of a labelled channel.
bool DemoMedia::isKnownAsset(const QString &asset, const QHash<int, QString> &labels)
{
    static const QSet<QString> fixed{QStringLiteral("clip"), QStringLiteral("feature"), QStringLiteral("archive"), QStringLiteral("aes"),
                                     QStringLiteral("images")};
    if (fixed.contains(asset))
        return true;
    const int id = liveChannelOf(asset);
    return id > 0 && labels.contains(id);
}

bool DemoMedia::loadManifest(const QString &asset)
{
    // A manifest is read from disk once; after that the names in memory decide for as long as this
    // object lives.
    if (m_made.contains(asset))
        return true;
    QFile manifest(QDir(m_folder).filePath(asset + QLatin1Char('/') + kManifest));
    if (!manifest.open(QIODevice::ReadOnly))
        return false;
    QSet<QString> names;
    const QList<QByteArray> lines = manifest.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QString name = QString::fromUtf8(line.trimmed());
        if (!name.isEmpty())
            names.insert(name);
    }
    if (names.isEmpty())
        return false;
    m_made.insert(asset, names);
    return true;
}

QCoro::Task<bool> DemoMedia::ensure(QString asset)
{
    if (!isKnownAsset(asset))
        co_return false;
    const auto alive = m_lifetime.guard();
    // A wake-up only says that some generation or ffmpeg run ended, perhaps for another asset, so
    // the state is looked at again each time. The loop is left by break only when nobody is making
    // the asset, and this coroutine then becomes its maker.
    for (;;) {
        if (loadManifest(asset))
            co_return true;
        if (!m_pending.contains(asset))
            break;
        co_await nextEnd();
        if (!alive)
            co_return false;
        // The maker has finished, and the manifest tells whether it succeeded. After a failure
        // this waiter reports false instead of trying again itself.
        if (!m_pending.contains(asset))
            co_return loadManifest(asset);
    }
    m_pending.insert(asset);
    bool ok = false;
    // An exception must not skip the removal from m_pending below, or later callers would wait for
    // a maker that no longer exists.
    try {
        ok = co_await generate(asset);
    } catch (...) {
        ok = false;
    }
    if (!alive)
        co_return false;
    m_pending.remove(asset);
    wakeWaiters();
    co_return ok && loadManifest(asset);
}

QCoro::Task<bool> DemoMedia::generate(QString asset)
{
    const auto alive = m_lifetime.guard();
    QElapsedTimer timer;
    timer.start();
    // Film derivatives are cut from the film clip.
    if (asset == QLatin1String("archive") || asset == QLatin1String("aes")) {
        // No ffmpeg slot is held during this wait, as slots are taken only in runFfmpeg(). If
        // "archive" and "aes" are asked for together, one of them makes the clip and the other
        // waits for it.
        if (!co_await ensure(QStringLiteral("clip")))
            co_return false;
        if (!alive)
            co_return false;
    }
    QDir root(m_folder);
    if (!root.mkpath(QStringLiteral(".")))
        co_return false;
    // Gives names like "clip.part-1f3a", which the constructor's pattern finds again after an
    // interrupted run. The random part keeps two servers apart, and a place beside the final
    // folder lets a plain rename finish the job.
    const QString work = root.filePath(asset + QStringLiteral(".part-")
                                       + QString::number(QRandomGenerator::global()->generate(), 16));
    if (!QDir().mkpath(work))
        co_return false;
    // Removes the work folder on every early return. It holds its own copy of the path, because it
    // may run after this object has been destroyed.
    auto cleanup = qScopeGuard([work]() { QDir(work).removeRecursively(); });

    QList<QStringList> runs;
    if (const int id = liveChannelOf(asset); id > 0) {
        if (!writeFile(QDir(work).filePath(QStringLiteral("label.txt")), m_labels.value(id).toUtf8()))
            co_return false;
        // Hue and pitch follow from the id so that channels can be told apart: id 10 gives 470 %
        // 360 = 110 degrees and 300 + 150 = 450 Hz.
        QStringList args = testPicture(labelFilter((id * 47) % 360), 300 + id * 15);
        if (id == kTwoLanguageChannel) {
            // A second tone as the second language, both in every segment,
            // each with its language in the transport stream.
            const QStringList second{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                     QStringLiteral("sine=frequency=660:sample_rate=44100")};
            // Inserted before "-t" to stay among the inputs, where it becomes input 2, the one
            // "2:a" selects below.
            const qsizetype at = args.indexOf(QStringLiteral("-t"));
            for (qsizetype i = 0; i < second.size(); ++i)
                args.insert(at + i, second.at(i));
            // Any "-map" turns off ffmpeg's own choice of streams, so the picture has to be named
            // as well as the two tones.
            args << QStringList{QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"),
                                QStringLiteral("1:a"), QStringLiteral("-map"), QStringLiteral("2:a"),
                                QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
                                QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=deu")};
        }
        runs.append(args + encoder() + hlsOutput(true));
    } else if (asset == QLatin1String("clip")) {
        if (!writeFile(QDir(work).filePath(QStringLiteral("label.txt")), "Pelicore demo film"))
            co_return false;
        // "+faststart" moves the MP4 index to the front of the file, so a player can begin before
        // it has the whole download.
        runs.append(testPicture(labelFilter(0), 440) + encoder()
                    + QStringList{QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("clip.mp4")});
    } else if (asset == QLatin1String("feature")) {
        // Long enough to stop part way and resume.
        if (!writeFile(QDir(work).filePath(QStringLiteral("label.txt")), "Pelicore demo feature"))
            co_return false;
        runs.append(testPicture(labelFilter(200), 520, DemoCatalogue::kFeatureSeconds) + encoder()
                    + QStringList{QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("feature.mp4")});
    } else if (asset == QLatin1String("archive")) {
        // The streams are copied, not encoded again, so cuts can fall only on the key frames the
        // clip already has, one every 2 s.
        runs.append(QStringList{QStringLiteral("-i"), root.filePath(QStringLiteral("clip/clip.mp4")),
                                QStringLiteral("-c"), QStringLiteral("copy")}
                    + hlsOutput(true));
    } else if (asset == QLatin1String("aes")) {
        // A fresh key for every cache folder; it is served beside the segments.
        QByteArray key(16, Qt::Uninitialized);
        QByteArray iv(16, Qt::Uninitialized);
        // Four 32-bit words fill the 16 bytes that AES-128 needs, for the key here and the IV
        // below.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(key.data()), 4);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(iv.data()), 4);
        // The key info file has three lines: the address written into the playlist, the path where
        // ffmpeg itself reads the key, and the IV in hex.
        if (!writeFile(QDir(work).filePath(QStringLiteral("enc.key")), key)
            || !writeFile(QDir(work).filePath(QStringLiteral("enc.keyinfo")),
                          "/media/aes/enc.key\nenc.key\n" + iv.toHex() + '\n'))
            co_return false;
        runs.append(QStringList{QStringLiteral("-i"), root.filePath(QStringLiteral("clip/clip.mp4")),
                                QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-hls_key_info_file"),
                                QStringLiteral("enc.keyinfo")}
                    + hlsOutput(true));
    } else if (asset == QLatin1String("images")) {
        // The frame counter n starts at 0 while ffmpeg numbers image files from 1, so n+1 makes
        // logo-1.png show a 1. The two places left open take the font and the text size.
        const QString number = QStringLiteral("drawtext=%1text='%{eif\\:n+1\\:d}':fontsize=%2:fontcolor=white:"
                                              "x=(w-tw)/2:y=(h-th)/2");
        runs.append({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=0x2a4f9a:s=160x160:r=1"), QStringLiteral("-frames:v"),
                     QStringLiteral("%1").arg(m_labels.size()), QStringLiteral("-vf"),
                     QStringLiteral("hue=h=n*47,") + number.arg(fontOption()).arg(64), QStringLiteral("logo-%d.png")});
        runs.append({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("color=c=0x7a2f5a:s=200x300:r=1"), QStringLiteral("-frames:v"),
                     QStringLiteral("220"), QStringLiteral("-vf"),
                     QStringLiteral("hue=h=n*29,drawbox=x=10:y=10:w=iw-20:h=ih-20:color=white@0.5:t=3,")
                         + number.arg(fontOption()).arg(72),
                     QStringLiteral("poster-%d.png")});
    }
    // One run after the other, stopping at the first failure; the guard above then clears the
    // folder.
    for (const QStringList &args : std::as_const(runs)) {
        const bool ok = co_await runFfmpeg(args, work);
        if (!alive || !ok)
            co_return false;
    }

    QDir made(work);
    QStringList names = made.entryList(QDir::Files);
    // These two are only input for ffmpeg. They stay in the folder, but without an entry in the
    // manifest file() does not hand them out.
    names.removeAll(QStringLiteral("label.txt"));
    names.removeAll(QStringLiteral("enc.keyinfo"));
    // Written after all runs and before the rename, so a folder under its final name already has
    // its complete list.
    if (names.isEmpty() || !writeFile(made.filePath(kManifest), names.join(QLatin1Char('\n')).toUtf8() + '\n'))
        co_return false;
    // Another server on the same folder may have finished it first.
    if (!QDir().rename(work, root.filePath(asset)))
        co_return loadManifest(asset);
    // Until here the guard is still armed, so when the rename fails because another server was
    // first, this copy is deleted.
    cleanup.dismiss();
    ++m_generations;
    qCInfo(lcDemoMedia).noquote() << "made" << asset << "in" << timer.elapsed() << "ms";
    co_return true;
}

QCoro::Task<bool> DemoMedia::runFfmpeg(QStringList args, QString workDir)
{
    const auto alive = m_lifetime.guard();
    // Asset waiters and slot waiters share one list, and a single freed slot wakes them all, so
    // the count is tested again after each wake. No wait lies between the test and the decrement,
    // so two coroutines cannot take the same slot.
    while (m_slots <= 0) {
        co_await nextEnd();
        if (!alive)
            co_return false;
    }
    --m_slots;
    auto process = std::make_unique<QProcess>();
    process->setWorkingDirectory(workDir);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // Lets the destructor end the process early, which in turn resumes this coroutine.
    m_running.insert(process.get());
    QStringList all{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                    QStringLiteral("-nostdin"), QStringLiteral("-y")};
    all << args;
    process->start(QStringLiteral("ffmpeg"), all);
    const bool started = co_await qCoro(process.get()).waitForStarted();
    bool finished = started && co_await qCoro(process.get()).waitForFinished(std::chrono::milliseconds(kFfmpegLimitMs));
    // Members are off limits from here if the object has gone; the process itself is deleted with
    // this frame.
    if (!alive)
        co_return false;
    m_running.remove(process.get());
    // Covers an ffmpeg that did not start as well as one past its limit. The short blocking wait
    // gives the process time to go before its slot is handed on and its folder removed.
    if (!finished) {
        process->kill();
        process->waitForFinished(2000);
    }
    ++m_slots;
    wakeWaiters();
    // The exit code means something only after a normal exit, so a crash has to be ruled out
    // separately.
    const bool ok = finished && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    if (!ok)
        qCWarning(lcDemoMedia).noquote() << "ffmpeg failed:" << QString::fromUtf8(process->readAllStandardError()).trimmed();
    co_return ok;
}

QByteArray DemoMedia::file(const QString &asset, const QString &name)
{
    // The name must match a manifest entry exactly, so a path leading out of the asset's folder or
    // a file left off the list gives a null result.
    if (!loadManifest(asset) || !m_made.value(asset).contains(name))
        return QByteArray();
    const QString key = asset + QLatin1Char('/') + name;
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.cend())
        return *cached;
    QFile in(QDir(m_folder).filePath(key));
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = in.readAll();
    // Null means "no such file" to callers, so a file that exists but is empty has to return an
    // empty array that is not null.
    if (bytes.isNull())
        bytes = QByteArray("");
    m_cache.insert(key, bytes);
    return bytes;
}

QList<DemoMedia::Segment> DemoMedia::segments(const QString &asset)
{
    const auto known = m_segments.constFind(asset);
    if (known != m_segments.cend())
        return *known;
    const QByteArray index = file(asset, QStringLiteral("index.m3u8"));
    QList<Segment> out;
    // A duration waits here until the next line that is not a tag, which is its segment:
    // "#EXTINF:2.000000," followed by "seg0.ts" gives {seg0.ts, 2.0}. Other tags in between change
    // nothing, and -1 means no duration is waiting.
    double pending = -1;
    for (const QByteArray &raw : index.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("#EXTINF:")) {
            // Skips the 8 characters of "#EXTINF:" and drops the optional title after the comma.
            pending = line.mid(8).split(',').first().toDouble();
        } else if (!line.isEmpty() && !line.startsWith('#') && pending > 0) {
            out.append({QString::fromUtf8(line), pending});
            pending = -1;
        }
    }
    // An empty list is not kept, so asking before the asset is made does not fix that answer for
    // later calls.
    if (!out.isEmpty())
        m_segments.insert(asset, out);
    return out;
}
