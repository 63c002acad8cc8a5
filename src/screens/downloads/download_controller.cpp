/*
 * Drives the download screen from a single DownloadTask. Setting a request creates the task and
 * starts it; each change the task reports is copied into m_progress, and the labels, statistics
 * and buttons are derived from that copy. A completed download is recorded in the library before
 * it can be played. User actions act on the task, and its next change updates the screen. Closing
 * works only in a terminal phase, so a running download has to be cancelled or handed to the queue
 * first.
 */
#include "screens/downloads/download_controller.h"
#include "ui/watch_items.h"

#include "core/clock.h"
#include "core/keep_awake.h"
#include "downloads/download_library.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcDownloadScreen, "pelicore.downloadscreen")

namespace {

const QString kHolder = QStringLiteral("download");
const QString kNone = QStringLiteral("—");

QString playerTitle(const QString &title, const QString &subtitle)
{
    return subtitle.isEmpty() ? title : title + QStringLiteral(" · ") + subtitle;
}

// A row without a value shows kNone instead of disappearing, so the list keeps the same eight rows
// in every phase.
QList<FactListModel::Fact> statisticsOf(const DownloadProgress &p)
{
    const bool done = p.phase == DownloadPhase::done;
    const bool active = !isTerminalPhase(p.phase);
    const qint64 elapsedSeconds = p.elapsedMs / 1000;

    QString downloaded = formatBytes(double(p.bytesReceived));
    if (p.totalBytes)
        downloaded += QStringLiteral(" of ") + (p.totalIsEstimate ? QStringLiteral("~") : QString())
                      + formatBytes(double(*p.totalBytes));

    // A running download shows the task's own speed, a completed one its average over whole
    // seconds: 10,000,000 bytes in 20,500 ms count as 20 s and give 500,000 bytes per second.
    // Under one second elapsedSeconds is 0, and the check prevents a division by zero.
    QString speed = kNone;
    if (active && p.speed > 0)
        speed = formatBytes(p.speed) + QStringLiteral("/s");
    else if (done && elapsedSeconds > 0)
        speed = formatBytes(double(p.bytesReceived) / double(elapsedSeconds)) + QStringLiteral("/s avg");

    QString timeLeft;
    if (done)
        timeLeft = QCoreApplication::translate("Downloads", "Done");
    else if (p.timeLeftSeconds)
        timeLeft = DownloadController::durationText(*p.timeLeftSeconds);
    else
        timeLeft = active ? QCoreApplication::translate("Downloads", "Measuring…") : kNone;

    const QString parts = p.partsTotal >= 1 ? QCoreApplication::translate("Downloads", "%1 of %2").arg(p.partsDone).arg(p.partsTotal) : kNone;

    QStringList quality;
    if (!p.resolution.isEmpty())
        quality << p.resolution;
    // Kept to one decimal: a bandwidth of 2,500,000 becomes "2.5 Mb/s". Zero adds nothing, and
    // with no resolution either the row shows kNone.
    if (p.bandwidth > 0)
        quality << QCoreApplication::translate("Downloads", "%1 Mb/s").arg(QString::number(double(p.bandwidth) / 1'000'000.0, 'f', 1));

    QString format = kNone;
    if (!p.extension.isEmpty()) {
        format = p.extension.toUpper();
        if (!p.sourceKind.isEmpty())
            format += QStringLiteral(" · ") + p.sourceKind;
    }

    return {
        {QCoreApplication::translate("Downloads", "Downloaded"), downloaded},
        {QCoreApplication::translate("Downloads", "Speed"), speed},
        {QCoreApplication::translate("Downloads", "Time left"), timeLeft},
        {QCoreApplication::translate("Downloads", "Elapsed"), DownloadController::durationText(elapsedSeconds)},
        {QCoreApplication::translate("Downloads", "Parts"), parts},
        {QCoreApplication::translate("Downloads", "Quality"), quality.isEmpty() ? kNone : quality.join(QStringLiteral(" · "))},
        {QCoreApplication::translate("Downloads", "Runtime"), p.runtimeSeconds >= 1 ? formatRuntime(p.runtimeSeconds) : kNone},
        {QCoreApplication::translate("Downloads", "Format"), format},
    };
}

} // namespace

