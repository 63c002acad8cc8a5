/*
 * Turns actions on the service cards into calls on the state or the navigation, with cards
 * addressed by row and looked up in the list model. Logins are started and left to run, and their
 * outcome comes back through the state's signals, passed on as error and loading changes.
 * Forgetting takes two steps: askForget holds the profile, then confirmForget removes it or
 * cancelForget lets it go. The text of a failed removal takes precedence over the state's own
 * error.
 */
#include "services_controller.h"

#include <QCoreApplication>

#include "ui/navigation.h"

ServicesController::ServicesController(QObject *parent) : QObject(parent) {}

void ServicesController::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &AppState::errorChanged, this, &ServicesController::errorChanged);
        // The error box is hidden during a login, so a change of status alone can show or hide it
        // and must send errorChanged as well.
        connect(m_state, &AppState::statusChanged, this, &ServicesController::errorChanged);
        connect(m_state, &AppState::statusChanged, this, &ServicesController::loadingChanged);
    }
    m_services.setAppState(state);
    emit appStateChanged();
    emit errorChanged();
    emit loadingChanged();
}

void ServicesController::setFocusedIndex(int index)
{
    if (index == m_focusedIndex)
        return;
    m_focusedIndex = index;
    emit focusedIndexChanged();
}

bool ServicesController::loading() const
{
    return m_state && m_state->status() == AppState::AuthStatus::LoggingIn;
}

bool ServicesController::showError() const
{
    return m_state && !loading() && !error().isEmpty();
}

QString ServicesController::error() const
{
    if (!m_forgetError.isEmpty())
        return m_forgetError;
    return m_state ? m_state->errorText() : QString();
}

bool ServicesController::canRetry() const
{
    // Retry reconnects; it cannot mend a failed removal.
    return m_state && m_forgetError.isEmpty() && m_state->lastAttempt() != nullptr;
}

void ServicesController::login(ServiceProfilePtr profile)
{
    if (!m_state || !profile)
        return;
    // The state reports the outcome itself (status, error); nothing to wait for here.
    [](QPointer<AppState> state, ServiceProfilePtr profile) -> QCoro::Task<void> {
        // State and profile come in as parameters, not captures: parameters are copied into the
        // coroutine's frame, while captures would go with the temporary lambda at the first wait.
        try {
            co_await state->login(profile);
        } catch (...) {
        }
    }(m_state, profile);
}

void ServicesController::connectTo(int row)
{
    login(m_services.profileAt(row));
}

void ServicesController::switchTo(int row)
{
    const ServiceProfilePtr profile = m_services.profileAt(row);
    emit closeRequested();
    // With no active service the comparison also counts as different, so the login goes ahead.
    if (profile && m_state && m_state->activeServiceId() != profile->id())
        login(profile);
}

void ServicesController::retry()
{
    if (m_state)
        login(m_state->lastAttempt());
}

void ServicesController::addService()
{
    Navigation::instance().addService();
}

void ServicesController::edit(int row)
{
    if (const ServiceProfilePtr profile = m_services.profileAt(row))
        Navigation::instance().editService(profile->id());
}

void ServicesController::askForget(int row)
{
    // Holds the profile and not just its row, so the confirmation applies to the service asked
    // about even if the list changes meanwhile.
    m_forgetting = m_services.profileAt(row);
    m_forgetRow = m_forgetting ? row : -1;
    emit forgetRowChanged();
}

QString ServicesController::forgetText() const
{
    if (!m_forgetting)
        return QString();
    return QCoreApplication::translate("ServicesScreen", "Forget \"%1\"? You can add it again later.").arg(m_forgetting->displayName());
}

void ServicesController::confirmForget()
{
    const ServiceProfilePtr profile = std::exchange(m_forgetting, nullptr);
    m_forgetRow = -1;
    emit forgetRowChanged();
    if (!profile || !m_state)
        return;
    m_forgetError.clear();
    try {
        m_state->removeService(*profile);
    } catch (...) {
        // Gone from the list for now, but still stored: it would come back
        // at the next start, so say so.
        m_forgetError = QStringLiteral(
            "The service could not be removed for good. Check that the disk is writable and try again.");
    }
    // Sent after a success too, since the text of an earlier failure may just have been cleared.
    emit errorChanged();
    // Removing row 1 moves row 2 up to 1, so the old index could now mean another card.
    setFocusedIndex(-1);
}

void ServicesController::cancelForget()
{
    m_forgetting = nullptr;
    m_forgetRow = -1;
    emit forgetRowChanged();
}

bool ServicesController::editFocused()
{
    if (!m_services.profileAt(m_focusedIndex))
        return false;
    edit(m_focusedIndex);
    return true;
}

bool ServicesController::forgetFocused()
{
    if (!m_services.profileAt(m_focusedIndex))
        return false;
    askForget(m_focusedIndex);
    return true;
}
