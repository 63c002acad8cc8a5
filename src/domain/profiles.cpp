/*
 * Keeps one process-wide list of profile readers and uses it to turn a stored object back into a
 * profile. Kinds must be registered before the first read, since an empty list stops the program.
 * A mutex guards the list; an object no reader takes gives nullptr.
 */
#include "domain/profiles.h"

#include <QJsonValue>
#include <QList>
#include <QtGlobal>

#include <mutex>
#include <stdexcept>

namespace {

struct Readers
{
    std::mutex mutex;
    QList<ServiceProfileReader> list;
};

Readers &readers()
{
    static Readers r;
    return r;
}

} // namespace

QString StoredProfile::text(const char *key) const
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        throw std::invalid_argument("profile field of the wrong type");
    return v.toString();
}

void registerServiceProfileReader(ServiceProfileReader reader)
{
    Readers &r = readers();
    const std::lock_guard lock(r.mutex);
    // The first reader of a type stays; a later one is ignored.
    for (const ServiceProfileReader &known : std::as_const(r.list)) {
        if (known.type == reader.type)
            return;
    }
    r.list.append(std::move(reader));
}

ServiceProfilePtr serviceProfileFromJson(const QJsonObject &json)
{
    QList<ServiceProfileReader> list;
    {
        // Copied under the lock so that the readers run without it.
        Readers &r = readers();
        const std::lock_guard lock(r.mutex);
        list = r.list;
    }
    if (list.isEmpty())
        qFatal("A stored service was read before any kind of service was registered: call registerServiceKinds() first.");
    const StoredProfile stored(json);
    const QString type = json.value(QLatin1String("type")).toString();
    for (const ServiceProfileReader &reader : std::as_const(list)) {
        if (reader.type == type)
            return reader.read(stored);
    }
    // Tried only after every type has been compared; the first claim in registration order wins.
    for (const ServiceProfileReader &reader : std::as_const(list)) {
        if (reader.claimsUntyped && reader.claimsUntyped(json))
            return reader.read(stored);
    }
    return nullptr;
}
