#include "screens/player/catchup_controller.h"

#include <QCoreApplication>

#include "core/clock.h"
#include "providers/backend_exception.h"
#include "state/app_state.h"

CatchupController::CatchupController(QObject *parent)
    : QObject(parent), m_model(this)
{
}

void CatchupController::setAppState(AppState *state)
{
    if (m_appState == state)
        return;
    m_appState = state;
    emit appStateChanged();
}

void CatchupController::setChannel(const LiveChannel &channel)
{
    m_channel = channel;
    emit headingChanged();
}

QString CatchupController::heading() const
{
    return QCoreApplication::translate("CatchupSheet", "CATCH-UP · %1").arg(m_channel ? m_channel->displayName() : QString());
}

void CatchupController::load()
{
    loadTask();
}

QCoro::Task<void> CatchupController::loadTask()
{
    const auto alive = m_lifetime.guard();
    const quint64 generation = ++m_generation;
    if (m_error) {
        m_error.reset();
        emit stateChanged();
    }
    try {
        if (!m_channel || !m_appState || !m_appState->hasApi())
            throw BackendException(QCoreApplication::translate("Service", "Not connected to a service. Sign in and try again."));
        const QList<EpgEntry> entries = co_await m_appState->api().archiveEpg(m_channel->id);
        if (!alive || generation != m_generation)
            co_return;
        m_model.setEntries(
            CatchupListModel::recordedBefore(entries, Clock::current().now().toMSecsSinceEpoch()));
        m_loaded = true;
    } catch (const BackendException &e) {
        if (!alive || generation != m_generation)
            co_return;
        m_error = e.message();
    } catch (const std::exception &e) {
        if (!alive || generation != m_generation)
            co_return;
        m_error = QString::fromUtf8(e.what());
    }
    emit stateChanged();
}

void CatchupController::choose(int row)
{
    if (m_model.entryAt(row))
        emit chosen(row);
}
