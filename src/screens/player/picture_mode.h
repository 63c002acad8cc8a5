#pragma once

#include "player/media_tracks.h"

#include <QString>

#include <optional>

class Storage;

// The picture modes in the order the control and the key cycle them, their
// stored names, and the mode remembered for each channel of each service.
namespace picture_mode {

PictureMode next(PictureMode mode);
QString name(PictureMode mode); // "fit", "fill", …: how it is stored
std::optional<PictureMode> fromName(const QString &name);
// The words on the control and in the note.
QString label(PictureMode mode);

// At most this many channels keep a mode; the oldest choice goes first.
inline constexpr int kRemembered = 500;

// The mode kept for a channel; Fit when none (or something unreadable) is kept.
PictureMode load(const Storage &storage, const QString &serviceId, qint64 channelId);
// Keeps the mode of a channel in one write (another process's change of
// another channel in between is kept). Fit is kept as no entry. Throws
// StorageError when the write fails.
void save(const Storage &storage, const QString &serviceId, qint64 channelId, PictureMode mode);

} // namespace picture_mode
