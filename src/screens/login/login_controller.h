#pragma once

#include "core/lifetime.h"
#include "domain/profiles.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The add/edit service form: which kind is chosen, the nine fields (both
// kinds are kept while switching), validation and submission. Submitting a
// new service logs in through the state; submitting an edited one only
// replaces the saved service.
class LoginController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // Id of the saved service to edit; empty adds a new one. Read when the state is set.
    Q_PROPERTY(QString editId READ editId WRITE setEditId NOTIFY editIdChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY editModeChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString serverUrl READ serverUrl WRITE setServerUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY fieldsChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString portalUrl READ portalUrl WRITE setPortalUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString mac READ mac WRITE setMac NOTIFY fieldsChanged)
    Q_PROPERTY(QString serial READ serial WRITE setSerial NOTIFY fieldsChanged)
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY fieldsChanged)
    Q_PROPERTY(QString deviceId2 READ deviceId2 WRITE setDeviceId2 NOTIFY fieldsChanged)
    Q_PROPERTY(QString signature READ signature WRITE setSignature NOTIFY fieldsChanged)
    Q_PROPERTY(QString playlistName READ playlistName WRITE setPlaylistName NOTIFY fieldsChanged)
    Q_PROPERTY(QString playlistUrl READ playlistUrl WRITE setPlaylistUrl NOTIFY fieldsChanged)
    Q_PROPERTY(QString guideUrl READ guideUrl WRITE setGuideUrl NOTIFY fieldsChanged)
    Q_PROPERTY(bool identityOpen READ identityOpen WRITE setIdentityOpen NOTIFY identityOpenChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    // Names of the shown fields that are blank, once a submit was tried.
    Q_PROPERTY(QStringList missing READ missing NOTIFY missingChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QRegularExpression macPattern READ macPattern CONSTANT)
public:
    enum class Kind { Xtream, Stalker, M3u };
    Q_ENUM(Kind)

    explicit LoginController(QObject *parent = nullptr);

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    QString editId() const { return m_editId; }
    void setEditId(const QString &id);
    bool editMode() const { return bool(m_editing); }
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);

    QString serverUrl() const { return m_serverUrl; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString portalUrl() const { return m_portalUrl; }
    QString mac() const { return m_mac; }
    QString serial() const { return m_serial; }
    QString deviceId() const { return m_deviceId; }
    QString deviceId2() const { return m_deviceId2; }
    QString signature() const { return m_signature; }
    void setServerUrl(const QString &v) { setField(m_serverUrl, v); }
    void setUsername(const QString &v) { setField(m_username, v); }
    void setPassword(const QString &v) { setField(m_password, v); }
    void setPortalUrl(const QString &v) { setField(m_portalUrl, v); }
    // Refuses any text with other characters than hex digits and ":" or longer than 17.
    void setMac(const QString &v);
    void setSerial(const QString &v) { setField(m_serial, v); }
    void setDeviceId(const QString &v) { setField(m_deviceId, v); }
    void setDeviceId2(const QString &v) { setField(m_deviceId2, v); }
    void setSignature(const QString &v) { setField(m_signature, v); }
    QString playlistName() const { return m_playlistName; }
    QString playlistUrl() const { return m_playlistUrl; }
    QString guideUrl() const { return m_guideUrl; }
    void setPlaylistName(const QString &v) { setField(m_playlistName, v); }
    void setPlaylistUrl(const QString &v) { setField(m_playlistUrl, v); }
    void setGuideUrl(const QString &v) { setField(m_guideUrl, v); }
    // Puts a file picked in the chooser into the playlist field, as a path.
    Q_INVOKABLE void choosePlaylistFile(const QUrl &file);

    bool identityOpen() const { return m_identityOpen; }
    void setIdentityOpen(bool open);
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    QStringList missing() const { return m_missing; }
    bool loading() const;
    QString error() const;
    static QRegularExpression macPattern();

    // The names of the fields on show for the chosen kind.
    QStringList visibleFields() const;
    // Fills the MAC field with 00:1A:79: and three random pairs, upper case.
    Q_INVOKABLE void generateMac();
    // Validates, then logs in (add) or saves (edit). Ignored while a login runs.
    Q_INVOKABLE void submit();

signals:
    void appStateChanged();
    void editIdChanged();
    void editModeChanged();
    void kindChanged();
    void fieldsChanged();
    void identityOpenChanged();
    void passwordHiddenChanged();
    void missingChanged();
    void loadingChanged();
    void errorChanged();
    // The form is done: a pushed screen closes.
    void done();

private:
    void setField(QString &field, const QString &value);
    void loadEdited();
    void updateMissing();
    void setSaveError(const QString &error);
    ServiceProfilePtr buildProfile() const;
    QCoro::Task<void> run(ServiceProfilePtr profile);

    QPointer<AppState> m_state;
    QString m_editId;
    ServiceProfilePtr m_editing;
    Kind m_kind = Kind::Xtream;
    QString m_serverUrl, m_username, m_password;
    QString m_portalUrl, m_mac, m_serial, m_deviceId, m_deviceId2, m_signature;
    QString m_playlistName, m_playlistUrl, m_guideUrl;
    bool m_identityOpen = false;
    bool m_passwordHidden = true;
    bool m_tried = false;
    bool m_submitting = false;
    QStringList m_missing;
    QString m_saveError;
    Lifetime m_lifetime;
};
