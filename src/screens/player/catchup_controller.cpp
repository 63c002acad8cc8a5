#include "screens/player/catchup_controller.h"

#include <QCoreApplication>
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "ui/download_sources.h"
#include "ui/navigation.h"

#include <QLocale>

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

DownloadRequest CatchupController::downloadRequestFor(const EpgEntry &programme) const
{
    DownloadRequest r;
    if (!m_channel)
        return r;
    const LiveChannel channel = *m_channel;
    r.serviceId = m_appState ? m_appState->activeServiceId().value_or(QString()) : QString();
    r.serviceName = m_appState ? m_appState->serviceLabel() : QString();
    r.id = r.serviceId + QStringLiteral(":catchup:") + QString::number(channel.id) + QLatin1Char(':')
           + QString::number(programme.startSeconds.value_or(0));
    r.kind = DownloadKind::movie;
    r.title = programme.title.isEmpty() ? channel.displayName() : programme.title;
    QString when = programme.start ? QLocale().toString(*programme.start, QStringLiteral("d MMM yyyy, HH:mm")) : QString();
    r.subtitle = when.isEmpty() ? channel.displayName() : channel.displayName() + QStringLiteral(" · ") + when;
    if (channel.logoUrl)
        r.poster = channel.logoUrl;
    QPointer<AppState> state = m_appState;
    r.linkProvider = [state, channel, programme]() -> QCoro::Task<StreamSource> {
        if (!state || !state->hasApi())
            throw BackendException(QCoreApplication::translate("Downloads", "Connect to the service this title came from to continue it."));
        co_return co_await state->api().catchupUrl(channel, programme);
    };
    r.source = download_sources::forCatchup(channel, programme);
    return r;
}

void CatchupController::download(int row)
{
    const std::optional<EpgEntry> programme = m_model.entryAt(row);
    if (!programme || !m_channel)
        return;
    DownloadManager &manager = m_downloadManager ? *m_downloadManager : DownloadManager::instance();
    const DownloadRequest request = downloadRequestFor(*programme);
    const QString title = request.title;
    const bool added = manager.enqueue(request, request.source);
    Navigation::instance().showMessage(added ? QCoreApplication::translate("Downloads", "Saving “%1” in the background; see Downloads.").arg(title)
                                             : QCoreApplication::translate("Downloads", "This programme is already on its way to Downloads."),
                                       4000, true);
}

void CatchupController::choose(int row)
{
    if (m_model.entryAt(row))
        emit chosen(row);
}
