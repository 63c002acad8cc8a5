#pragma once

#include <QSet>
#include <QString>

#include <functional>

// Keeps the display awake while at least one holder ("player", "preview",
// "download") is registered, and for 2 seconds after the last one leaves, so
// moving from one playing screen to the next never lets the display sleep.
// Process-wide; touched only on the UI thread.
class KeepAwake
{
public:
    static KeepAwake &instance();

    void hold(const QString &name);
    void release(const QString &name);

    bool isOn() const { return m_on; }
    bool releasePending() const { return m_pendingRelease; }
    const QSet<QString> &holders() const { return m_holders; }

    // Replaces the platform's keep-display-on operation (tests); an empty
    // function restores it.
    void setSwitchForTesting(std::function<void(bool)> sw);
    // Forgets every holder and pending timer without switching (tests).
    void resetForTesting();

    static constexpr int kReleaseDelayMs = 2000;

    // Called when the release wait of `generation` is over.
    void releaseTimerFired(quint64 generation);

private:
    void apply();
    void switchTo(bool on);

    QSet<QString> m_holders;
    bool m_on = false;
    bool m_pendingRelease = false;
    quint64 m_timerGeneration = 0;
    std::function<void(bool)> m_switch;
};
