#pragma once

#include "ui/player_request.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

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

    // Close the screen on top (Back on a pushed screen).
    Q_INVOKABLE void back() { emit backRequested(); }
    // Open the full-screen player; the request goes to the player screen.
    void openPlayer(PlayerRequest *request) { emit playerRequested(request); }
    Q_INVOKABLE void addService() { emit addServiceRequested(); }
    Q_INVOKABLE void editService(const QString &serviceId) { emit editServiceRequested(serviceId); }
    Q_INVOKABLE void openSwitcher() { emit switcherRequested(); }
    Q_INVOKABLE void openSettings() { emit settingsRequested(); }

signals:
    void backRequested();
    void playerRequested(PlayerRequest *request);
    // Open the service form over the current screen: empty, or filled from
    // the saved service with that id.
    void addServiceRequested();
    void editServiceRequested(const QString &serviceId);
    // Open the service switcher or the settings dialog.
    void switcherRequested();
    void settingsRequested();

private:
    Navigation() = default;
};
