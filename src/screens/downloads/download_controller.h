#pragma once

#include "core/lifetime.h"
#include "downloads/download_records.h"
#include "screens/downloads/action_button_list_model.h"
#include "screens/downloads/download_task.h"
#include "screens/downloads/fact_list_model.h"
#include "ui/screen_requests.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "downloads/download_library.h"
#include "downloads/download_manager.h"

// The download progress screen: runs one download from the request, keeps
// the display awake meanwhile, turns the download's state into the texts
// the screen shows, records the saved file once, and decides what Escape and
// the buttons do. Driven by DownloadScreen.qml and by tests without drawing.
class DownloadController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DownloadScreenRequest *request READ request WRITE setRequest NOTIFY requestChanged)
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY requestChanged)
    Q_PROPERTY(QString poster READ poster NOTIFY requestChanged)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString stateLabel READ stateLabel NOTIFY changed)
    Q_PROPERTY(QString accentColor READ accentColor NOTIFY changed)
    Q_PROPERTY(bool determinate READ determinate NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString percentText READ percentText NOTIFY changed)
    Q_PROPERTY(QStringList activity READ activity NOTIFY changed)
    Q_PROPERTY(FactListModel *statistics READ statistics CONSTANT)
    Q_PROPERTY(FactListModel *information READ information CONSTANT)
    Q_PROPERTY(ActionButtonListModel *buttons READ buttons CONSTANT)
    Q_PROPERTY(bool confirmingStop READ confirmingStop NOTIFY confirmingStopChanged)
    Q_PROPERTY(bool recorded READ recorded NOTIFY recordedChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY closingChanged)
    Q_PROPERTY(bool loading READ active NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)

public:
    static constexpr int kActivityLines = 5;

    explicit DownloadController(QObject *parent = nullptr);
    ~DownloadController() override;

    DownloadScreenRequest *request() const { return m_request; }
    // Takes the request over; the download starts at once.
    void setRequest(DownloadScreenRequest *request);
    // The library entries are recorded in (tests); the shared one otherwise.
    void setLibrary(DownloadLibrary *library) { m_library = library; }

    QString title() const;
    QString subtitle() const;
    QString poster() const;
    QString phase() const { return downloadPhaseName(m_progress.phase); }
    bool active() const { return m_task && !isTerminalPhase(m_progress.phase); }
    QString stateLabel() const;
    QString accentColor() const;
    bool determinate() const { return m_progress.progress.has_value() || isTerminalPhase(m_progress.phase); }
    double progress() const { return m_progress.progress.value_or(0.0); }
    QString status() const { return m_progress.status; }
    QString percentText() const;
    QStringList activity() const;
    FactListModel *statistics() const { return m_statistics; }
    FactListModel *information() const { return m_information; }
    ActionButtonListModel *buttons() const { return m_buttons; }
    bool confirmingStop() const { return m_confirmingStop; }
    bool recorded() const { return m_entry.has_value(); }
    std::optional<DownloadEntry> entry() const { return m_entry; }
    bool closing() const { return m_closing; }
    // The failure in words, when the download stopped on one.
    QString error() const { return m_progress.phase == DownloadPhase::failed ? m_progress.status : QString(); }
    DownloadTask *task() const { return m_task; }

    // Escape, Back, the system back action and "Stop download": asks first
    // while the download runs, closes once it has ended.
    Q_INVOKABLE void requestStop();
    // The stop question's answer.
    Q_INVOKABLE void answerStop(bool stop);
    // A button of `buttons` by its action name.
    Q_INVOKABLE void trigger(const QString &action);
    Q_INVOKABLE void playNow();
    Q_INVOKABLE void showInFolder();
    Q_INVOKABLE void tryAgain();
    // "Keep downloading in the background": hands the download to the
    // program-wide queue (continuing from its part file) and closes.
    Q_INVOKABLE void keepInBackground();
    // The queue the download is handed to (tests); the shared one otherwise.
    void setManager(DownloadManager *manager) { m_manager = manager; }
    Q_INVOKABLE void close();

    // "1h 05m", "42s", "3m 07s".
    static QString durationText(qint64 seconds);

signals:
    void requestChanged();
    void changed();
    void confirmingStopChanged();
    void recordedChanged();
    void closingChanged();

private:
    void onTaskChanged();
    void record();
    void refreshTexts();
    void run();

    QPointer<DownloadScreenRequest> m_request;
    QPointer<DownloadLibrary> m_library;
    DownloadTask *m_task = nullptr;
    DownloadProgress m_progress;
    FactListModel *m_statistics;
    FactListModel *m_information;
    ActionButtonListModel *m_buttons;
    bool m_confirmingStop = false;
    bool m_recording = false;
    bool m_holding = false;
    bool m_closing = false;
    bool m_backgrounding = false;
    QPointer<DownloadManager> m_manager;
    std::optional<DownloadEntry> m_entry;
    Lifetime m_lifetime;
};
