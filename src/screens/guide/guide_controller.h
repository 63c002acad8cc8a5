#pragma once

#include "guide_grid.h"
#include "guide_row_list_model.h"
#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "downloads/recordings.h"
#include "state/app_state.h"
#include "ui/browser/category_browser.h"
#include "ui/channel_launcher.h"
#include "ui/video/live_preview.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The programme grid: the category side (a CategoryBrowser, with the adult
// lock), the selected category's channels as rows, their programmes fetched
// for the rows in view, the focus moved by keys, and OK on a programme:
// on air it plays the channel (zapping through the rows), past on an
// archived channel it plays the recording, ahead it sets or clears a reminder.
class GuideController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    Q_PROPERTY(GuideRowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(LivePreview *preview READ preview CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    // The time span shown, in seconds from viewStart; the view sets the span
    // from its width.
    Q_PROPERTY(double viewStart READ viewStartValue NOTIFY viewChanged)
    Q_PROPERTY(int viewSpan READ viewSpanValue WRITE setViewSpanValue NOTIFY viewChanged)
    // Where "now" is, as a fraction of the span (outside 0..1: not in view).
    Q_PROPERTY(qreal nowPosition READ nowPosition NOTIFY viewChanged)
    // The half-hour marks in view: {position, text}.
    Q_PROPERTY(QVariantList timeMarks READ timeMarks NOTIFY viewChanged)
    Q_PROPERTY(QString dayText READ dayText NOTIFY viewChanged)
    Q_PROPERTY(int focusRow READ focusRow NOTIFY focusChanged)
    Q_PROPERTY(QString focusedTitle READ focusedTitle NOTIFY focusChanged)
    Q_PROPERTY(QString focusedTime READ focusedTime NOTIFY focusChanged)
    Q_PROPERTY(QString focusedChannel READ focusedChannel NOTIFY focusChanged)
    Q_PROPERTY(QString focusedDescription READ focusedDescription NOTIFY focusChanged)
    // What OK does on the focused cell: "live", "catchup", "reminder", "" (nothing).
    Q_PROPERTY(QString focusedAction READ focusedAction NOTIFY focusChanged)
    Q_PROPERTY(bool focusedReminder READ focusedReminder NOTIFY focusChanged)

public:
    static constexpr int kMaxInFlight = 4;
    // Rows farther than this from the view give their programmes back (and
    // fetch them again when they return), so a long scroll does not keep
    // the guide of every channel passed.
    static constexpr int kKeepAround = 150;
    static constexpr qint64 kDefaultSpan = 2 * 3600;

    explicit GuideController(QObject *parent = nullptr);
    ~GuideController() override;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    CategoryListModel *categories() { return m_browser.model(); }
    GuideRowListModel *rows() { return &m_rows; }
    LivePreview *preview() { return m_preview; }
    bool loading() const { return m_loading; }
    QString error() const { return m_error; }
    int selectedRow() const { return m_browser.selectedRow(); }
    qint64 viewStart() const { return m_viewStart; }
    qint64 viewSpan() const { return m_viewSpan; }
    void setViewSpan(qint64 seconds);
    double viewStartValue() const { return double(m_viewStart); }
    int viewSpanValue() const { return int(m_viewSpan); }
    void setViewSpanValue(int seconds) { setViewSpan(seconds); }
    qreal nowPosition() const;
    QVariantList timeMarks() const;
    QString dayText() const;
    int focusRow() const { return m_grid.focusRow(); }
    QString focusedTitle() const;
    QString focusedTime() const;
    QString focusedChannel() const;
    QString focusedDescription() const;
    QString focusedAction() const;
    bool focusedReminder() const;

    const GuideGrid &grid() const { return m_grid; }
    // Where the blocks' recording marks come from (the guide's Record sets it).
    void setRecordings(Recordings *recordings);
    // Channel ids whose guide was asked for, in order (tests).
    const QList<qint64> &fetched() const { return m_fetched; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void selectCategory(int row);
    // Asks the PIN for a locked category, then selects it.
    Q_INVOKABLE void openCategory(int row);
    Q_INVOKABLE bool moveLeft();
    Q_INVOKABLE bool moveRight();
    Q_INVOKABLE bool moveUp();
    Q_INVOKABLE bool moveDown();
    // A screen of rows up or down.
    Q_INVOKABLE bool pageUp(int rowsPerPage);
    Q_INVOKABLE bool pageDown(int rowsPerPage);
    Q_INVOKABLE void focusNow();
    // A click on a row at a fraction of the span.
    Q_INVOKABLE void focusAt(int row, qreal position);
    // The rows the view shows; their guides are fetched.
    Q_INVOKABLE void setVisibleRows(int first, int last);
    // OK on the focused cell.
    Q_INVOKABLE void activate();
    // Advances "now" (the screen's minute timer; tests).
    void setNow(qint64 now);

signals:
    void appStateChanged();
    void activeChanged();
    void loadingChanged();
    void errorChanged();
    void selectedRowChanged();
    void viewChanged();
    void focusChanged();
    void focusGridRequested();

private:
    QCoro::Task<void> runLoad();
    QCoro::Task<void> fetchRow(qint64 channelId, int token);
    QCoro::Task<void> playCatchup(LiveChannel channel, EpgEntry programme);
    void pumpFetches();
    void pickCategory(int row, bool drill);
    void recompute();
    QVariant rowData(int row, int role) const;
    QVariantList blocksOf(int row) const;
    void afterFocusMove(int oldRow);
    void followFocus();
    void toggleReminder(const GuideGrid::Cell &cell);
    void scheduleTick();

    QPointer<AppState> m_state;
    QPointer<Recordings> m_recordings;
    CategoryBrowser m_browser;
    GuideGrid m_grid;
    GuideRowListModel m_rows;
    LivePreview *m_preview = nullptr;
    ChannelLauncher m_launcher;
    bool m_active = true;
    bool m_started = false;
    bool m_loading = true;
    QString m_error;
    int m_loadToken = 0;
    QList<LiveChannel> m_all;
    qint64 m_viewStart = 0;
    qint64 m_viewSpan = kDefaultSpan;
    int m_firstVisible = 0;
    int m_lastVisible = -1;
    int m_inFlight = 0;
    QList<qint64> m_fetched;
    ClockTimer m_tick;
    Lifetime m_lifetime;
};
