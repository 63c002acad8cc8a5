#pragma once

#include <QList>
#include <QString>

#include <utility>

// Keeping credentials out of logs, screens and printed output. Service
// addresses often carry them: user:pass@, ?username=…&password=…, or the
// /USERNAME/PASSWORD/ path of Xtream-style stream addresses.
namespace redaction {

// The text with each given piece replaced by its stand-in (longest pieces
// first), any user:pass@ of an address masked, and the values of query
// parameters that carry credentials or tokens masked as "***".
QString redacted(const QString &text, const QList<std::pair<QString, QString>> &pieces);

// The pieces of a service address that reveal credentials, with their
// stand-ins: its query (and fragment), its user:pass@, and the
// /USERNAME/PASSWORD/ path its username and password query values make.
QList<std::pair<QString, QString>> addressSecrets(const QString &address);

// The address as it may be logged or shown: scheme, host and path, with its
// query and any user:pass@ masked.
QString maskedAddress(const QString &address);

} // namespace redaction
