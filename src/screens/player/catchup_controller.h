#pragma once

#include "core/lifetime.h"
#include "domain/records.h"
#include "downloads/download_manager.h"
#include "screens/player/catchup_list_model.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>


// The catch-up sheet: the recorded, already started programmes of one
// channel, newest first; choosing one closes the sheet with it.
class CatchupController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY headingChanged)
    Q_PROPERTY(CatchupListModel *programmes READ programmes CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
public:
    explicit CatchupController(QObject *parent = nullptr);

    AppState *appState() const { return m_appState; }
    void setAppState(AppState *state);
    void setChannel(const LiveChannel &channel);
    QString heading() const;
    CatchupListModel *programmes() { return &m_model; }
    bool loading() const { return !m_loaded && !m_error; }
    bool empty() const { return m_loaded && m_model.rowCount() == 0; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    std::optional<EpgEntry> entryAt(int row) const { return m_model.entryAt(row); }

    // Loads the list (on opening and on Retry).
    Q_INVOKABLE void load();
    // Activating a row closes the sheet with that programme.
    Q_INVOKABLE void choose(int row);
    // Saves the programme of that row like a film, in the background queue.
    Q_INVOKABLE void download(int row);
    // The queue it goes to (tests); the shared one otherwise.
    void setDownloadManager(DownloadManager *manager) { m_downloadManager = manager; }
    // What the queue is given for a programme of this channel.
    DownloadRequest downloadRequestFor(const EpgEntry &programme) const;

signals:
    void appStateChanged();
    void headingChanged();
    void stateChanged();
    void chosen(int row);

private:
    QCoro::Task<void> loadTask();

    QPointer<AppState> m_appState;
    std::optional<LiveChannel> m_channel;
    QPointer<DownloadManager> m_downloadManager;
    CatchupListModel m_model;
    bool m_loaded = false;
    std::optional<QString> m_error;
    quint64 m_generation = 0;
    Lifetime m_lifetime;
};
