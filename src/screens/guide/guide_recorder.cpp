/*
 * Turns the guide's focused cell into a list of recording choices and carries out the one picked.
 * focus() reads the grid anew on each call and choices() builds on it; hint(), request() and
 * choose() all go through choices(), so the hint, the menu and the accepted keys follow the same
 * rules. Scheduled recordings are recognised by an id rebuilt from service, channel name and start
 * time, so no list of them is kept here.
 */
#include "guide_recorder.h"

#include "core/clock.h"
#include "downloads/recordings.h"
#include "ui/download_sources.h"
#include "ui/navigation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

namespace {

QString clockText(qint64 t)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(t).time(), QLocale::ShortFormat);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("Guide", text);
}

QVariantMap choice(const QString &key, const QString &label)
{
    return QVariantMap{{QStringLiteral("key"), key}, {QStringLiteral("label"), label}};
}

} // namespace

GuideRecorder::GuideRecorder(QObject *parent)
    : QObject(parent)
{
}

void GuideRecorder::setController(GuideController *controller)
{
    if (controller == m_controller)
        return;
    m_controller = controller;
    // Falls back to the shared instance when none was given; this has to come before the
    // controller and the signal connection below use it.
    if (!m_recordings)
        m_recordings = &Recordings::instance();
    if (m_controller) {
        m_controller->setRecordings(m_recordings);
        connect(m_controller, &GuideController::focusChanged, this, &GuideRecorder::hintChanged);
    }
    // The recordings object usually stays the same when the controller changes; without
    // UniqueConnection a second call would make each change emit hintChanged twice.
    connect(m_recordings, &Recordings::changed, this, &GuideRecorder::hintChanged, Qt::UniqueConnection);
    emit controllerChanged();
    emit hintChanged();
}

QString GuideRecorder::hint() const
{
    const QVariantList offered = choices();
    if (offered.isEmpty())
        return QString();
    // The first choice is enough to tell: "stop" and "unschedule" are offered alone, while
    // "schedule", "end" and "0" all come out as "record".
    const QString first = offered.first().toMap().value(QStringLiteral("key")).toString();
    return first == QLatin1String("stop") || first == QLatin1String("unschedule") ? first : QStringLiteral("record");
}

QString GuideRecorder::scheduleId(const QString &serviceId, const QString &channelName, qint64 start)
{
    // For service "a", channel "News" and start 1700000000 this gives
    // "a:recording:News:1700000000". Storing, finding and dropping a recording must all build it
    // the same way, or an existing one is not found.
    return serviceId + QStringLiteral(":recording:") + channelName + QLatin1Char(':') + QString::number(start);
}

QString GuideRecorder::serviceId() const
{
    AppState *state = m_controller ? m_controller->appState() : nullptr;
    return state ? state->activeServiceId().value_or(QString()) : QString();
}

GuideRecorder::Focus GuideRecorder::focus() const
{
    Focus f;
    if (!m_controller)
        return f;
    const GuideGrid &grid = m_controller->grid();
    const GuideGrid::Cell cell = grid.focusedCell();
    if (cell.row < 0 || cell.row >= grid.rowCount())
        return f;
    const GuideGrid::Row &row = grid.rows().at(cell.row);
    f.channel = row.channel;
    f.start = cell.start;
    f.stop = cell.stop;
    // Points into the grid's own list, so a Focus must not be kept once the rows or their
    // programmes change.
    if (cell.programme >= 0)
        f.programme = &row.programmes.at(cell.programme);
    const qint64 now = grid.now();
    // A gap at the current moment counts as on air too, with no programme and the gap's half hour
    // as its times. Cells already over keep Kind::none.
    if (cell.start <= now && now < cell.stop)
        f.kind = Kind::onAir;
    // A stretch without a programme ahead has no times worth keeping.
    else if (cell.start > now && f.programme)
        f.kind = Kind::ahead;
    return f;
}

QString GuideRecorder::runningOn(const LiveChannel &channel) const
{
    if (!m_recordings)
        return QString();
    for (const RunningRecording &r : m_recordings->running()) {
        // Matches by channel name, and passes over listed entries that isRecording() does not
        // confirm.
        if (r.channelName == channel.name && m_recordings->isRecording(r.id))
            return r.id;
    }
    return QString();
}

bool GuideRecorder::isScheduled(const Focus &f) const
{
    if (!m_recordings || !f.programme)
        return false;
    // f.start is the programme's own start without the margin, the same value choose() puts in the
    // id.
    const QString id = scheduleId(serviceId(), f.channel.name, f.start);
    for (const ScheduledRecording &r : m_recordings->scheduled()) {
        if (r.id == id)
            return true;
    }
    return false;
}