DownloadController::DownloadController(QObject *parent)
    : QObject(parent)
    , m_statistics(new FactListModel(this))
    , m_information(new FactListModel(this))
    , m_buttons(new ActionButtonListModel(this))
{
    refreshTexts();
}

DownloadController::~DownloadController()
{
    // The order matters. Ending the lifetime first makes a record() that still waits for the
    // library return without touching this object. The task is disconnected before dispose(), so a
    // change reported during disposal cannot reach a half-destroyed controller.
    m_lifetime.end();
    if (m_holding)
        KeepAwake::instance().release(kHolder);
    if (m_task) {
        disconnect(m_task, nullptr, this, nullptr);
        m_task->dispose();
    }
    if (m_request)
        m_request->finish(m_progress.phase == DownloadPhase::done);
}

void DownloadController::setRequest(DownloadScreenRequest *request)
{
    // One controller runs one download: null, the same request again, or any request after the
    // task exists is ignored.
    if (m_request == request || m_task || !request)
        return;
    // Not ours to own: it goes by itself once finished.
    m_request = request;
    emit requestChanged();

    m_task = DownloadTask::create(request->request, this);
    // Connected before run(), because the task starts at once and may report changes before run()
    // returns. The copy taken next covers the state it had before the connection.
    connect(m_task, &DownloadTask::changed, this, &DownloadController::onTaskChanged);
    m_progress = m_task->progress();
    refreshTexts();
    KeepAwake::instance().hold(kHolder);
    m_holding = true;
    run();
}

QString DownloadController::title() const
{
    return m_request ? m_request->request.title : QString();
}

QString DownloadController::subtitle() const
{
    return m_request ? m_request->request.subtitle : QString();
}

QString DownloadController::poster() const
{
    return m_request ? m_request->request.poster.value_or(QString()) : QString();
}

QString DownloadController::stateLabel() const
{
    switch (m_progress.phase) {
    case DownloadPhase::resolving:
        return QCoreApplication::translate("Downloads", "PREPARING");
    case DownloadPhase::inspecting:
        return QCoreApplication::translate("Downloads", "CONNECTING");
    case DownloadPhase::downloading:
        return QCoreApplication::translate("Downloads", "DOWNLOADING");
    case DownloadPhase::finishing:
        return QCoreApplication::translate("Downloads", "FINISHING");
    case DownloadPhase::done:
        return QCoreApplication::translate("Downloads", "SAVED — READY TO WATCH");
    case DownloadPhase::failed:
        return QCoreApplication::translate("Downloads", "STOPPED");
    case DownloadPhase::cancelled:
        return QCoreApplication::translate("Downloads", "CANCELLED");
    }
    return QString();
}

QString DownloadController::accentColor() const
{
    switch (m_progress.phase) {
    case DownloadPhase::done:
        return QStringLiteral("#3DFFC0");
    case DownloadPhase::failed:
        return QStringLiteral("#FF4D6D");
    case DownloadPhase::cancelled:
        return QStringLiteral("#8AFFFFFF"); // white at 54 %
    default:
        return QStringLiteral("#29E7FF");
    }
}

QString DownloadController::percentText() const
{
    // Rounded down, so 0.999 still shows 99% and 100% appears only when the share reaches 1.0.
    if (m_progress.progress)
        return QString::number(int(std::floor(*m_progress.progress * 100.0))) + QLatin1Char('%');
    return active() ? QStringLiteral("…") : QString();
}

QStringList DownloadController::activity() const
{
    // Takes the last kActivityLines entries: a log of 8 is cut from index 3, while for a log of 3
    // the max() turns -2 into 0 and the whole log is shown.
    return m_progress.log.mid(std::max<qsizetype>(0, m_progress.log.size() - kActivityLines));
}

