/*
 * Runs the TV guide: a grid of channels against time with one focused cell, a live preview and
 * actions on programmes. Loading fills the channel list, recompute() filters and sorts it into the
 * grid, and pumpFetches() asks for programmes row by row near the visible rows, a limited number
 * at once. Key moves change the grid's focus, after which afterFocusMove() scrolls the time view,
 * repaints rows and schedules the preview. Coroutines hold a lifetime guard, and the loading ones
 * also a load token, so a late reply for a gone screen or an older load is dropped.
 */
#include "guide_controller.h"
#include "guide_recorder.h"
#include <QCoreApplication>

#include "core/clock.h"
#include "downloads/recordings.h"
#include "proxy/stream_proxy.h"
#include "providers/backend_exception.h"
#include "ui/browser/favorites_category.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/request_finished.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>
#include <exception>

namespace {

qint64 nowSeconds()
{
    return Clock::current().now().toSecsSinceEpoch();
}

QString clockText(qint64 t)
{
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(t).time(), QLocale::ShortFormat);
}

} // namespace

GuideController::GuideController(QObject *parent)
    : QObject(parent), m_preview(new LivePreview(this)), m_launcher(m_preview)
{
    m_preview->setActive(m_active);
    // The same categories and sort as the Live TV screen.
    m_browser.configure({{{QString(), QCoreApplication::translate("Guide", "All Channels"), false}, favorites::category()},
                         sortmode::liveModes(),
                         QStringLiteral("live")});
    connect(&m_browser, &CategoryBrowser::selectedRowChanged, this, &GuideController::selectedRowChanged);
    connect(&m_browser, &CategoryBrowser::opened, this, &GuideController::pickCategory);
    connect(&m_browser, &CategoryBrowser::stateChanged, this, [this](bool adultHiddenChanged, bool favoritesChanged) {
        if (adultHiddenChanged || (favoritesChanged && m_browser.favoritesSelected()))
            recompute();
    });
    m_rows.setReader([this](int row, int role) { return rowData(row, role); });
    m_grid.reset(nowSeconds());
    // Starts the view one full slot before the slot that holds now, but not before the grid
    // begins. With 30-minute slots, 20:47 is cut to 20:30 and the view starts at 20:00.
    m_viewStart = std::max(m_grid.lowerBound(), m_grid.now() - m_grid.now() % GuideGrid::kSlot - GuideGrid::kSlot);
}

GuideController::~GuideController()
{
    // Ends the guards first, so a coroutine that resumes later sees the screen gone and does not
    // touch its members.
    m_lifetime.end();
    m_tick.cancel();
}

void GuideController::setAppState(AppState *state)
{
    // Works once: the first non-null state starts the clock tick and the load, and later calls
    // return here.
    if (state == m_state || m_started || !state)
        return;
    m_state = state;
    m_started = true;
    m_preview->setAppState(state);
    connect(&state->reminders(), &Reminders::revisionChanged, this, [this] {
        m_rows.allChanged({GuideRowListModel::BlocksRole});
        emit focusChanged();
    });
    emit appStateChanged();
    m_browser.start(state);
    scheduleTick();
    load();
}

void GuideController::setRecordings(Recordings *recordings)
{
    if (recordings == m_recordings)
        return;
    if (m_recordings)
        disconnect(m_recordings, nullptr, this, nullptr);
    m_recordings = recordings;
    if (recordings)
        connect(recordings, &Recordings::changed, this, [this] { m_rows.allChanged({GuideRowListModel::BlocksRole}); });
    m_rows.allChanged({GuideRowListModel::BlocksRole});
}

void GuideController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    m_preview->setActive(active);
    emit activeChanged();
    if (!active) {
        m_browser.relock();
        m_preview->stop();
        return;
    }
    if (const GuideGrid::Row *r = m_grid.row(m_grid.focusRow()))
        m_preview->schedule(r->channel);
    emit focusGridRequested();
}

void GuideController::scheduleTick()
{
    // Runs once and arms itself again from the callback, so the beat lasts until the destructor
    // cancels it.
    m_tick.start(this, std::chrono::seconds(30), [this] {
        setNow(nowSeconds());
        scheduleTick();
    });
}