QVariantList GuideRecorder::choices() const
{
    const Focus f = focus();
    QVariantList out;
    if (f.kind == Kind::none || !m_controller || !m_controller->appState())
        return out;
    if (f.kind == Kind::ahead) {
        if (isScheduled(f)) {
            out << choice(QStringLiteral("unschedule"), tr("Don't record it"));
        } else {
            // The label shows the times with margins: a programme from 20:00 to 21:00 reads 19:58
            // to 21:05.
            const qint64 from = f.start - 60 * kMarginBeforeMinutes;
            const qint64 until = f.stop + 60 * kMarginAfterMinutes;
            out << choice(QStringLiteral("schedule"), tr("Record it: %1 – %2").arg(clockText(from), clockText(until)));
        }
        return out;
    }
    // A running recording replaces the other choices, so a second one on the same channel cannot
    // be started from this menu.
    if (!runningOn(f.channel).isEmpty()) {
        out << choice(QStringLiteral("stop"), tr("Stop recording"));
        return out;
    }
    // A gap has no end worth recording to, so it gets just the fixed lengths.
    if (f.programme)
        out << choice(QStringLiteral("end"),
                      tr("Until it ends (%1)").arg(clockText(f.stop + 60 * kMarginAfterMinutes)));
    // These keys are minutes, parsed as a number in choose(); "0" stands for no set length.
    out << choice(QStringLiteral("0"), tr("Until I stop it")) << choice(QStringLiteral("30"), tr("30 min"))
        << choice(QStringLiteral("60"), tr("1 hour")) << choice(QStringLiteral("120"), tr("2 hours"));
    return out;
}

bool GuideRecorder::request()
{
    if (!choices().isEmpty())
        return true;
    // With no focused row there is nothing to explain, so it returns false without a message.
    if (m_controller && m_controller->grid().focusedCell().row >= 0)
        Navigation::instance().showMessage(tr("Only a programme on air or still to come can be recorded."));
    return false;
}

void GuideRecorder::choose(const QString &key)
{
    const Focus f = focus();
    bool known = false;
    // The cell may have gone off air or the focus moved since the menu opened, so the key is
    // checked against what is offered now.
    for (const QVariant &c : choices())
        known = known || c.toMap().value(QStringLiteral("key")).toString() == key;
    // A known key also means choices() found a controller and an app state, which the lines below
    // dereference.
    if (!known || !m_recordings)
        return;
    Navigation &nav = Navigation::instance();
    AppState *state = m_controller->appState();
    const QString title = f.programme ? f.programme->title : QString();

    if (key == QLatin1String("stop")) {
        m_recordings->stop(runningOn(f.channel));
        nav.showMessage(tr("Recording stopped; it is kept in Downloads."));
        return;
    }
    if (key == QLatin1String("unschedule")) {
        // Rebuilds the id that schedule() was given, so the same stop() call drops a recording
        // that is still to come.
        m_recordings->stop(scheduleId(serviceId(), f.channel.name, f.start));
        nav.showMessage(tr("%1 will not be recorded.").arg(title));
        return;
    }

    ScheduledRecording r;
    r.serviceId = serviceId();
    r.channelName = f.channel.name;
    r.programme = title;
    r.source = download_sources::forLive(f.channel);
    if (key == QLatin1String("schedule") || key == QLatin1String("end")) {
        // Kept in the store like any scheduled one: a programme on air starts
        // at once and runs until its end and the margin.
        r.id = scheduleId(r.serviceId, r.channelName, f.start);
        // Start and stop go in without margins, which travel in their own fields; adding them here
        // as well would count them twice.
        r.start = QDateTime::fromSecsSinceEpoch(f.start, Qt::UTC);
        r.stop = QDateTime::fromSecsSinceEpoch(f.stop, Qt::UTC);
        r.marginBeforeMinutes = kMarginBeforeMinutes;
        r.marginAfterMinutes = kMarginAfterMinutes;
        if (!m_recordings->schedule(r)) {
            nav.showMessage(tr("This programme could not be set to record."));
            return;
        }
        // Margins are added again for the text alone: for 20:00-21:00, "end" names 21:05 and
        // "schedule" names 19:58.
        nav.showMessage(key == QLatin1String("end")
                            ? tr("Recording %1 until %2; it is kept in Downloads.").arg(title, clockText(f.stop + 60 * kMarginAfterMinutes))
                            : tr("%1 will be recorded from %2. Pelicore must be open then.")
                                  .arg(title, clockText(f.start - 60 * kMarginBeforeMinutes)));
        return;
    }

    bool number = false;
    const int minutes = key.toInt(&number);
    if (!number || minutes < 0)
        return;
    // From here on the recording starts at once and is not scheduled, so r has no id, start or
    // stop; it carries the service, names and source for finding the link.
    LinkProvider link = download_sources::resolveLive(QPointer<AppState>(state), r);
    if (!link)
        return;
    // Stays empty for "0", so no length is passed; "30" becomes 1800 seconds.
    std::optional<std::chrono::seconds> length;
    if (minutes > 0)
        length = std::chrono::minutes(minutes);
    m_recordings->recordNow(r.channelName, title, std::move(link), length, r.serviceId);
    nav.showMessage(tr("Recording %1; it is kept in Downloads.").arg(f.channel.displayName()));
}
