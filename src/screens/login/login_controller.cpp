#include "login_controller.h"

#include <QRandomGenerator>

LoginController::LoginController(QObject *parent) : QObject(parent) {}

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
    if (auto *xtream = dynamic_cast<const XtreamProfile *>(found.get())) {
        m_serverUrl = xtream->host;
        m_username = xtream->username;
        m_password = xtream->password;
        setKind(Kind::Xtream);
    } else if (auto *stalker = dynamic_cast<const StalkerProfile *>(found.get())) {
        m_portalUrl = stalker->portal;
        m_mac = stalker->mac;
        m_serial = stalker->serial;
        m_deviceId = stalker->deviceId;
        m_deviceId2 = stalker->deviceId2;
        m_signature = stalker->signature;
        setKind(Kind::Stalker);
        setIdentityOpen(!(m_serial.isEmpty() && m_deviceId.isEmpty() && m_deviceId2.isEmpty()
                          && m_signature.isEmpty()));
    } else if (auto *m3u = dynamic_cast<const M3uProfile *>(found.get())) {
        m_playlistName = m3u->name;
        m_playlistUrl = m3u->playlist;
        m_guideUrl = m3u->guide;
        setKind(Kind::M3u);
    }
    emit fieldsChanged();
}

void LoginController::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    updateMissing();
}

void LoginController::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit fieldsChanged();
    updateMissing();
}

QRegularExpression LoginController::macPattern()
{
    return QRegularExpression(QStringLiteral("^[0-9A-Fa-f:]{0,17}$"));
}

void LoginController::setMac(const QString &v)
{
    if (!macPattern().match(v).hasMatch()) {
        emit fieldsChanged(); // puts the kept text back into the field
        return;
    }
    setField(m_mac, v);
}

void LoginController::choosePlaylistFile(const QUrl &file)
{
    if (file.isLocalFile())
        setPlaylistUrl(file.toLocalFile());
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
    if (m_kind == Kind::Xtream)
        return {u"serverUrl"_qs, u"username"_qs, u"password"_qs};
    if (m_kind == Kind::M3u)
        return {u"playlistName"_qs, u"playlistUrl"_qs}; // the guide is optional
    QStringList fields{u"portalUrl"_qs, u"mac"_qs};
    if (m_identityOpen)
        fields << u"serial"_qs << u"deviceId"_qs << u"deviceId2"_qs << u"signature"_qs;
    return fields;
}

void LoginController::updateMissing()
{
    QStringList missing;
    if (m_tried) {
        for (const QString &name : visibleFields()) {
            if (property(name.toUtf8().constData()).toString().trimmed().isEmpty())
                missing << name;
        }
    }
    if (missing == m_missing)
        return;
    m_missing = missing;
    emit missingChanged();
}

void LoginController::generateMac()
{
    auto *random = QRandomGenerator::global();
    QStringList pairs{u"00"_qs, u"1A"_qs, u"79"_qs};
    for (int i = 0; i < 3; ++i)
        pairs << QStringLiteral("%1").arg(random->bounded(256), 2, 16, QLatin1Char('0')).toUpper();
    setMac(pairs.join(u':'));
}

ServiceProfilePtr LoginController::buildProfile() const
{
    if (m_kind == Kind::Xtream) {
        auto profile = std::make_shared<XtreamProfile>();
        profile->host = m_serverUrl.trimmed();
        profile->username = m_username.trimmed();
        profile->password = m_password.trimmed();
        return profile;
    }
    if (m_kind == Kind::M3u) {
        auto profile = std::make_shared<M3uProfile>();
        profile->name = m_playlistName.trimmed();
        profile->playlist = m_playlistUrl.trimmed();
        profile->guide = m_guideUrl.trimmed();
        return profile;
    }
    auto profile = std::make_shared<StalkerProfile>();
    profile->portal = m_portalUrl.trimmed();
    profile->mac = m_mac.trimmed();
    profile->serial = m_serial.trimmed();
    profile->deviceId = m_deviceId.trimmed();
    profile->deviceId2 = m_deviceId2.trimmed();
    profile->signature = m_signature.trimmed();
    return profile;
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
            setSaveError(QStringLiteral("The service could not be saved. Check that the disk is writable and try again."));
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
