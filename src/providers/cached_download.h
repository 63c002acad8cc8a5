#pragma once

#include "core/lifetime.h"

#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QString>

#include <memory>

class QNetworkAccessManager;

// A document downloaded into a private cache folder and kept there with its
// validators (ETag, Last-Modified): while it is younger than `freshSeconds`
// the copy is used as it is, after that the server is asked whether it
// changed (304 keeps the copy). The body goes to disk in chunks as it
// arrives, never whole into memory, and replaces the old copy only once it
// is complete. The file's name is a hash of `key`, so nothing a service
// sends names it.
struct CachedDownload
{
    enum class Outcome {
        fresh,       // the copy was recent enough; no request was made
        revalidated, // the server answered 304
        downloaded,  // a new body replaced the copy (or there was none)
        stale,       // the server failed; the older copy is used
        failed,      // no copy and no answer: see `status`, `tooLarge`
    };
    struct Result
    {
        Outcome outcome = Outcome::failed;
        QString path;        // the body on disk, when there is one
        int status = 0;      // the HTTP status of the answer, 0 when none
        bool tooLarge = false;
        bool diskFailed = false;
    };

    QString cacheDir;
    QString key;              // what the copy is of (an address, an account and a call)
    qint64 limit = 0;         // largest body kept, in bytes
    qint64 freshSeconds = 0;  // age below which the copy is used without asking
    bool force = false;       // ask the server even when the copy is recent

    // Paths of the copy; the body exists only where a download finished.
    QString bodyPath() const;
    QString metaPath() const;
    // Drops the copy (a body that turned out unreadable).
    void forget() const;

    QCoro::Task<Result> fetch(QNetworkAccessManager *http, QNetworkRequest request, Lifetime::Guard alive) const;
};
