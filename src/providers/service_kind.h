#pragma once

#include "domain/ordered_json.h"
#include "domain/profiles.h"
#include "domain/records.h"
#include "providers/iptv_backend.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

// The login form's text fields by name ("serverUrl", "mac", ...).
using ServiceForm = QMap<QString, QString>;

// Stand-ins for the pieces of printed text that would reveal credentials.
using PrintedSecrets = QList<std::pair<QString, QString>>;

// One field of the add/edit form, in the order the form shows them.
struct ServiceFormField
{
    // The form's key of its value ("serverUrl", "mac", ...).
    QString name;
    QString label;
    // Shown while the field is empty; "" shows the label.
    QString placeholder;
    QString icon;
    // The few fields with an editor of their own; every other one is plain text.
    enum class Editor {
        text,
        // Obscured, with a button that shows it.
        secretText,
        // Hex digits and ":" only, with a button that makes one up.
        macAddress,
        // An address or a local file, with a button that opens a file chooser.
        fileOrAddress,
    };
    Editor editor = Editor::text;
    // A blank one stops the submit.
    bool required = true;
    // Behind the form's fold; required only while the fold is open.
    bool advanced = false;
    // Kept on disk only in protected form.
    bool secret = false;
    // Enter in the field submits the form.
    bool submitsOnEnter = false;
};

// How pelicore-cli names a service of this kind: --KEY ARGUMENT... [OPTION VALUE]...
struct ServiceCommandLine
{
    // The usage text after "--KEY ".
    QString usage;
    // Placeholder and form field of each argument, in order.
    QList<std::pair<QString, QString>> arguments;
    // Option and form field of each optional value.
    QList<std::pair<QString, QString>> options;
    // The field whose value "-" is read from the first line of standard input.
    QString stdinField;
    // Told when the first argument is blank.
    QString blankFirstArgument;
};

// Everything the program knows about one kind of service, outside its
// client: how it is shown, asked for, stored and made. Each kind's
// descriptor lives in its provider's folder; service_kinds.cpp lists them.
struct ServiceKind
{
    // The stored profile's "type", its kind(), and the command line's --KEY.
    QString key;
    // The form's tab, the card's badge, glyph and palette colour name.
    QString formLabel;
    QString badge;
    QString icon;
    QString accent;
    QList<ServiceFormField> fields;
    // The fold's button, closed and open, when some fields are advanced.
    QString foldLabel;
    QString foldOpenLabel;
    // A line under the fields; "" for none.
    QString formNote;
    // A series catalogue of its own (else the home shows no Series card).
    bool hasSeries = true;
    // Listed records carry stream addresses in their commands (masked when printed).
    bool commandsAreAddresses = false;
    ServiceCommandLine commandLine;

    // The profile of a filled-in form (values trimmed), and a profile's form.
    std::function<ServiceProfilePtr(const ServiceForm &)> profileFromForm;
    std::function<ServiceForm(const ServiceProfile &)> formOf;
    // The profile read back from its stored object.
    std::function<ServiceProfilePtr(const StoredProfile &)> profileFromStored;
    // Optional. Claims a stored object of no known "type" (an older form).
    std::function<bool(const QJsonObject &)> claimsUntypedStored;
    // A new, not yet logged-in client.
    std::function<std::unique_ptr<IptvBackend>(const ServiceProfile &)> createClient;

    // Optional. The device address the card offers to copy; "" for none.
    std::function<QString(const ServiceProfile &)> deviceMac;
    // Optional. What printed text must not show of this profile.
    std::function<PrintedSecrets(const ServiceProfile &)> printedSecrets;
    // Optional. Facts of a logged-in client the command line adds to "login".
    std::function<void(const IptvBackend &, OrderedJson &)> loginFacts;
    // Optional. Hands a freshly logged-in client the favourite series the
    // store kept, before anything is listed.
    std::function<void(IptvBackend &, const QList<Series> &)> learnFavoriteSeries;

    QStringList requiredFields(bool foldOpen) const;
    QStringList secretFields() const;
    bool hasAdvancedFields() const;
};

// Every kind, in the order the form and the command line show them. The
// first call also registers each kind's stored-profile reader.
const QList<const ServiceKind *> &serviceKinds();
// Makes sure the kinds are registered; called by whatever makes a store
// that reads saved services (the state, the command line, their tests).
void registerServiceKinds();
// The descriptor of a profile's kind(); throws BackendException for a key
// no kind has.
const ServiceKind &serviceKind(const QString &key);
// The descriptor named by its key; nullptr for none.
const ServiceKind *serviceKindByKey(const QString &key);
