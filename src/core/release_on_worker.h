#pragma once

#include <QThreadPool>

#include <memory>
#include <utility>

// Lets go of `value` on a worker thread: freeing a catalogue of hundreds of
// thousands of records takes tens of milliseconds, which the interface thread
// must not spend. Implicitly shared data is freed there only when this was
// its last reference. `value` must be safe to destroy on any thread (plain
// data, no QObject).
template <typename T>
void releaseOnWorker(T &&value)
{
    auto held = std::make_shared<T>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held]() mutable {
        // Moved out and destroyed here, on the worker, whatever copy of the
        // task the pool keeps.
        T gone = std::move(*held);
        (void)gone;
    });
}
