#pragma once

#include "core/lifetime.h"
#include "demo/demo_catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <utility>

class DemoMedia;
class QTcpServer;
class QTcpSocket;

// A made-up IPTV service on 127.0.0.1 for trying the program without a
// subscription: an Xtream-style server (/player_api.php and the stream paths)
// and a Stalker-style portal (/stalker_portal/), both over the same invented
// catalogue, with live channels as sliding-window HLS over looped segments,
// films as MP4 (with Range) or AES-128 HLS, and a schedule laid out around
// the current time. Media come from DemoMedia; only files it made are served.
class DemoServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;                               // decoded path, without the query
        QList<std::pair<QString, QString>> query;      // form-decoded, in order
        QByteArray range;
        QByteArray authorization;
        QByteArray cookie;
        QString param(const char *name) const;
        bool hasParam(const char *name) const;
    };
    struct Reply
    {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        bool ranged = false; // answers Range requests on body
    };

    // `password` empty: a random one for this run.
    DemoServer(DemoMedia *media, const QString &password = QString(), QObject *parent = nullptr);
    ~DemoServer() override;

    // Listens on 127.0.0.1 (port 0: any free port). False with a sentence in `error`.
    bool listen(quint16 port, QString *error);
    quint16 port() const;
    // Sends media bodies (ranged replies) at most this fast, in kilobytes a
    // second (0: as fast as the socket takes them), to show a slow line.
    void setThrottle(int kilobytesPerSecond) { m_throttleKBps = kilobytesPerSecond; }

    static QString username() { return QStringLiteral("demo"); }
    QString password() const { return m_password; }
    QString baseUrl() const;      // http://127.0.0.1:PORT
    QString portalUrl() const;    // http://127.0.0.1:PORT/stalker_portal/c/
    static QString demoMac() { return QStringLiteral("00:1A:79:00:00:01"); }
    static bool macAccepted(const QString &mac);
    // How long a temporary live link may wait for its first use, and how long
    // it lives on between two reloads.
    static constexpr qint64 kLinkFirstUseMs = 5'000;
    static constexpr qint64 kLinkIdleMs = 20'000;
    // Stops every live stream for `seconds` (at most 300), as a stopped stream server would.
    void stopLiveStreams(int seconds);
    // The portal calls of one MAC so far ("type/action", oldest first; the
    // last kCallLogSize), so a test can count what a client asks.
    QStringList portalCalls(const QString &mac) const { return m_portalCalls.value(mac); }
    static constexpr int kCallLogSize = 2000;

    const DemoCatalogue &catalogue() const { return m_catalogue; }

    // Moves every PTS, DTS and PCR of an MPEG-TS by `ticks` (90 kHz), so a
    // looped segment continues the timeline instead of jumping back.
    static QByteArray shiftTimestamps(QByteArray ts, qint64 ticks);

    // Answers one request (what a connection does after parsing its head).
    QCoro::Task<Reply> route(Request request);

private:
    void onNewConnection();
    void serveNext(QPointer<QTcpSocket> socket);
    QCoro::Task<void> answer(QPointer<QTcpSocket> socket, Request request, bool close);

    Reply xtreamApi(const Request &request) const;
    QCoro::Task<Reply> xtreamStream(Request request);
    Reply portal(const Request &request);
    QCoro::Task<Reply> livePlaylist(int channelId);
    QCoro::Task<Reply> liveSegment(int channelId, qint64 sequence);
    QCoro::Task<Reply> hlsFromAsset(QString asset);
    QCoro::Task<Reply> mediaFile(QString asset, QString name, QByteArray contentType);
    QCoro::Task<Reply> filmFile(int fileId, QString extension);

    QString moviePoster(int movieId) const;
    QString seriesPoster(int seriesId) const;
    QString logoUrl(int channelId) const;

    DemoCatalogue m_catalogue;
    QPointer<DemoMedia> m_media;
    QString m_password;
    int m_throttleKBps = 0;
    QTcpServer *m_server = nullptr;
    // A temporary live link: usable for a few seconds after it was made, then
    // only while the player keeps reloading it.
    struct TemporaryLink
    {
        int channelId = 0;
        qint64 madeMs = 0;
        qint64 lastUseMs = -1;
    };
    QHash<QString, TemporaryLink> m_links; // link key -> link
    QStringList m_linkOrder;                // oldest first
    qint64 m_outageUntilMs = 0;             // live streams answer nothing until then
    QHash<QString, QStringList> m_portalCalls; // by MAC, at most kCallLogSize each, 16 MACs
    QCoro::Task<Reply> temporaryPlaylist(QString key, int channelId);
    Reply archiveCall(const Request &request, const QString &action);
    QHash<QString, QString> m_tokens; // token -> MAC it was given to
    QStringList m_tokenOrder;          // oldest first
    Lifetime m_lifetime;
};
