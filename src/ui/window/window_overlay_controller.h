#pragma once

#include "core/lifetime.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <chrono>

// The logic of the full-screen window controls: shown for 4 seconds after
// entering full screen, brought back by the pointer at the top edge, hidden
// 900 ms after the pointer leaves. Follows DesktopWindow.instance; the waits go
// through Clock so tests need not sleep.
class WindowOverlayController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY hoveringChanged)
    Q_PROPERTY(bool full READ full NOTIFY fullChanged)
public:
    static constexpr std::chrono::milliseconds kRevealTime{4000};
    static constexpr std::chrono::milliseconds kHideDelay{900};

    explicit WindowOverlayController(QObject *parent = nullptr);
    ~WindowOverlayController() override;

    bool controlsVisible() const { return m_visible; }
    bool hovering() const { return m_hovering; }
    bool full() const { return m_full; }

    void setHovering(bool hovering);
    Q_INVOKABLE void reveal();

signals:
    void controlsVisibleChanged();
    void hoveringChanged();
    void fullChanged();

private:
    void onWindowChanged();
    void cancelTimer() { ++m_timerGeneration; }
    void startTimer(std::chrono::milliseconds delay);
    QCoro::Task<void> hideAfter(std::chrono::milliseconds delay, quint64 generation);
    void setVisible(bool visible);

    bool m_visible = false;
    bool m_hovering = false;
    bool m_full = false;
    quint64 m_timerGeneration = 0;
    Lifetime m_lifetime;
};
