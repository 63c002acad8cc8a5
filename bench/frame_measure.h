#pragma once
// What the benchmarks that hold a key over real QML measure with: the event
// loop run until something holds, resident memory, the machine's load, the
// gaps between swapped frames and their percentiles.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace frame_measure {

// Runs the event loop until `done` or `limitMs`; false when time ran out.
inline bool spinUntil(const std::function<bool()> &done, qint64 limitMs = 30'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Resident memory of this process in MB; -1 when it cannot be read.
inline double residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

inline QString load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
}

// Swap times, written on the render thread.
struct FrameLog
{
    QElapsedTimer clock;
    std::mutex mutex;
    std::vector<qint64> swaps;
    bool recording = false;

    void swapped()
    {
        std::lock_guard lock(mutex);
        if (recording)
            swaps.push_back(clock.nsecsElapsed());
    }
    void start()
    {
        std::lock_guard lock(mutex);
        swaps.clear();
        swaps.reserve(100'000);
        recording = true;
    }
    // The gaps between the frames swapped since start, in ms.
    std::vector<double> stop()
    {
        std::lock_guard lock(mutex);
        recording = false;
        std::vector<double> gaps;
        for (size_t i = 1; i < swaps.size(); ++i)
            gaps.push_back(double(swaps[i] - swaps[i - 1]) / 1e6);
        return gaps;
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return swaps.size();
    }
};

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1))];
}

inline double maxOf(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

} // namespace frame_measure