QString DownloadController::durationText(qint64 seconds)
{
    const qint64 h = seconds / 3600;
    // Counts all minutes, those of the hours included, hence the m % 60 below: 3900 seconds give h
    // = 1 and m = 65, shown as "1h 05m".
    const qint64 m = seconds / 60;
    if (h > 0)
        return QStringLiteral("%1h %2m").arg(h).arg(m % 60, 2, 10, QLatin1Char('0'));
    if (m < 1)
        return QStringLiteral("%1s").arg(seconds);
    return QStringLiteral("%1m %2s").arg(m).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void DownloadController::run()
{
    // The task is a parameter, not a capture: parameters are copied into the coroutine's frame,
    // while captures would be gone with the lambda after this statement. Nobody awaits the result,
    // so exceptions end here; the outcome is read from the phase in onTaskChanged().
    [](QPointer<DownloadTask> task) -> QCoro::Task<void> {
        try {
            if (task)
                co_await task->start();
        } catch (...) {
        }
    }(m_task);
}

void DownloadController::onTaskChanged()
{
    if (!m_task)
        return;
    m_progress = m_task->progress();
    // m_recording is not reset afterwards, so further changes in the done phase add no second
    // entry.
    if (m_progress.phase == DownloadPhase::done && !m_recording)
        record();
    // The second half of keepInBackground(): the handover waits until the paused task reaches a
    // terminal phase. A download that completed before the pause took effect is excluded, since it
    // needs no queue and is recorded here.
    if (m_backgrounding && isTerminalPhase(m_progress.phase) && m_progress.phase != DownloadPhase::done) {
        // Only now is the part file free: the queue continues it.
        m_backgrounding = false;
        DownloadManager *manager = m_manager ? m_manager.data() : &DownloadManager::instance();
        const DownloadRequest &r = m_request->request;
        manager->enqueue(r, r.source, m_progress.finalPath.value_or(QString()));
        refreshTexts();
        emit changed();
        close();
        return;
    }
    refreshTexts();
    emit changed();
}

void DownloadController::record()
{
    m_recording = true;
    const DownloadRequest &r = m_request->request;
    DownloadEntry e;
    e.id = r.id;
    e.kind = r.kind;
    e.title = r.title;
    e.subtitle = r.subtitle;
    e.poster = r.poster;
    e.serviceId = r.serviceId;
    e.serviceName = r.serviceName;
    e.filePath = m_progress.finalPath.value_or(QString());
    e.bytes = m_progress.bytesReceived;
    e.duration = m_progress.runtimeSeconds;
    e.resolution = m_progress.resolution;
    e.sourceHost = m_progress.host;
    e.savedAt = Clock::current().now().toLocalTime();

    QPointer<DownloadLibrary> library = m_library ? m_library.data() : &DownloadLibrary::instance();
    // self is a plain pointer that may dangle once co_await returns, so the guard is checked
    // before it is used. The entry and the library pointer are parameters, which keeps them alive
    // in the coroutine's frame.
    [](DownloadController *self, Lifetime::Guard alive, QPointer<DownloadLibrary> library,
       DownloadEntry e) -> QCoro::Task<void> {
        try {
            if (library)
                co_await library->add(e);
        } catch (const std::exception &ex) {
            // The file is saved; only the list could not be written.
            qCWarning(lcDownloadScreen) << "could not record the download:" << ex.what();
        } catch (...) {
        }
        if (!alive)
            co_return;
        // Reached after a failed write too, so the download can still be played: setting m_entry
        // is what enables "Play now" in refreshTexts().
        self->m_entry = e;
        self->refreshTexts();
        emit self->recordedChanged();
    }(this, m_lifetime.guard(), library, e);
}

void DownloadController::refreshTexts()
{
    m_statistics->setFacts(statisticsOf(m_progress));
    const QString serviceName = m_request ? m_request->request.serviceName : QString();
    m_information->setFacts({
        {QCoreApplication::translate("Downloads", "Service"), serviceName.isEmpty() ? kNone : serviceName},
        {QCoreApplication::translate("Downloads", "Video server"), m_progress.host.isEmpty() ? kNone : m_progress.host},
        {QCoreApplication::translate("Downloads", "Saving to"), m_progress.finalPath.value_or(DownloadLibrary::folderPath())},
    });
    using B = ActionButtonListModel::Button;
    switch (m_progress.phase) {
    case DownloadPhase::done:
        m_buttons->setButtons({
            B{QStringLiteral("play"), QCoreApplication::translate("Downloads", "Play now"), QStringLiteral("primary"), QStringLiteral("▶"),
              m_entry.has_value()},
            B{QStringLiteral("reveal"), QCoreApplication::translate("Downloads", "Show in folder"), QStringLiteral("plain"),
              QStringLiteral("❐"), true},
            B{QStringLiteral("close"), QCoreApplication::translate("Downloads", "Done"), QStringLiteral("plain"), QStringLiteral("✓"), true},
        });
        break;
    case DownloadPhase::failed:
    case DownloadPhase::cancelled:
        m_buttons->setButtons({
            B{QStringLiteral("retry"), QCoreApplication::translate("Downloads", "Try again"), QStringLiteral("primary"), QStringLiteral("↻"),
              true},
            B{QStringLiteral("close"), QCoreApplication::translate("Downloads", "Close"), QStringLiteral("plain"), QStringLiteral("✕"), true},
        });
        break;
    // The phases in which the download still runs. Handing over to the queue needs an id, because
    // the queue's downloads are addressed by it.
    default:
        m_buttons->setButtons({
            B{QStringLiteral("stop"), QCoreApplication::translate("Downloads", "Stop download"), QStringLiteral("danger"), QStringLiteral("■"),
              true},
            B{QStringLiteral("background"), QCoreApplication::translate("Downloads", "Keep downloading in the background"), QStringLiteral("plain"),
              QStringLiteral("⇲"), m_request && !m_request->request.id.isEmpty()},
        });
    }
}

void DownloadController::requestStop()
{
    if (isTerminalPhase(m_progress.phase)) {
        close();
        return;
    }
    if (m_confirmingStop)
        return;
    m_confirmingStop = true;
    emit confirmingStopChanged();
}

void DownloadController::answerStop(bool stop)
{
    if (!m_confirmingStop)
        return;
    m_confirmingStop = false;
    emit confirmingStopChanged();
    // The download may end while the question is open; active() then keeps a late yes from
    // cancelling it.
    if (stop && m_task && active())
        m_task->cancel();
}

void DownloadController::trigger(const QString &action)
{
    // Only the buttons offered now count, so an action that does not belong to the current phase
    // does nothing. buttons() returns a copy, so a handler that replaces the list does not disturb
    // this loop.
    for (const ActionButtonListModel::Button &b : m_buttons->buttons()) {
        if (b.action != action)
            continue;
        if (!b.enabled)
            return;
        if (action == QLatin1String("stop"))
            requestStop();
        else if (action == QLatin1String("play"))
            playNow();
        else if (action == QLatin1String("reveal"))
            showInFolder();
        else if (action == QLatin1String("retry"))
            tryAgain();
        else if (action == QLatin1String("background"))
            keepInBackground();
        else if (action == QLatin1String("close"))
            close();
        return;
    }
}

void DownloadController::playNow()
{
    if (!m_entry)
        return;
    PlayerRequest *request = PlayerRequest::forFile(m_entry->filePath, playerTitle(m_entry->title, m_entry->subtitle),
                                                    &Navigation::instance());
    request->setWatchItem(watch_items::forDownload(*m_entry));
    Navigation::instance().openPlayer(request);
}

void DownloadController::showInFolder()
{
    (void)DownloadLibrary::reveal(m_progress.finalPath.value_or(QString()));
}

void DownloadController::tryAgain()
{
    const DownloadPhase phase = m_progress.phase;
    // The same task is started again, so the connection made in setRequest() still delivers its
    // changes. The phase check keeps run() from starting a task that is already running.
    if (!m_task || (phase != DownloadPhase::failed && phase != DownloadPhase::cancelled))
        return;
    KeepAwake::instance().hold(kHolder);
    m_holding = true;
    run();
}

void DownloadController::keepInBackground()
{
    if (!m_task || !m_request || !active() || m_backgrounding)
        return;
    // Set before pause(), which may report its change at once; onTaskChanged() would otherwise
    // treat it as an ordinary stop and hand nothing over.
    m_backgrounding = true;
    // Withdraws an open stop question, so that a later answer cannot cancel the download during
    // the handover.
    m_confirmingStop = false;
    emit confirmingStopChanged();
    m_task->pause();
}

void DownloadController::close()
{
    // m_closing stays set, so repeated presses go back one screen and not several.
    if (m_closing || !isTerminalPhase(m_progress.phase))
        return;
    m_closing = true;
    emit closingChanged();
    Navigation::instance().back();
}
