#pragma once

#include "core/lifetime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QTcpServer;
class QTcpSocket;
class UpstreamClient;

// The loopback HTTP proxy the player reads network streams through.
//
// Every upstream request carries the same client identity, follows redirects
// itself, retries refusals and server errors, and HLS playlists are rewritten
// so that each segment, key and variant URL comes back through the proxy.
// Runs on the thread that owns it (the UI thread); each request is its own
// coroutine. Only http and https upstream URLs are ever opened.
class StreamProxy : public QObject
{
    Q_OBJECT
public:
    // Limits that tests shorten; the defaults are the product's values.
    struct Limits
    {
        int connectTimeoutMs = 20'000;    // upstream: no response head within this time
        int stallTimeoutMs = 30'000;      // upstream: no body data for this long ends the transfer
        int requestHeadTimeoutMs = 10'000; // player side: whole request head must arrive within this
        int entryFreshMs = 30'000;        // entry cache freshness
        // Connections that have not yet sent a request line with the token.
        // Past this many the oldest is closed, so idle connections from other
        // local users cannot use up what real requests need.
        int maxUnprovenConnections = 64;
    };

    explicit StreamProxy(QObject *parent = nullptr);
    ~StreamProxy() override;

    // The one proxy of the program.
    static StreamProxy &instance();

    // Starts listening on 127.0.0.1 with a new token; completes at once when
    // already running. Throws std::runtime_error when the port cannot be bound.
    QCoro::Task<void> start();
    // Closes the server and every open player connection.
    void stop();
    // Aborts every upstream transfer in progress and replaces the upstream client.
    void dropConnections();

    // The listening port, 0 while stopped.
    quint16 port() const;
    bool isRunning() const;

    // The proxy URL of `url`; made with the current port and token, whether
    // or not the server runs.
    QString wrap(const QString &url) const;

    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // For tests and diagnostics: open player connections and upstream replies.
    int openConnectionCount() const { return int(m_sockets.size()); }
    int unprovenConnectionCount() const { return int(m_unproven.size()); }
    int upstreamTransferCount() const;
    int entryCacheSize() const { return int(m_entryOrder.size()); }

    // Shared with the tests of the rewriting rules.
    static bool isEntryUrl(const QUrl &url);
    // The proxy opens web addresses only (the program's one rule for them).
    static bool isAllowedUpstream(const QUrl &url);

private:
    struct EntryCacheItem
    {
        QUrl mediaUrl;
        qint64 storedMs = 0;
    };
    struct Upstream;

    void onNewConnection();
    void onAcceptError();
    void forgetUnproven(QTcpSocket *socket);
    bool isProxyRequestLine(const QByteArray &method, const QByteArray &target) const;
    QCoro::Task<void> serve(QPointer<QTcpSocket> socket);
    QCoro::Task<void> answer(QPointer<QTcpSocket> socket);
    QCoro::Task<void> handle(QPointer<QTcpSocket> socket, QByteArray target, QByteArray range);

    QCoro::Task<std::unique_ptr<Upstream>> openUpstream(QUrl url, QByteArray range, QPointer<QTcpSocket> player);
    QCoro::Task<std::unique_ptr<Upstream>> redirectWalk(QUrl url, QByteArray range);
    QCoro::Task<bool> waitForHead(Upstream &up);
    QCoro::Task<QByteArray> readWhole(Upstream &up);
    QCoro::Task<void> serveBytes(QPointer<QTcpSocket> socket, Upstream &up);
    QCoro::Task<void> serveEntry(QPointer<QTcpSocket> socket, QUrl entryUrl);

    void writePlaylist(const QPointer<QTcpSocket> &socket, const QByteArray &text);
    QByteArray rewritePlaylist(const QByteArray &bytes, const QUrl &base) const;
    static QByteArray unpackPlaylist(const QByteArray &bytes);
    void storeEntry(const QUrl &entry, const QUrl &media);
    void removeEntry(const QUrl &entry);
    std::optional<QUrl> freshEntry(const QUrl &entry) const;

    Limits m_limits;
    QTcpServer *m_server = nullptr;
    QString m_token;
    UpstreamClient *m_client = nullptr;
    QSet<QTcpSocket *> m_sockets;
    QList<QTcpSocket *> m_unproven; // oldest first
    bool m_resumeScheduled = false;
    QHash<QUrl, EntryCacheItem> m_entries;
    QList<QUrl> m_entryOrder;
    Lifetime m_lifetime;
    QByteArray m_scratch;

public:
    QString tokenForTest() const { return m_token; }
};
