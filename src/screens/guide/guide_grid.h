#pragma once

#include "domain/records.h"

#include <QList>

#include <optional>

// The programme grid without drawing: channels as rows, each with its
// programmes, and the focus as a row and a moment. Up and Down keep the
// moment, so the focus stays at the same time across channels; Left and
// Right step to the neighbouring programme, or by a half hour where a row
// has no programme. Times are Unix seconds.
class GuideGrid
{
public:
    static constexpr qint64 kSlot = 30 * 60;
    static constexpr qint64 kDaysBack = 7;
    static constexpr qint64 kDaysAhead = 2;
    // Programmes kept for one row.
    static constexpr qsizetype kMaxPerRow = 2'000;

    struct Row
    {
        LiveChannel channel;
        QList<EpgEntry> programmes; // sorted, each with a start
        bool requested = false;
        bool loaded = false;
        bool failed = false;
    };

    // One focusable cell: a programme, or a stretch of a row without one.
    struct Cell
    {
        int row = -1;
        int programme = -1; // -1: no programme here
        qint64 start = 0;
        qint64 stop = 0;
    };

    // What OK does on a cell.
    enum class Action { None, Live, Catchup, Reminder, Expired, NoArchive };

    // The grid around `now`: from 7 days back to 2 days ahead, focus at now.
    void reset(qint64 now);
    qint64 now() const { return m_now; }
    void setNow(qint64 now) { m_now = now; }
    qint64 lowerBound() const { return m_lower; }
    qint64 upperBound() const { return m_upper; }

    void setChannels(const QList<LiveChannel> &channels);
    const QList<Row> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    Row *row(int index);
    int rowOf(qint64 channelId) const;
    // Stores a row's programmes: cut to the grid's window, sorted, overlaps removed.
    void setProgrammes(int row, QList<EpgEntry> programmes);

    int focusRow() const { return m_focusRow; }
    qint64 focusTime() const { return m_focusTime; }
    Cell focusedCell() const { return cellAt(m_focusRow, m_focusTime); }
    const EpgEntry *focusedProgramme() const;
    // The cell of a row at a moment.
    Cell cellAt(int row, qint64 time) const;

    // Moves; false when the focus stayed where it was.
    bool moveLeft();
    bool moveRight();
    bool moveUp() { return moveRows(-1); }
    bool moveDown() { return moveRows(1); }
    bool moveRows(int delta);
    // Back to the programme on air now.
    void focusNow();
    void focus(int row, qint64 time);

    Action actionFor(const Cell &cell) const;

private:
    qint64 clampTime(qint64 t) const;

    QList<Row> m_rows;
    qint64 m_now = 0;
    qint64 m_lower = 0;
    qint64 m_upper = 0;
    int m_focusRow = -1;
    qint64 m_focusTime = 0;
};