void GuideController::setNow(qint64 now)
{
    // The view start is left alone, so the now position moves across the view. Rows are repainted
    // because the past, live and future kinds and the now and next titles depend on the clock.
    m_grid.setNow(now);
    emit viewChanged();
    m_rows.allChanged({GuideRowListModel::BlocksRole, GuideRowListModel::NowTitleRole, GuideRowListModel::NextTitleRole});
    emit focusChanged();
}

// ---- loading

void GuideController::load()
{
    if (m_state)
        runLoad();
}

// Loads categories, then channels, and rebuilds the grid. On failure the old channels and rows
// stay and the error text is set; a newer call makes this one return after its current wait.
QCoro::Task<void> GuideController::runLoad()
{
    const auto alive = m_lifetime.guard();
    const int token = ++m_loadToken;
    // Row fetches of an older load return without lowering the counter, so it is set to zero here;
    // otherwise their slots would stay taken.
    m_inFlight = 0;
    m_loading = true;
    m_error.clear();
    emit loadingChanged();
    emit errorChanged();
    QList<Category> loaded;
    QList<LiveChannel> all;
    std::exception_ptr failure;
    try {
        if (!m_state)
            throw ApiNotReady();
        loaded = co_await m_state->api().liveCategories();
        if (!alive || token != m_loadToken)
            co_return;
        if (!m_state)
            throw ApiNotReady();
        all = co_await m_state->api().liveChannels();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || token != m_loadToken)
        co_return;
    m_loading = false;
    if (failure) {
        m_error = failureText(failure);
        emit errorChanged();
        emit loadingChanged();
        co_return;
    }
    m_all = all;
    // A retry asks every guide again.
    m_grid.setChannels({});
    m_browser.setCategories(loaded);
    m_browser.setSelectedRow(0);
    recompute();
    emit loadingChanged();
    emit focusGridRequested();
}

void GuideController::recompute()
{
    const Category *category = m_browser.selected();
    QList<LiveChannel> shown;
    if (category) {
        const ContentFilter filter = m_browser.filter();
        if (category->id == favorites::categoryId()) {
            shown = filter.favoriteChannels(m_all, m_browser.favoriteChannelIds());
        } else {
            QList<LiveChannel> list;
            for (const LiveChannel &c : std::as_const(m_all))
                if (category->id.isEmpty() || c.inCategory(category->id))
                    list.append(c);
            shown = filter.channelsIn(*category, list);
        }
        shown = applySort(shown, m_browser.sort());
    }
    m_grid.setChannels(shown);
    m_rows.resetRows(m_grid.rowCount());
    m_firstVisible = 0;
    // Until the view reports its rows, the first 12 count as visible. Five channels give a last
    // row of 4, and none give -1, for which pumpFetches() finds no row to ask for.
    m_lastVisible = std::min(m_grid.rowCount(), 12) - 1;
    pumpFetches();
    emit focusChanged();
    if (const GuideGrid::Row *r = m_grid.row(m_grid.focusRow()); r && m_active)
        m_preview->schedule(r->channel);
}

// Drops the programmes of rows far from the view, then asks for rows that came near. A dropped row
// has requested cleared, so it is fetched again when it returns; failed rows and those still
// waiting are left as they are.
void GuideController::setVisibleRows(int first, int last)
{
    m_firstVisible = std::max(0, first);
    m_lastVisible = std::min(last, m_grid.rowCount() - 1);
    for (int i = 0; i < m_grid.rowCount(); ++i) {
        if (i >= m_firstVisible - kKeepAround && i <= m_lastVisible + kKeepAround) {
            // Jumps over the kept range: with rows 40 to 51 visible and a margin of 10, i goes
            // from 30 to 61. The margin must be at least the 3 rows pumpFetches() loads ahead, or
            // those would be dropped and asked for again.
            i = std::max(i, m_lastVisible + kKeepAround);
            continue;
        }
        GuideGrid::Row *r = m_grid.row(i);
        if (r->loaded && !r->failed) {
            r->programmes = QList<EpgEntry>();
            r->loaded = false;
            r->requested = false;
            m_rows.rowChanged(i);
        }
    }
    pumpFetches();
}

