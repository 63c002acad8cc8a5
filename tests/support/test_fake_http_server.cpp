/*
 * Checks the scripted HTTP server with a real QNetworkAccessManager as its client. A test sets up
 * routes, sends requests through get(), then looks at both ends: the reply the client received and
 * the requests the server recorded. The recorded requests are compared by position, so they have
 * to run one after another, which is why get() waits for a reply before returning.
 */
#include "support/fake_http_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

// The scripted server is what every network test stands on; check its basics.
class TestFakeHttpServer : public QObject
{
    Q_OBJECT

    QNetworkReply *get(QNetworkAccessManager &nam, const QUrl &url, const QByteArray &range = {})
    {
        QNetworkRequest request(url);
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        request.setRawHeader("X-First", "1");
        QNetworkReply *reply = nam.get(request);
        // The network work runs from the event loop, so a spy made right after get() still sees
        // the signal. After 5 seconds the wait gives up and the unfinished reply is returned, to
        // fail the caller's checks.
        QSignalSpy finished(reply, &QNetworkReply::finished);
        finished.wait(5000);
        return reply;
    }

private slots:
    void routesRangesAndRecords()
    {
        FakeHttpServer server;
        server.route("/file", FakeResponse::text("0123456789"));
        QNetworkAccessManager nam;

        // The reply is also a child of the manager. Declared after it, the scoped pointer deletes
        // the reply first, so it is not deleted twice.
        QScopedPointer<QNetworkReply> whole(get(nam, server.url(QStringLiteral("/file?a=b+c"))));
        QCOMPARE(whole->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        QCOMPARE(whole->readAll(), QByteArray("0123456789"));

        // Both ends of a byte range are inclusive: 2-4 of the ten digits is the three bytes "234",
        // and the total after the slash stays 10.
        QScopedPointer<QNetworkReply> part(get(nam, server.url(QStringLiteral("/file")), "bytes=2-4"));
        QCOMPARE(part->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        QCOMPARE(part->rawHeader("Content-Range"), QByteArray("bytes 2-4/10"));
        QCOMPARE(part->readAll(), QByteArray("234"));

        QScopedPointer<QNetworkReply> missing(get(nam, server.url(QStringLiteral("/nothing"))));
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);

        QCOMPARE(server.requests.size(), 3);
        // The raw query keeps the plus sign as sent, while the parsed one reads it as a space.
        QCOMPARE(server.requests.at(0).rawQuery(), QByteArray("a=b+c"));
        QCOMPARE(server.requests.at(0).query().queryItemValue(QStringLiteral("a")), QStringLiteral("b c"));
        QCOMPARE(server.requests.at(0).header("x-first"), QByteArray("1"));
        // Counted by path without the query, so "/file?a=b+c" and "/file" make two and "/nothing"
        // is left out.
        QCOMPARE(server.requestCount("/file"), 2);
    }

    void earlyCloseIsAnError()
    {
        FakeHttpServer server;
        FakeResponse r = FakeResponse::text(QByteArray(1000, 'x'));
        r.closeEarly = true;
        server.route("/cut", r);
        QNetworkAccessManager nam;
        QScopedPointer<QNetworkReply> reply(get(nam, server.url(QStringLiteral("/cut"))));
        // The cut may show as a network error or only as a short body. Either will do; all 1000
        // bytes without an error will not.
        QVERIFY(reply->error() != QNetworkReply::NoError || reply->readAll().size() < 1000);
    }
};

QTEST_GUILESS_MAIN(TestFakeHttpServer)
#include "test_fake_http_server.moc"
