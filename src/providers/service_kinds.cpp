#include "providers/service_kind.h"

#include <QCoreApplication>

#include "providers/backend_exception.h"

// The registered kinds: one line each, in the order the login form's tabs
// and the command line's usage show them.
#define PELICORE_SERVICE_KINDS(KIND) \
    KIND(xtreamKind)                 \
    KIND(stalkerKind)                \
    KIND(m3uKind)

#define PELICORE_DECLARE_KIND(name) const ServiceKind &name();
PELICORE_SERVICE_KINDS(PELICORE_DECLARE_KIND)
#undef PELICORE_DECLARE_KIND

const QList<const ServiceKind *> &serviceKinds()
{
#define PELICORE_LIST_KIND(name) &name(),
    static const QList<const ServiceKind *> kinds = [] {
        const QList<const ServiceKind *> list{PELICORE_SERVICE_KINDS(PELICORE_LIST_KIND)};
        // The store reads saved services through these, knowing no kind.
        for (const ServiceKind *kind : list)
            registerServiceProfileReader({kind->key, kind->profileFromStored, kind->claimsUntypedStored});
        return list;
    }();
#undef PELICORE_LIST_KIND
    return kinds;
}

void registerServiceKinds()
{
    serviceKinds();
}

const ServiceKind &serviceKind(const QString &key)
{
    if (const ServiceKind *descriptor = serviceKindByKey(key))
        return *descriptor;
    throw BackendException(QCoreApplication::translate("Service", "This kind of service is not supported by this version of Pelicore."));
}

const ServiceKind *serviceKindByKey(const QString &key)
{
    for (const ServiceKind *descriptor : serviceKinds()) {
        if (descriptor->key == key)
            return descriptor;
    }
    return nullptr;
}

QStringList ServiceKind::requiredFields(bool foldOpen) const
{
    QStringList out;
    for (const ServiceFormField &field : fields) {
        if (field.required && (foldOpen || !field.advanced))
            out << field.name;
    }
    return out;
}

QStringList ServiceKind::secretFields() const
{
    QStringList out;
    for (const ServiceFormField &field : fields) {
        if (field.secret)
            out << field.name;
    }
    return out;
}

bool ServiceKind::hasAdvancedFields() const
{
    return std::any_of(fields.cbegin(), fields.cend(), [](const ServiceFormField &f) { return f.advanced; });
}
