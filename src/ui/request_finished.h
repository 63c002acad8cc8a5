#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <type_traits>

// The one way to wait for a screen or dialog to be done: every request
// object (PlayerRequest, SeriesRequest, DownloadScreenRequest, PinRequest)
// sends finished() once and keeps what it finished with (`result()`), so a
// wait that starts after the end returns at once. The wait is QCoro's own
// signal awaiting; its delivery is queued, and a screen request deletes
// itself only after that delivery (deleteAfterDeliveries), so the waiting
// coroutine always resumes. Never delete a request that may be awaited.
// The caller checks its own lifetime guard afterwards, as after any wait:
//
//     const auto alive = m_lifetime.guard();
//     const auto last = co_await untilFinished(request);
//     if (!alive)
//         co_return;
// Deletes a finished request once the queued deliveries of its finished()
// posted so far have run: the deferred delete is posted only on the turn
// that follows them.
inline void deleteAfterDeliveries(QObject *request)
{
    QMetaObject::invokeMethod(request, &QObject::deleteLater, Qt::QueuedConnection);
}

template<typename Request>
QCoro::Task<typename Request::Result> untilFinished(QPointer<Request> request)
{
    if (request && !request->isFinished())
        co_await qCoro(request.data(), &Request::finished);
    if constexpr (std::is_void_v<typename Request::Result>)
        co_return;
    else
        co_return request ? request->result() : typename Request::Result{};
}
