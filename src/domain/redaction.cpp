/*
 * Hides credentials in text, by literal replacement first and by two patterns after it.
 * addressSecrets() works out which pieces of an address are worth hiding, maskedAddress() feeds
 * them to redacted(), and a caller can pass pieces of its own to mask text that merely quotes an
 * address.
 */
#include "domain/redaction.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace redaction {

QString redacted(const QString &text, const QList<std::pair<QString, QString>> &pieces)
{
    QString out = text;
    auto ordered = pieces;
    // Longer pieces first, so one that contains another is masked whole.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    for (const auto &[piece, standIn] : std::as_const(ordered)) {
        if (!piece.isEmpty())
            out.replace(piece, standIn);
    }
    static const QRegularExpression userInfo(QStringLiteral("(\\b[A-Za-z][A-Za-z0-9+.-]*://)[^/?#@\\s]+@"));
    out.replace(userInfo, QStringLiteral("\\1***@"));
    static const QRegularExpression credentialParams(
        QStringLiteral("([?&;](?:password|passwd|pass|token|play_token|auth|key|sn)=)[^&\\s]*"),
        QRegularExpression::CaseInsensitiveOption);
    out.replace(credentialParams, QStringLiteral("\\1***"));
    return out;
}

QList<std::pair<QString, QString>> addressSecrets(const QString &address)
{
    QList<std::pair<QString, QString>> out;
    const QString a = address.trimmed();
    const qsizetype query = a.indexOf(QLatin1Char('?'));
    const qsizetype fragment = a.indexOf(QLatin1Char('#'));
    // The earlier of '?' and '#', or -1 with neither: x?a=1#b gives the piece a=1#b, while a bare
    // trailing '?' gives none.
    const qsizetype tail = query >= 0 && (fragment < 0 || query < fragment) ? query : fragment;
    if (tail >= 0 && tail + 1 < a.size())
        out.append({a.mid(tail + 1), QStringLiteral("***")});
    if (query >= 0) {
        // The query stops at a later '#'; a '#' in front of the '?' leaves the length at -1, which
        // takes the rest.
        const QUrlQuery values(a.mid(query + 1, fragment > query ? fragment - query - 1 : -1));
        const QString user = values.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
        const QString password = values.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
        // Xtream-style stream addresses carry both as /USERNAME/PASSWORD/.
        if (!user.isEmpty() && !password.isEmpty())
            out.append({QLatin1Char('/') + user + QLatin1Char('/') + password + QLatin1Char('/'),
                        QStringLiteral("/***/***/")});
    }
    return out;
}

QString maskedAddress(const QString &address)
{
    return redacted(address.trimmed(), addressSecrets(address));
}

} // namespace redaction
