#pragma once

#include "core/lifetime.h"
#include "domain/profiles.h"
#include "providers/service_kind.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The add/edit service form: which kind is chosen (by its key), the fields
// of every kind (all kept while switching), validation and submission; what
// each kind asks for comes from its descriptor. Submitting a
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
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    // The kinds' tabs, in order: {label, kind}.
    Q_PROPERTY(QVariantList kinds READ kinds CONSTANT)
    // The fields the form shows, by the names the descriptors give them.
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
    explicit LoginController(QObject *parent = nullptr);

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    QString editId() const { return m_editId; }
    void setEditId(const QString &id);
    bool editMode() const { return bool(m_editing); }
    // The chosen kind's key; an unknown key is ignored.
    QString kind() const { return m_kind->key; }
    void setKind(const QString &kind);
    static QVariantList kinds();

    QString serverUrl() const { return field(u"serverUrl"_qs); }
    QString username() const { return field(u"username"_qs); }
    QString password() const { return field(u"password"_qs); }
    QString portalUrl() const { return field(u"portalUrl"_qs); }
    QString mac() const { return field(u"mac"_qs); }
    QString serial() const { return field(u"serial"_qs); }
    QString deviceId() const { return field(u"deviceId"_qs); }
    QString deviceId2() const { return field(u"deviceId2"_qs); }
    QString signature() const { return field(u"signature"_qs); }
    void setServerUrl(const QString &v) { setField(u"serverUrl"_qs, v); }
    void setUsername(const QString &v) { setField(u"username"_qs, v); }
    void setPassword(const QString &v) { setField(u"password"_qs, v); }
    void setPortalUrl(const QString &v) { setField(u"portalUrl"_qs, v); }
    // Refuses any text with other characters than hex digits and ":" or longer than 17.
    void setMac(const QString &v);
    void setSerial(const QString &v) { setField(u"serial"_qs, v); }
    void setDeviceId(const QString &v) { setField(u"deviceId"_qs, v); }
    void setDeviceId2(const QString &v) { setField(u"deviceId2"_qs, v); }
    void setSignature(const QString &v) { setField(u"signature"_qs, v); }
    QString playlistName() const { return field(u"playlistName"_qs); }
    QString playlistUrl() const { return field(u"playlistUrl"_qs); }
    QString guideUrl() const { return field(u"guideUrl"_qs); }
    void setPlaylistName(const QString &v) { setField(u"playlistName"_qs, v); }
    void setPlaylistUrl(const QString &v) { setField(u"playlistUrl"_qs, v); }
    void setGuideUrl(const QString &v) { setField(u"guideUrl"_qs, v); }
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
    QString field(const QString &name) const { return m_fields.value(name); }
    void setField(const QString &name, const QString &value);
    void loadEdited();
    void updateMissing();
    void setSaveError(const QString &error);
    ServiceProfilePtr buildProfile() const;
    QCoro::Task<void> run(ServiceProfilePtr profile);

    QPointer<AppState> m_state;
    QString m_editId;
    ServiceProfilePtr m_editing;
    // The first registered kind until one is chosen.
    const ServiceKind *m_kind = serviceKinds().first();
    ServiceForm m_fields;
    bool m_identityOpen = false;
    bool m_passwordHidden = true;
    bool m_tried = false;
    bool m_submitting = false;
    QStringList m_missing;
    QString m_saveError;
    Lifetime m_lifetime;
};