// Starts fetches until kMaxInFlight are running; fetchRow() calls this again when its reply is in,
// so waiting rows get their turn without a stored queue. With rows 10 to 21 visible in a long list
// the order is 10 to 21, then 7, 8, 9, 22, 23, 24.
void GuideController::pumpFetches()
{
    // The rows in view first, then a few beyond them on each side.
    const int from = std::max(0, m_firstVisible - 3);
    const int to = std::min(m_grid.rowCount() - 1, m_lastVisible + 3);
    QList<int> order;
    for (int i = m_firstVisible; i <= std::min(to, m_lastVisible); ++i)
        order.append(i);
    for (int i = from; i <= to; ++i)
        if (i < m_firstVisible || i > m_lastVisible)
            order.append(i);
    for (int i : order) {
        if (m_inFlight >= kMaxInFlight)
            return;
        GuideGrid::Row *r = m_grid.row(i);
        // A failed row keeps requested set, so scrolling does not ask for it again.
        if (!r || r->requested)
            continue;
        // Marked and counted before the call, because fetchRow() runs at once up to its first wait
        // and may lower the counter or come back into this method before it returns.
        r->requested = true;
        ++m_inFlight;
        m_fetched.append(r->channel.id);
        m_rows.rowChanged(i);
        fetchRow(r->channel.id, m_loadToken);
    }
}

// Carries the channel id rather than the row number, since sorting, filtering or another category
// can move the row while the reply is on its way; the row is looked up again afterwards.
QCoro::Task<void> GuideController::fetchRow(qint64 channelId, int token)
{
    const auto alive = m_lifetime.guard();
    const int at = m_grid.rowOf(channelId);
    if (at < 0 || !m_state) {
        --m_inFlight;
        co_return;
    }
    const LiveChannel channel = m_grid.rows().at(at).channel;
    QList<EpgEntry> programmes;
    bool failed = false;
    try {
        if (!m_state)
            throw ApiNotReady();
        programmes = co_await m_state->api().guide(channel, m_grid.lowerBound(), m_grid.upperBound());
    } catch (...) {
        failed = true;
    }
    // An outdated fetch leaves the counter alone: runLoad() has already set it to zero, and
    // lowering it would let too many fetches run.
    if (!alive || token != m_loadToken)
        co_return;
    --m_inFlight;
    const int row = m_grid.rowOf(channelId);
    if (GuideGrid::Row *r = m_grid.row(row)) {
        if (failed)
            r->failed = true;
        else
            m_grid.setProgrammes(row, std::move(programmes));
        m_rows.rowChanged(row);
        if (row == m_grid.focusRow())
            emit focusChanged();
    }
    pumpFetches();
}

// ---- categories

void GuideController::selectCategory(int row)
{
    const auto &list = m_browser.categories();
    if (row < 0 || row >= list.size())
        return;
    // Comes before the test for a repeated pick, so the lock is handled for a category that is
    // already selected too.
    m_browser.relockUnlessAdult(list.at(row));
    if (m_browser.isSelected(row))
        return;
    m_browser.setSelectedRow(row);
    recompute();
}

void GuideController::openCategory(int row)
{
    m_browser.open(row, false);
}

void GuideController::pickCategory(int row, bool)
{
    selectCategory(row);
    emit focusGridRequested();
}

// ---- the time axis

void GuideController::setViewSpan(qint64 seconds)
{
    // Cuts the span to whole slots, from one slot up to 12 hours. With 30-minute slots, 10000
    // seconds become 9000. The lower bound also keeps the span from being zero, as positions are
    // divided by it.
    seconds = std::clamp<qint64>(seconds - seconds % GuideGrid::kSlot, GuideGrid::kSlot, 12 * 3600);
    if (seconds == m_viewSpan)
        return;
    m_viewSpan = seconds;
    followFocus();
    emit viewChanged();
    m_rows.allChanged({GuideRowListModel::BlocksRole});
}

