#include "login_controller.h"

#include <QCoreApplication>

#include <QRandomGenerator>

LoginController::LoginController(QObject *parent) : QObject(parent)
{
    m_fieldModel.setKind(m_kind);
}

void LoginController::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state) {
        connect(m_state, &AppState::statusChanged, this, &LoginController::loadingChanged);
        connect(m_state, &AppState::errorChanged, this, &LoginController::errorChanged);
    }
    loadEdited();
    emit appStateChanged();
    emit loadingChanged();
    emit errorChanged();
}

void LoginController::setEditId(const QString &id)
{
    if (id == m_editId)
        return;
    m_editId = id;
    loadEdited();
    emit editIdChanged();
}

void LoginController::loadEdited()
{
    ServiceProfilePtr found;
    if (m_state && !m_editId.isEmpty()) {
        for (const ServiceProfilePtr &service : m_state->services()) {
            if (service->id() == m_editId) {
                found = service;
                break;
            }
        }
    }
    const bool wasEditing = bool(m_editing);
    m_editing = found;
    if (wasEditing != bool(m_editing))
        emit editModeChanged();
    if (!found)
        return;
    const ServiceKind &kind = serviceKind(found->kind());
    const ServiceForm form = kind.formOf(*found);
    for (auto it = form.cbegin(); it != form.cend(); ++it)
        m_values.insert(it.key(), it.value());
    setKind(kind.key);
    m_fieldModel.valuesChanged();
    // The fold opens when the saved service has any of its values.
    if (kind.hasAdvancedFields()) {
        bool any = false;
        for (const ServiceFormField &f : kind.fields)
            any = any || (f.advanced && !value(f.name).isEmpty());
        setIdentityOpen(any);
    }
}

void LoginController::setKind(const QString &kind)
{
    const ServiceKind *chosen = serviceKindByKey(kind);
    if (!chosen || chosen == m_kind)
        return;
    m_kind = chosen;
    m_fieldModel.setKind(m_kind);
    emit kindChanged();
    updateMissing();
}

QVariantList LoginController::kinds()
{
    QVariantList out;
    for (const ServiceKind *kind : serviceKinds())
        out.append(QVariantMap{{u"label"_qs, kind->formLabel}, {u"kind"_qs, kind->key}});
    return out;
}

ServiceFormField::Editor LoginController::editorOf(const QString &key)
{
    for (const ServiceKind *kind : serviceKinds()) {
        for (const ServiceFormField &field : kind->fields) {
            if (field.name == key)
                return field.editor;
        }
    }
    return ServiceFormField::Editor::text;
}

QRegularExpression LoginController::macPattern()
{
    return QRegularExpression(QStringLiteral("^[0-9A-Fa-f:]{0,17}$"));
}

void LoginController::setValue(const QString &key, const QString &text)
{
    if (editorOf(key) == ServiceFormField::Editor::macAddress && !macPattern().match(text).hasMatch()) {
        m_fieldModel.valueChanged(key); // puts the kept text back into the field
        return;
    }
    if (value(key) == text)
        return;
    m_values.insert(key, text);
    m_fieldModel.valueChanged(key);
    updateMissing();
}

void LoginController::chooseFile(const QString &key, const QUrl &file)
{
    if (file.isLocalFile())
        setValue(key, file.toLocalFile());
}

void LoginController::setIdentityOpen(bool open)
{
    if (open == m_identityOpen)
        return;
    m_identityOpen = open;
    emit identityOpenChanged();
    updateMissing();
}

void LoginController::setPasswordHidden(bool hidden)
{
    if (hidden == m_passwordHidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

bool LoginController::loading() const
{
    return m_state && m_state->status() == AppState::AuthStatus::LoggingIn;
}

QString LoginController::error() const
{
    if (!m_saveError.isEmpty())
        return m_saveError;
    return m_state ? m_state->errorText() : QString();
}

void LoginController::setSaveError(const QString &error)
{
    if (error == m_saveError)
        return;
    m_saveError = error;
    emit errorChanged();
}

QStringList LoginController::visibleFields() const
{
    return m_kind->requiredFields(m_identityOpen);
}

void LoginController::updateMissing()
{
    QStringList missing;
    if (m_tried) {
        for (const QString &name : visibleFields()) {
            if (value(name).trimmed().isEmpty())
                missing << name;
        }
    }
    if (missing == m_missing)
        return;
    m_missing = missing;
    emit missingChanged();
}

void LoginController::generateMac(const QString &key)
{
    auto *random = QRandomGenerator::global();
    QStringList pairs{u"00"_qs, u"1A"_qs, u"79"_qs};
    for (int i = 0; i < 3; ++i)
        pairs << QStringLiteral("%1").arg(random->bounded(256), 2, 16, QLatin1Char('0')).toUpper();
    setValue(key, pairs.join(u':'));
}

ServiceProfilePtr LoginController::buildProfile() const
{
    return m_kind->profileFromForm(m_values);
}

void LoginController::submit()
{
    if (!m_state || loading() || m_submitting)
        return;
    m_tried = true;
    updateMissing();
    if (!m_missing.isEmpty())
        return;
    run(buildProfile());
}

QCoro::Task<void> LoginController::run(ServiceProfilePtr profile)
{
    const auto alive = m_lifetime.guard();
    QPointer<AppState> state = m_state;
    if (m_editing) {
        try {
            state->updateService(*m_editing, profile);
        } catch (...) {
            // The list changed in memory only: say so and keep the form open.
            setSaveError(QCoreApplication::translate("LoginController", "The service could not be saved. Check that the disk is writable and try again."));
            co_return;
        }
        setSaveError(QString());
        m_editing = profile;
        emit done();
        co_return;
    }
    m_submitting = true;
    bool published = false;
    try {
        published = co_await state->login(profile);
    } catch (...) {
        published = false;
    }
    if (!alive)
        co_return;
    m_submitting = false;
    if (published)
        emit done();
}
