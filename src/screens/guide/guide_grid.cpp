/*
 * Holds the guide's rows and answers which cell lies under a row and a moment. The focus is kept
 * as a row index and a time, so cellAt() works out the focused cell afresh on each use, and
 * programmes that arrive later need no change to the focus. reset() has to run first: it sets the
 * window that setProgrammes() filters by and clampTime() clamps to, and std::clamp needs a lower
 * bound no greater than the upper.
 */
#include "guide_grid.h"

#include <algorithm>

void GuideGrid::reset(qint64 now)
{
    m_now = now;
    // Rounds down to a half hour, so gap cells counted from m_lower start on half-hour marks: now
    // = 10000 gives 10000 - 1000 = 9000.
    const qint64 slot = now - now % kSlot;
    m_lower = slot - kDaysBack * 86400;
    m_upper = slot + kDaysAhead * 86400;
    m_focusTime = now;
}

void GuideGrid::setChannels(const QList<LiveChannel> &channels)
{
    // Rows of channels seen before keep their programmes.
    QHash<qint64, Row> old;
    for (Row &r : m_rows)
        old.insert(r.channel.id, std::move(r));
    m_rows.clear();
    m_rows.reserve(channels.size());
    for (const LiveChannel &c : channels) {
        // take() gives a default Row for a channel not seen before; for a known one the load flags
        // come along with the programmes.
        Row r = old.take(c.id);
        r.channel = c;
        m_rows.append(std::move(r));
    }
    if (m_rows.isEmpty())
        m_focusRow = -1;
    else
        m_focusRow = std::clamp(m_focusRow, 0, int(m_rows.size()) - 1);
}

GuideGrid::Row *GuideGrid::row(int index)
{
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

int GuideGrid::rowOf(qint64 channelId) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).channel.id == channelId)
            return i;
    return -1;
}

void GuideGrid::setProgrammes(int index, QList<EpgEntry> programmes)
{
    Row *r = row(index);
    if (!r)
        return;
    QList<EpgEntry> kept;
    for (EpgEntry &e : programmes) {
        if (!e.startSeconds)
            continue;
        // A missing stop becomes 0 and so fails the next test for any start from 0 on. A programme
        // crossing an edge of the window is kept whole.
        const qint64 stop = e.stopSeconds.value_or(0);
        if (stop <= *e.startSeconds || stop <= m_lower || *e.startSeconds >= m_upper)
            continue;
        kept.append(std::move(e));
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const EpgEntry &a, const EpgEntry &b) { return *a.startSeconds < *b.startSeconds; });
    // A programme starting before the previous one ends is left out, so
    // cells never overlap.
    QList<EpgEntry> out;
    for (EpgEntry &e : kept) {
        // Compares with the last one kept, not the last one seen: of 10:00-11:00, 10:30-11:30 and
        // 11:00-12:00, the first and third stay.
        if (!out.isEmpty() && *e.startSeconds < *out.last().stopSeconds)
            continue;
        if (out.size() >= kMaxPerRow)
            break;
        out.append(std::move(e));
    }
    r->programmes = std::move(out);
    r->loaded = true;
    r->failed = false;
}

qint64 GuideGrid::clampTime(qint64 t) const
{
    return std::clamp(t, m_lower, m_upper - 1);
}

GuideGrid::Cell GuideGrid::cellAt(int index, qint64 time) const
{
    Cell cell;
    if (index < 0 || index >= m_rows.size())
        return cell;
    cell.row = index;
    time = clampTime(time);
    // The binary search relies on the stops rising along the list, which holds because
    // setProgrammes() sorts and removes overlaps.
    const QList<EpgEntry> &list = m_rows.at(index).programmes;
    // The first programme ending after `time`.
    auto it = std::upper_bound(list.begin(), list.end(), time,
                               [](qint64 t, const EpgEntry &e) { return t < *e.stopSeconds; });
    if (it != list.end() && *it->startSeconds <= time) {
        cell.programme = int(it - list.begin());
        cell.start = *it->startSeconds;
        cell.stop = *it->stopSeconds;
        return cell;
    }
    // A gap: its half hour, cut by the programmes around it.
    cell.start = time - (time - m_lower) % kSlot;
    // With programmes ending at 10:10 and starting at 10:25, a time of 10:15 gives the slot
    // 10:00-10:30, cut to 10:10-10:25.
    cell.stop = std::min(cell.start + kSlot, m_upper);
    if (it != list.begin())
        cell.start = std::max(cell.start, *std::prev(it)->stopSeconds);
    if (it != list.end())
        cell.stop = std::min(cell.stop, *it->startSeconds);
    return cell;
}

const EpgEntry *GuideGrid::focusedProgramme() const
{
    const Cell cell = focusedCell();
    if (cell.programme < 0)
        return nullptr;
    return &m_rows.at(cell.row).programmes.at(cell.programme);
}

bool GuideGrid::moveRight()
{
    const Cell cell = focusedCell();
    if (cell.row < 0 || cell.stop >= m_upper)
        return false;
    m_focusTime = cell.stop;
    return true;
}

bool GuideGrid::moveLeft()
{
    const Cell cell = focusedCell();
    if (cell.row < 0 || cell.start <= m_lower)
        return false;
    // One second before this cell lies in its left neighbour. That programme may begin before the
    // window, hence the max.
    m_focusTime = std::max(cellAt(cell.row, cell.start - 1).start, m_lower);
    return true;
}

bool GuideGrid::moveRows(int delta)
{
    if (m_rows.isEmpty())
        return false;
    const int target = std::clamp(m_focusRow + delta, 0, int(m_rows.size()) - 1);
    if (target == m_focusRow)
        return false;
    m_focusRow = target;
    return true;
}

void GuideGrid::focusNow()
{
    m_focusTime = clampTime(m_now);
}

void GuideGrid::focus(int index, qint64 time)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_focusRow = index;
    m_focusTime = clampTime(time);
}

GuideGrid::Action GuideGrid::actionFor(const Cell &cell) const
{
    if (cell.row < 0)
        return Action::None;
    // Tested before the programme check, so a gap around now still plays the channel.
    if (cell.start <= m_now && m_now < cell.stop)
        return Action::Live;
    if (cell.programme < 0)
        return Action::None;
    if (cell.start > m_now)
        return Action::Reminder;
    const Row &r = m_rows.at(cell.row);
    if (!r.channel.hasArchive)
        return Action::NoArchive;
    if (cell.start < m_now - kDaysBack * 86400)
        return Action::Expired;
    return Action::Catchup;
}