qreal GuideController::nowPosition() const
{
    // A fraction of the view: with a start of 20:00 and a span of two hours, 20:30 gives 0.25. It
    // falls below 0 or reaches 1 and more when now is outside the view.
    return qreal(m_grid.now() - m_viewStart) / qreal(m_viewSpan);
}

QVariantList GuideController::timeMarks() const
{
    QVariantList out;
    for (qint64 t = m_viewStart; t < m_viewStart + m_viewSpan; t += GuideGrid::kSlot)
        out.append(QVariantMap{{QStringLiteral("position"), qreal(t - m_viewStart) / qreal(m_viewSpan)},
                               {QStringLiteral("text"), clockText(t)}});
    return out;
}

QString GuideController::dayText() const
{
    // Goes by the start of the view, so one that starts at 23:30 yesterday is labelled with
    // yesterday's date although it runs into today.
    const QDate day = QDateTime::fromSecsSinceEpoch(m_viewStart).date();
    const QDate today = QDateTime::fromSecsSinceEpoch(m_grid.now()).date();
    if (day == today)
        return QStringLiteral("Today");
    return QLocale().toString(day, QStringLiteral("ddd d MMM"));
}

// Scrolls just far enough to show the slot that holds the focus. With 30-minute slots and a view
// from 20:00 to 22:00, a focus at 22:10 lies in the 22:00 slot, so the view becomes 20:30 to
// 22:30. A focus before the view makes its slot the first one.
void GuideController::followFocus()
{
    const qint64 t = m_grid.focusTime();
    const qint64 slot = t - (t - m_grid.lowerBound()) % GuideGrid::kSlot;
    qint64 start = m_viewStart;
    if (t < start)
        start = slot;
    else if (t >= start + m_viewSpan)
        start = slot - m_viewSpan + GuideGrid::kSlot;
    // The inner max keeps the upper limit from falling below the lower one when the span is longer
    // than the grid; std::clamp is undefined for reversed limits.
    start = std::clamp(start, m_grid.lowerBound(), std::max(m_grid.lowerBound(), m_grid.upperBound() - m_viewSpan));
    if (start == m_viewStart)
        return;
    m_viewStart = start;
    emit viewChanged();
    m_rows.allChanged({GuideRowListModel::BlocksRole});
}

// ---- focus

void GuideController::afterFocusMove(int oldRow)
{
    // Callers read the focus row before they move and pass it as oldRow, so that the row losing
    // the focus is repainted too. The preview is scheduled on a change of row, so moving through
    // time on one channel leaves it alone.
    followFocus();
    m_rows.rowChanged(oldRow);
    if (m_grid.focusRow() != oldRow)
        m_rows.rowChanged(m_grid.focusRow());
    emit focusChanged();
    const GuideGrid::Row *r = m_grid.row(m_grid.focusRow());
    if (r && m_grid.focusRow() != oldRow && m_active)
        m_preview->schedule(r->channel);
}

bool GuideController::moveLeft()
{
    const int old = m_grid.focusRow();
    if (!m_grid.moveLeft())
        return false;
    afterFocusMove(old);
    return true;
}

bool GuideController::moveRight()
{
    const int old = m_grid.focusRow();
    if (!m_grid.moveRight())
        return false;
    afterFocusMove(old);
    return true;
}

bool GuideController::moveUp()
{
    return pageUp(1);
}

bool GuideController::moveDown()
{
    return pageDown(1);
}

bool GuideController::pageUp(int rowsPerPage)
{
    const int old = m_grid.focusRow();
    // At least one row, so a page size of zero or less still moves up instead of standing still or
    // turning around.
    if (!m_grid.moveRows(-std::max(1, rowsPerPage)))
        return false;
    afterFocusMove(old);
    return true;
}

bool GuideController::pageDown(int rowsPerPage)
{
    const int old = m_grid.focusRow();
    if (!m_grid.moveRows(std::max(1, rowsPerPage)))
        return false;
    afterFocusMove(old);
    return true;
}

