#pragma once

#include "ui/player_request.h"
#include "ui/screen_requests.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// The one place screens send their navigation requests to. A screen's
// controller emits a request here; the root (which knows every screen)
// answers it. Tests watch the signals with QSignalSpy instead of drawing.
// Reached from QML as the singleton `Navigation`.
class Navigation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static Navigation &instance();
    static Navigation *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // One Back step, as the Back key: from `from` (an on-screen back button
    // passes the screen or panel it belongs to) or from the focused item, up
    // through the `handleBack()` functions of its parents (`BackChain`); when
    // none used it, `backRequested` closes the screen on top.
    Q_INVOKABLE void back(QQuickItem *from = nullptr);
    // Close `screen` itself when it is done (not a Back step).
    Q_INVOKABLE void closeScreen(QQuickItem *screen) { emit closeScreenRequested(screen); }
    // Open the full-screen player; the request goes to the player screen.
    void openPlayer(PlayerRequest *request) { emit playerRequested(request); }
    Q_INVOKABLE void addService() { emit addServiceRequested(); }
    Q_INVOKABLE void editService(const QString &serviceId) { emit editServiceRequested(serviceId); }
    Q_INVOKABLE void openSwitcher() { emit switcherRequested(); }
    Q_INVOKABLE void openSettings() { emit settingsRequested(); }
    // Open the series detail screen, or the download progress screen.
    void openSeries(SeriesRequest *request) { emit seriesRequested(request); }
    void openDownload(DownloadScreenRequest *request) { emit downloadRequested(request); }
    // Open the saved downloads.
    Q_INVOKABLE void openDownloads() { emit downloadsRequested(); }
    // Open the programme grid, or the search across everything.
    Q_INVOKABLE void openGuide() { emit guideRequested(); }
    Q_INVOKABLE void openSearch() { emit searchRequested(); }
    // A short message at the bottom of the window, replacing any on show.
    // A floating one sits above the bottom edge as a rounded card.
    Q_INVOKABLE void showMessage(const QString &text, int durationMs = 4000, bool floating = false)
    {
        emit messageRequested(text, durationMs, floating);
    }
    Q_INVOKABLE void hideMessage() { emit hideMessageRequested(); }

signals:
    void backRequested();
    void closeScreenRequested(QQuickItem *screen);
    void playerRequested(PlayerRequest *request);
    // Open the service form over the current screen: empty, or filled from
    // the saved service with that id.
    void addServiceRequested();
    void editServiceRequested(const QString &serviceId);
    // Open the service switcher or the settings dialog.
    void switcherRequested();
    void settingsRequested();
    void seriesRequested(SeriesRequest *request);
    void downloadRequested(DownloadScreenRequest *request);
    void downloadsRequested();
    void guideRequested();
    void searchRequested();
    void messageRequested(const QString &text, int durationMs, bool floating);
    void hideMessageRequested();

private:
    Navigation() = default;
};
