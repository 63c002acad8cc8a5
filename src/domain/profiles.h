#pragma once

#include "domain/ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A saved service. Profiles are immutable once made; share them by pointer.
// Each kind's profile lives in its provider's folder.
class ServiceProfile
{
public:
    virtual ~ServiceProfile() = default;

    // The key of its kind: the stored "type", the descriptor's key.
    virtual QString kind() const = 0;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QString subtitle() const = 0;
    // The stored form, keys in their fixed order, secrets as given.
    virtual OrderedJson toJson() const = 0;
    // The keys of the stored form that are kept only in protected form.
    virtual QStringList secretKeys() const = 0;
};

using ServiceProfilePtr = std::shared_ptr<const ServiceProfile>;

// A stored profile's object, read field by field.
class StoredProfile
{
public:
    explicit StoredProfile(const QJsonObject &json) : m_json(json) {}

    // The key's string value, "" when absent or null. Throws
    // std::invalid_argument for a value of another type: the stored object
    // is then unreadable.
    QString text(const char *key) const;
    const QJsonObject &json() const { return m_json; }

private:
    QJsonObject m_json;
};

// How one kind's profiles are read back from the store.
struct ServiceProfileReader
{
    // The stored object's "type".
    QString type;
    std::function<ServiceProfilePtr(const StoredProfile &)> read;
    // Optional. Claims an object of no known type (an older stored form).
    std::function<bool(const QJsonObject &)> claimsUntyped;
};

// Called once per kind by the providers' list of kinds (registerServiceKinds()).
void registerServiceProfileReader(ServiceProfileReader reader);

// Reads a stored profile; nullptr when the object describes none.
// Throws std::invalid_argument when a field has the wrong type. Reading with
// no kind registered is a programming error and stops the program: saved
// services are never dropped for want of a registration.
ServiceProfilePtr serviceProfileFromJson(const QJsonObject &json);