void GuideController::focusNow()
{
    const int old = m_grid.focusRow();
    m_grid.focusNow();
    // "Now" sits half an hour into the view.
    const qint64 now = m_grid.now();
    m_viewStart = std::max(m_grid.lowerBound(), now - (now - m_grid.lowerBound()) % GuideGrid::kSlot - GuideGrid::kSlot);
    emit viewChanged();
    m_rows.allChanged({GuideRowListModel::BlocksRole});
    afterFocusMove(old);
}

void GuideController::focusAt(int row, qreal position)
{
    const int old = m_grid.focusRow();
    // The cap keeps the right edge inside the view: at 1.0 the time would equal the end of the
    // view and followFocus() would scroll. In a two-hour view 0.999 gives second 7192 of 7200.
    m_grid.focus(row, m_viewStart + qint64(std::clamp(position, 0.0, 0.999) * qreal(m_viewSpan)));
    afterFocusMove(old);
}

// ---- what the view reads

QVariantList GuideController::blocksOf(int index) const
{
    QVariantList out;
    const GuideGrid::Row &r = m_grid.rows().at(index);
    const qint64 from = m_viewStart;
    const qint64 to = m_viewStart + m_viewSpan;
    const GuideGrid::Cell focused = m_grid.focusedCell();
    const bool focusedRow = index == m_grid.focusRow();
    const Reminders *reminders = m_state ? &m_state->reminders() : nullptr;
    // Programmes set to record on this row, and whether the channel records now.
    QSet<QString> planned;
    bool recordingNow = false;
    if (m_recordings) {
        for (const ScheduledRecording &s : m_recordings->scheduled())
            planned.insert(s.id);
        // Matched by channel name, not by programme, so whatever is live on that channel counts as
        // being recorded.
        for (const RunningRecording &running : m_recordings->running())
            recordingNow = recordingNow || running.channelName == r.channel.name;
    }
    const QString service = m_state ? m_state->activeServiceId().value_or(QString()) : QString();
    // Clips a block to the view and skips it when nothing is left. A programme from 19:30 to 20:30
    // in a view from 20:00 to 22:00 gets position 0 and width 0.25. Its kind and schedule id come
    // from the unclipped times, so one that began before the view keeps its recording mark.
    auto add = [&](const QString &title, qint64 start, qint64 stop, bool isFocused, bool reminder, bool real) {
        const qint64 a = std::max(start, from);
        const qint64 b = std::min(stop, to);
        if (b <= a)
            return;
        const qint64 now = m_grid.now();
        const QString kind = stop <= now ? QStringLiteral("past")
            : start <= now           ? QStringLiteral("live")
                                     : QStringLiteral("future");
        out.append(QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("position"), qreal(a - from) / qreal(m_viewSpan)},
                               {QStringLiteral("width"), qreal(b - a) / qreal(m_viewSpan)},
                               {QStringLiteral("focused"), isFocused},
                               {QStringLiteral("kind"), kind},
                               {QStringLiteral("reminder"), reminder},
                               {QStringLiteral("recording"),
                                real && (planned.contains(GuideRecorder::scheduleId(service, r.channel.name, start))
                                         || (recordingNow && kind == QLatin1String("live")))},
                               {QStringLiteral("real"), real}});
    };
    // Programmes are sorted: skip to the first ending after the view starts.
    auto it = std::upper_bound(r.programmes.begin(), r.programmes.end(), from,
                               [](qint64 t, const EpgEntry &e) { return t < *e.stopSeconds; });
    // Stops at the first programme that starts at or after the end of the view, which relies on
    // start order. The times are read without a test, so the grid's entries must have both.
    for (; it != r.programmes.end() && *it->startSeconds < to; ++it) {
        const int i = int(it - r.programmes.begin());
        add(it->title, *it->startSeconds, *it->stopSeconds, focusedRow && focused.programme == i,
            reminders && reminders->has(r.channel.id, *it->startSeconds), true);
    }
    // A focus outside any programme still needs something to draw, so the focused cell becomes one
    // block with a status text. real is false, which keeps the recording mark off it; other rows
    // get no block for their gaps.
    if (focusedRow && focused.programme < 0) {
        const QString text = r.failed ? QCoreApplication::translate("Guide", "Guide not available")
            : r.loaded               ? QCoreApplication::translate("Guide", "No information")
                                     : QCoreApplication::translate("Guide", "Loading…");
        add(text, focused.start, focused.stop, true, false, false);
    }
    return out;
}

