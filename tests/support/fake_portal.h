#pragma once

#include "support/fake_http_server.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>

// One request that reached the portal script, with its query in the order sent.
struct PortalCall
{
    QByteArray path;
    QByteArray rawQuery;
    QList<std::pair<QString, QString>> params;
    QList<std::pair<QByteArray, QByteArray>> headers;

    QString param(const QString &name) const; // empty when absent
    bool hasParam(const QString &name) const;
    QStringList paramNames() const;
    QString type() const { return param(QStringLiteral("type")); }
    QString action() const { return param(QStringLiteral("action")); }
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

// A scripted Stalker portal on 127.0.0.1. Requests to the script path are
// routed by their type and action; everything else is answered by path
// routes (redirects on / and /c/) or 404. A fresh portal answers the login
// sequence (handshake, profile, account information, genres) by itself.
class FakePortal : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const PortalCall &)>;

    explicit FakePortal(QObject *parent = nullptr);

    FakeHttpServer server;
    // Path of the portal script; other paths answer 404 unless routed.
    QByteArray scriptPath = "/server/load.php";
    QString token = QStringLiteral("TOKEN-1");
    // Added to every answer that has no delay of its own.
    int latencyMs = 0;

    // "127.0.0.1:PORT" and "http://127.0.0.1:PORT".
    QString hostPort() const;
    QString baseUrl() const;

    // Answers type/action with the handler, a fixed answer, or a script of
    // answers (one per request, the last one repeating).
    void on(const QString &type, const QString &action, Handler handler);
    void on(const QString &type, const QString &action, const FakeResponse &response);
    void script(const QString &type, const QString &action, const QList<FakeResponse> &responses);
    // Redirects a non-script path (e.g. "/" or "/c/").
    void redirect(const QByteArray &path, const QByteArray &location, int status = 302);
    // Serves answers recorded from a real middleware (one JSON object a line
    // with "request" and "body"); returns false when the file is unreadable.
    bool loadRecorded(const QString &jsonlPath, QString *error = nullptr);
    // One recorded answer by its name ("itv.create_link.ok"); 404 when unknown.
    FakeResponse recorded(const QString &name) const;

    // {"js": value}
    static FakeResponse js(const QJsonValue &value);

    QList<PortalCall> calls; // every request to the script path, in order
    QList<PortalCall> callsTo(const QString &type, const QString &action) const;
    int count(const QString &type, const QString &action) const;
    // Decoded query of a raw target, pairs in order.
    static QList<std::pair<QString, QString>> parseQuery(const QByteArray &rawQuery);

private:
    FakeResponse answer(const FakeRequest &request);

    QHash<QString, Handler> m_handlers;
    QHash<QByteArray, FakeResponse> m_pathRoutes;
    QHash<QString, FakeResponse> m_recorded;
};
