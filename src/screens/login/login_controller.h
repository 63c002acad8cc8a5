#pragma once

#include "core/lifetime.h"
#include "domain/profiles.h"
#include "providers/service_kind.h"
#include "screens/login/form_field_list_model.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The add/edit service form: which kind is chosen (by its key), the values
// of every kind's fields (all kept while switching, by field key), validation
// and submission; what each kind asks for comes from its descriptor. Submitting a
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
    // The chosen kind's fields with their values, in the form's order.
    Q_PROPERTY(FormFieldListModel *fields READ fields CONSTANT)
    // The fold's button of the chosen kind (hasFold: it has advanced fields).
    Q_PROPERTY(bool hasFold READ hasFold NOTIFY kindChanged)
    Q_PROPERTY(QString foldLabel READ foldLabel NOTIFY kindChanged)
    Q_PROPERTY(QString foldOpenLabel READ foldOpenLabel NOTIFY kindChanged)
    // A line under the chosen kind's fields; "" for none.
    Q_PROPERTY(QString formNote READ formNote NOTIFY kindChanged)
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

    FormFieldListModel *fields() { return &m_fieldModel; }
    bool hasFold() const { return m_kind->hasAdvancedFields(); }
    QString foldLabel() const { return m_kind->foldLabel; }
    QString foldOpenLabel() const { return m_kind->foldOpenLabel; }
    QString formNote() const { return m_kind->formNote; }

    // The text of a field by its key; every kind's fields are kept while switching.
    Q_INVOKABLE QString value(const QString &key) const { return m_values.value(key); }
    // A MAC address field refuses any text with other characters than hex
    // digits and ":" or longer than 17.
    Q_INVOKABLE void setValue(const QString &key, const QString &text);
    // Puts a file picked in the chooser into the field `key`, as a path.
    Q_INVOKABLE void chooseFile(const QString &key, const QUrl &file);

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
    // Fills the MAC address field `key` with 00:1A:79: and three random pairs, upper case.
    Q_INVOKABLE void generateMac(const QString &key);
    // Validates, then logs in (add) or saves (edit). Ignored while a login runs.
    Q_INVOKABLE void submit();

signals:
    void appStateChanged();
    void editIdChanged();
    void editModeChanged();
    void kindChanged();
    void identityOpenChanged();
    void passwordHiddenChanged();
    void missingChanged();
    void loadingChanged();
    void errorChanged();
    // The form is done: a pushed screen closes.
    void done();

private:
    static ServiceFormField::Editor editorOf(const QString &key);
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
    ServiceForm m_values;
    FormFieldListModel m_fieldModel{&m_values};
    bool m_identityOpen = false;
    bool m_passwordHidden = true;
    bool m_tried = false;
    bool m_submitting = false;
    QStringList m_missing;
    QString m_saveError;
    Lifetime m_lifetime;
};