QVariant GuideController::rowData(int row, int role) const
{
    if (row < 0 || row >= m_grid.rowCount())
        return {};
    const GuideGrid::Row &r = m_grid.rows().at(row);
    switch (role) {
    case GuideRowListModel::ChannelIdRole:
        return r.channel.id;
    case GuideRowListModel::NumberRole:
        return r.channel.number;
    case GuideRowListModel::NameRole:
        return r.channel.displayName();
    case GuideRowListModel::LogoRole:
        return r.channel.logoUrl.value_or(QString());
    case GuideRowListModel::LoadingRole:
        // A row still waiting for a free fetch slot is not requested yet and so does not count as
        // loading.
        return r.requested && !r.loaded && !r.failed;
    case GuideRowListModel::FailedRole:
        return r.failed;
    case GuideRowListModel::FocusedRole:
        return row == m_grid.focusRow();
    case GuideRowListModel::ArchiveRole:
        return r.channel.hasArchive;
    case GuideRowListModel::BlocksRole:
        return blocksOf(row);
    case GuideRowListModel::NowTitleRole:
    case GuideRowListModel::NextTitleRole: {
        const GuideGrid::Cell cell = m_grid.cellAt(row, m_grid.now());
        int index = cell.programme;
        if (role == GuideRowListModel::NextTitleRole) {
            // The next programme after the one on air (or after the gap).
            const qint64 after = cell.stop;
            // Stays -1 when no later programme exists, which gives an empty title. The search uses
            // at or after, so a programme from 20:45 follows one that stops at 20:45.
            index = -1;
            for (int i = 0; i < r.programmes.size(); ++i)
                if (*r.programmes.at(i).startSeconds >= after) {
                    index = i;
                    break;
                }
        }
        return index >= 0 ? r.programmes.at(index).title : QString();
    }
    default:
        return {};
    }
}

QString GuideController::focusedTitle() const
{
    if (const EpgEntry *e = m_grid.focusedProgramme())
        return e->title;
    const GuideGrid::Row *r = m_grid.rows().isEmpty() ? nullptr : &m_grid.rows().at(m_grid.focusRow());
    if (!r)
        return QString();
    return r->failed ? QCoreApplication::translate("Guide", "Guide not available") : r->loaded ? QCoreApplication::translate("Guide", "No information")
                                                                         : QCoreApplication::translate("Guide", "Loading…");
}

QString GuideController::focusedDescription() const
{
    const EpgEntry *e = m_grid.focusedProgramme();
    return e ? e->description : QString();
}

QString GuideController::focusedTime() const
{
    const GuideGrid::Cell cell = m_grid.focusedCell();
    if (cell.row < 0)
        return QString();
    const QDate day = QDateTime::fromSecsSinceEpoch(cell.start).date();
    const QDate today = QDateTime::fromSecsSinceEpoch(m_grid.now()).date();
    QString text = clockText(cell.start) + QStringLiteral(" – ") + clockText(cell.stop);
    if (day != today)
        text = QLocale().toString(day, QStringLiteral("ddd d MMM")) + QLatin1Char(' ') + text;
    return text;
}

QString GuideController::focusedChannel() const
{
    const int row = m_grid.focusRow();
    if (row < 0 || row >= m_grid.rowCount())
        return QString();
    const LiveChannel &c = m_grid.rows().at(row).channel;
    return c.number > 0 ? QStringLiteral("%1  %2").arg(c.number).arg(c.displayName()) : c.displayName();
}

QString GuideController::focusedAction() const
{
    // Expired and NoArchive give an empty text here although activate() answers them with a
    // message.
    switch (m_grid.actionFor(m_grid.focusedCell())) {
    case GuideGrid::Action::Live:
        return QStringLiteral("live");
    case GuideGrid::Action::Catchup:
        return QStringLiteral("catchup");
    case GuideGrid::Action::Reminder:
        return QStringLiteral("reminder");
    default:
        return QString();
    }
}

