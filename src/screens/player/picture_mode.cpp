/*
 * Turns picture modes into their cycle order, stored names and labels, and keeps one mode per
 * channel as a JSON list under a single storage key. load searches that list and falls back to
 * Fit; save rebuilds it inside the storage update. Both go through entryKey, entries and fromName,
 * so they agree on what counts as a usable entry.
 */
#include "screens/player/picture_mode.h"

#include "storage/storage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace picture_mode {

namespace {

const QString kKey = QStringLiteral("pelicore_picture_modes");

QString entryKey(const QString &serviceId, qint64 channelId)
{
    // Service "a" and channel 12 give "a/12". The number holds no slash, so the last slash always
    // marks the split and two different pairs cannot share a key.
    return serviceId + QLatin1Char('/') + QString::number(channelId);
}

// Stored as a list of [channel key, mode], the newest choice last.
QJsonArray entries(const std::optional<QString> &text)
{
    if (!text)
        return {};
    // Text that does not parse gives a null document, which is treated like an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8());
    return doc.isArray() ? doc.array() : QJsonArray();
}

} // namespace

PictureMode next(PictureMode mode)
{
    switch (mode) {
    case PictureMode::Fit: return PictureMode::Fill;
    case PictureMode::Fill: return PictureMode::Stretch;
    case PictureMode::Stretch: return PictureMode::Wide;
    case PictureMode::Wide: return PictureMode::Classic;
    case PictureMode::Classic: return PictureMode::Fit;
    }
    return PictureMode::Fit;
}

QString name(PictureMode mode)
{
    // These strings are the stored format: changing one makes entries already saved under it
    // unreadable.
    switch (mode) {
    case PictureMode::Fit: return QStringLiteral("fit");
    case PictureMode::Fill: return QStringLiteral("fill");
    case PictureMode::Stretch: return QStringLiteral("stretch");
    case PictureMode::Wide: return QStringLiteral("16:9");
    case PictureMode::Classic: return QStringLiteral("4:3");
    }
    return QStringLiteral("fit");
}

std::optional<PictureMode> fromName(const QString &text)
{
    // Matching goes through name, so the two cannot drift apart. A mode left out of this list
    // would load as Fit, and the next save would drop its entry.
    for (PictureMode mode : {PictureMode::Fit, PictureMode::Fill, PictureMode::Stretch, PictureMode::Wide,
                             PictureMode::Classic})
        if (name(mode) == text)
            return mode;
    return std::nullopt;
}

QString label(PictureMode mode)
{
    switch (mode) {
    case PictureMode::Fit: return QCoreApplication::translate("Player", "Fit");
    case PictureMode::Fill: return QCoreApplication::translate("Player", "Fill");
    case PictureMode::Stretch: return QCoreApplication::translate("Player", "Stretch");
    case PictureMode::Wide: return QStringLiteral("16:9");
    case PictureMode::Classic: return QStringLiteral("4:3");
    }
    return QString();
}

PictureMode load(const Storage &storage, const QString &serviceId, qint64 channelId)
{
    const QString wanted = entryKey(serviceId, channelId);
    const QJsonArray list = entries(storage.readText(kKey));
    for (const QJsonValue &entry : list) {
        const QJsonArray pair = entry.toArray();
        if (pair.size() == 2 && pair.at(0).toString() == wanted)
            return fromName(pair.at(1).toString()).value_or(PictureMode::Fit);
    }
    return PictureMode::Fit;
}

void save(const Storage &storage, const QString &serviceId, qint64 channelId, PictureMode mode)
{
    const QString wanted = entryKey(serviceId, channelId);
    storage.updateText(kKey, [&](const std::optional<QString> &stored) {
        QJsonArray kept;
        for (const QJsonValue &entry : entries(stored)) {
            const QJsonArray pair = entry.toArray();
            // Leaves out this channel's former entry along with malformed pairs and unknown mode
            // names, so each save also tidies the list.
            if (pair.size() == 2 && pair.at(0).isString() && pair.at(0).toString() != wanted
                && fromName(pair.at(1).toString()))
                kept.append(pair);
        }
        // Appending at the end makes a repeated choice the newest again, which puts it last in
        // line for removal below.
        if (mode != PictureMode::Fit)
            kept.append(QJsonArray{wanted, name(mode)});
        while (kept.size() > kRemembered)
            kept.removeFirst();
        return QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    });
}

} // namespace picture_mode