bool GuideController::focusedReminder() const
{
    const GuideGrid::Cell cell = m_grid.focusedCell();
    if (cell.programme < 0 || !m_state)
        return false;
    return m_state->reminders().has(m_grid.rows().at(cell.row).channel.id, cell.start);
}

// ---- OK

void GuideController::activate()
{
    const GuideGrid::Cell cell = m_grid.focusedCell();
    if (cell.row < 0 || !m_state)
        return;
    const LiveChannel channel = m_grid.rows().at(cell.row).channel;
    Navigation &nav = Navigation::instance();
    switch (m_grid.actionFor(cell)) {
    case GuideGrid::Action::Live: {
        QList<LiveChannel> zapping;
        for (const GuideGrid::Row &r : m_grid.rows())
            zapping.append(r.channel);
        // A lambda without captures, as its arguments live on in the coroutine while captures
        // would not outlast this statement. self may be gone after the wait, so alive is tested
        // before it is used.
        [](GuideController *self, LiveChannel c, QList<LiveChannel> list) -> QCoro::Task<void> {
            const auto alive = self->m_lifetime.guard();
            const std::optional<LiveChannel> last = co_await self->m_launcher.play(self->m_state, c, list);
            if (!alive || !last)
                co_return;
            // Back on the row of the channel that played last, at now.
            const int old = self->m_grid.focusRow();
            // Falls back to row 0 when the last channel is no longer in the grid.
            self->m_grid.focus(std::max(0, self->m_grid.rowOf(last->id)), self->m_grid.now());
            self->afterFocusMove(old);
            emit self->focusGridRequested();
        }(this, channel, zapping);
        return;
    }
    case GuideGrid::Action::Catchup:
        playCatchup(channel, m_grid.rows().at(cell.row).programmes.at(cell.programme));
        return;
    case GuideGrid::Action::Reminder:
        toggleReminder(cell);
        return;
    case GuideGrid::Action::Expired:
        nav.showMessage(QCoreApplication::translate("Guide", "This programme is no longer in the archive."));
        return;
    case GuideGrid::Action::NoArchive:
        nav.showMessage(QCoreApplication::translate("Guide", "This channel keeps no recordings."));
        return;
    case GuideGrid::Action::None:
        return;
    }
}

void GuideController::toggleReminder(const GuideGrid::Cell &cell)
{
    const GuideGrid::Row &r = m_grid.rows().at(cell.row);
    const EpgEntry &e = r.programmes.at(cell.programme);
    Reminder reminder{r.channel.id, r.channel.displayName(), e.title, cell.start, cell.stop};
    Navigation &nav = Navigation::instance();
    // If toggle() throws, the failure text takes the place of the confirmation; the row and the
    // focus texts are refreshed either way.
    try {
        const bool on = m_state->reminders().toggle(reminder);
        nav.showMessage(on ? QCoreApplication::translate("Guide", "Reminder set: %1 at %2.").arg(e.title, clockText(cell.start))
                           : QCoreApplication::translate("Guide", "Reminder removed."));
    } catch (...) {
        nav.showMessage(failureText(std::current_exception()));
    }
    m_rows.rowChanged(cell.row);
    emit focusChanged();
}

// Takes copies, because the row's programmes may be dropped or reloaded while the link is on its
// way and while the player is open.
QCoro::Task<void> GuideController::playCatchup(LiveChannel channel, EpgEntry programme)
{
    const auto alive = m_lifetime.guard();
    // One connection at a time: the preview stops before the link is asked for.
    m_preview->stop();
    StreamProxy::instance().dropConnections();
    Navigation &nav = Navigation::instance();
    StreamSource source;
    try {
        if (!m_state)
            throw ApiNotReady();
        source = co_await m_state->api().catchupUrl(channel, programme);
    } catch (...) {
        if (alive)
            nav.showMessage(failureText(std::current_exception()));
        co_return;
    }
    if (!alive)
        co_return;
    QPointer request = PlayerRequest::forCatchup(std::move(source), channel, programme, &nav);
    nav.openPlayer(request);
    co_await untilFinished(request);
    if (!alive)
        co_return;
    emit focusGridRequested();
}
