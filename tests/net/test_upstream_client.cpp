/*
 * Runs the upstream HTTP client against loopback servers living in the same thread, so requests
 * and answers move only while a test spins the event loop. A test queues raw answer bytes, sends a
 * request, mostly through a helper that polls the response until it has finished, and compares
 * body, status and error text. The server's counters and recorded request heads show what the
 * client sent and whether it reused a connection. The TLS test makes its own certificate and swaps
 * Qt's process-wide default TLS configuration for a while, restoring it before checking what was
 * read under it.
 */
#include "net/upstream_client.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// A loopback server that answers each request head with the next scripted
// raw answer; it counts connections and requests and may close after an answer.
class ScriptedServer : public QObject
{
public:
    struct Answer
    {
        QByteArray bytes;
        bool closeAfter = false;
        qsizetype piece = 0; // >0: written in pieces of this size, one per event-loop turn
    };

    QList<Answer> answers;
    int connections = 0;
    int requests = 0;
    QList<QByteArray> heads;

    // With a configuration the server speaks TLS.
    explicit ScriptedServer(const std::optional<QSslConfiguration> &tls = std::nullopt)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                ++connections;
                // One buffer per connection, shared with the handler below, because a request head
                // may arrive split over several reads.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    qsizetype end;
                    while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                        // The cut leaves out the four bytes that end the head, so the last header
                        // line is stored without its line end while the earlier ones keep theirs.
                        heads.append(buffer->left(end));
                        buffer->remove(0, end + 4);
                        ++requests;
                        // A request beyond the script gets an empty 500 answer, so an unexpected
                        // one ends with a wrong status instead of hanging.
                        const Answer answer = answers.isEmpty() ? Answer{"HTTP/1.1 500 X\r\nContent-Length: 0\r\n\r\n"}
                                                                : answers.takeFirst();
                        send(socket, answer, 0);
                    }
                });
            }
        });
    }

    quint16 port() const { return m_server->serverPort(); }
    QUrl url(const QString &path = QStringLiteral("/x")) const
    {
        // The path goes in last, so percent codes in it such as %C3 are not taken for
        // placeholders. The host is a name, not an address, because the test certificate is issued
        // for "localhost".
        return QUrl(QStringLiteral("%1://localhost:%2%3")
                        .arg(qobject_cast<QSslServer *>(m_server) ? "https" : "http")
                        .arg(port())
                        .arg(path));
    }

    // Closes every connection the server has open.
    void closeAll()
    {
        // Accepted sockets are children of the server object, which is how they are found without
        // a list of their own.
        for (QTcpSocket *socket : m_server->findChildren<QTcpSocket *>())
            socket->disconnectFromHost();
    }

private:
    // Writes one piece starting at `from` and schedules the rest for the next event-loop turn. An
    // answer of 3,145,745 body bytes plus its head, in pieces of 200,000, takes 16 turns. An empty
    // answer with closeAfter writes nothing and goes straight to the close.
    void send(QTcpSocket *socket, const Answer &answer, qsizetype from)
    {
        const qsizetype n = answer.piece > 0 ? answer.piece : answer.bytes.size();
        socket->write(answer.bytes.mid(from, n));
        if (from + n < answer.bytes.size()) {
            // The socket deletes itself once disconnected, which can happen before the timer
            // fires; the guard is null then and the rest of the answer is dropped.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(0, this, [this, guard, answer, from, n] {
                if (guard)
                    send(guard, answer, from + n);
            });
        } else if (answer.closeAfter) {
            // disconnectFromHost() sends what is still queued before it closes, so the end of the
            // answer is not lost.
            socket->disconnectFromHost();
        }
    }

    QTcpServer *m_server = nullptr;
};

// A throw-away certificate for "localhost" and its key, made in memory.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;
};

// Builds a self-signed P-256 certificate with OpenSSL and hands it to Qt as PEM text. On the
// failures it checks for, the result holds a null certificate and key, which the caller has to
// test for.
TestCertificate makeCertificate()
{
    TestCertificate out;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), X509_free);
    if (!key || !cert)
        return out;
    // The stored version counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed. The name is copied here, so
    // its CN entry has to be in place already.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The alternative name is what the host name check compares with the URL; CA:TRUE lets the
    // same certificate serve as its own trusted root.
    for (const auto &[nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost"},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext stored a copy, so this one still belongs to the loop.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return out;
    // Runs a PEM writer on a memory BIO and returns the text. The BIO owns the bytes behind
    // `data`, so they are copied into the QByteArray before it is freed.
    auto pem = [](auto write) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
        write(bio.get());
        char *data = nullptr;
        const long n = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, n);
    };
    out.certificate = QSslCertificate(pem([&](BIO *b) { PEM_write_bio_X509(b, cert.get()); }));
    out.key = QSslKey(pem([&](BIO *b) { PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); }),
                      QSsl::Ec);
    return out;
}

// Makes bytes in which lost, doubled or swapped blocks show up. The first term repeats every 256
// bytes, and the second adds one more for each 4096: byte 0 is 0, byte 1 is 131, byte 4096 is 1.
// The whole repeats only after 1 MiB.
QByteArray pattern(qsizetype n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char((i * 131 + i / 4096) & 0xFF);
    return bytes;
}

struct Read
{
    bool finished = false;
    bool failed = false;
    int status = 0;
    QByteArray body;
    QString error;
    int finishedSignals = 0;
};

// Reads a whole response the way the proxy does: as data comes, in pieces.
Read readAll(UpstreamClient &client, const QUrl &url, bool direct, int timeoutMs = 10000)
{
    Read out;
    UpstreamClient::ResponsePtr response = client.get(url, {{"User-Agent", "test"}}, 64 * 1024);
    // Connected after get() has returned: a finish signalled inside get() would go uncounted, and
    // the loop below would run to its timeout.
    QObject::connect(response.get(), &UpstreamResponse::finished, [&out] { ++out.finishedSignals; });
    QElapsedTimer timer;
    timer.start();
    bool directAsked = false;
    char buffer[100'000];
    // Running out of time is not an error here; the result then simply has `finished` false unless
    // the response ended meanwhile, and the caller's checks decide.
    while (timer.elapsed() < timeoutMs) {
        // Direct reading is asked for once, and only when the head is known.
        if (response->hasHead() && direct && !directAsked) {
            response->readDirectly();
            directAsked = true;
        }
        qint64 n;
        while ((n = response->read(buffer, sizeof buffer)) > 0)
            out.body.append(buffer, n);
        // Finished alone is not enough: bytes may still wait to be read, and the signal may come
        // later than the state change.
        if (response->isFinished() && response->bytesAvailable() == 0 && out.finishedSignals > 0)
            break;
        QTest::qWait(1);
    }
    QTest::qWait(5); // a second "finished" would come now
    out.finished = response->isFinished();
    out.failed = response->failed();
    out.status = response->status();
    out.error = response->errorString();
    return out;
}

} // namespace

// Each test builds its own server and client, so connection and request counts start from zero.
class TestUpstreamClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsBodies_data();
    void readsBodies();
    void keepsConnectionForTheNextRequest();
    void retriesAKeptConnectionTheServerClosed();
    void doesNotKeepAConnectionWithExtraBytes();
    void failures_data();
    void failures();
    void abortAllEndsTransfersAndKeptConnections();
    void sendsTheRequestAsAsked();
    void tlsWithCheckedCertificate();
};

void TestUpstreamClient::readsBodies_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("direct");

    // 3,145,745 bytes: larger than the read buffer and no multiple of the piece or chunk sizes, so
    // the last part is a short one.
    const QByteArray big = pattern(3 * 1024 * 1024 + 17);
    const QByteArray lengthHead = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(big.size()) + "\r\n\r\n";
    for (bool direct : {false, true}) {
        const char *mode = direct ? "direct" : "buffered";
        QTest::addRow("length, %s", mode) << lengthHead + big << false << big << direct;
        // Without a length only the end of the connection marks the end of the body, so the server
        // has to close here, and that close must not count as a failure.
        QTest::addRow("until close, %s", mode) << "HTTP/1.0 200 OK\r\n\r\n" + big << true << big << direct;
    }
    QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Gives ten chunks of 300,001 bytes, each announced as 493e1 in hex, and a last one of
    // 145,735. The server writes in pieces of 200,000, so chunk borders and socket writes do not
    // line up.
    for (qsizetype at = 0; at < big.size(); at += 300'001) {
        const QByteArray part = big.mid(at, 300'001);
        chunked += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    chunked += "0\r\n\r\n";
    QTest::newRow("chunked") << chunked << false << big << false;
    QTest::newRow("chunked, direct asked") << chunked << false << big << true; // chunks cannot bypass the parser
}

void TestUpstreamClient::readsBodies()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, closeAfter);
    QFETCH(QByteArray, body);
    QFETCH(bool, direct);
    ScriptedServer server;
    server.answers.append({answer, closeAfter, 200'000});
    UpstreamClient client;
    const Read r = readAll(client, server.url(), direct);
    QVERIFY2(r.finished && !r.failed, qPrintable(r.error));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body.size(), body.size());
    QVERIFY(r.body == body);
    QCOMPARE(r.finishedSignals, 1);
}

void TestUpstreamClient::keepsConnectionForTheNextRequest()
{
    ScriptedServer server;
    for (int i = 0; i < 3; ++i)
        server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nab" + QByteArray::number(i)});
    UpstreamClient client;
    for (int i = 0; i < 3; ++i) {
        // The middle request reads directly, which shows that a connection can be kept both before
        // and after such a read.
        const Read r = readAll(client, server.url(), i == 1);
        QVERIFY2(!r.failed, qPrintable(r.error));
        QCOMPARE(r.body, "ab" + QByteArray::number(i));
        QCOMPARE(client.idleCount(), 1);
    }
    QCOMPARE(server.requests, 3);
    QCOMPARE(server.connections, 1);
}

void TestUpstreamClient::retriesAKeptConnectionTheServerClosed()
{
    ScriptedServer server;
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na"});
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nb"});
    UpstreamClient client;
    QCOMPARE(readAll(client, server.url(), false).body, QByteArray("a"));
    QCOMPARE(client.idleCount(), 1);
    // The server ends the kept connection; whether the client notices before
    // the next request or only when sending it, the request still succeeds.
    server.closeAll();
    const Read r = readAll(client, server.url(), false);
    QVERIFY2(!r.failed, qPrintable(r.error));
    QCOMPARE(r.body, QByteArray("b"));
    // One connection for the first answer and a new one for the second.
    QCOMPARE(server.connections, 2);
}

// The answer announces one body byte but five more follow. On a reused connection those would be
// read as the start of the next answer, so the body is delivered and the connection given up.
void TestUpstreamClient::doesNotKeepAConnectionWithExtraBytes()
{
    ScriptedServer server;
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\naEXTRA"});
    UpstreamClient client;
    const Read r = readAll(client, server.url(), false);
    QCOMPARE(r.body, QByteArray("a"));
    QCOMPARE(client.idleCount(), 0);
}

void TestUpstreamClient::failures_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("direct");
    QTest::addColumn<QString>("error");

    for (bool direct : {false, true}) {
        const char *mode = direct ? "direct" : "buffered";
        QTest::addRow("closed inside the body, %s", mode)
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this") << direct
            << QStringLiteral("Connection closed early.");
    }
    // The chunk size is hex: 10 announces 16 bytes, of which three arrive.
    QTest::newRow("closed inside the chunks")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc") << false
        << QStringLiteral("Connection closed early.");
    // The server closes after this answer too, but the unreadable first line must be what is
    // reported, not the close.
    QTest::newRow("garbage") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << QStringLiteral("Bad status line.");
    QTest::newRow("closed without an answer") << QByteArray() << false
                                               << QStringLiteral("Connection closed without an answer.");
}

void TestUpstreamClient::failures()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, direct);
    QFETCH(QString, error);
    ScriptedServer server;
    // The server closes after the answer in each row; the row's bytes decide which error that
    // leads to.
    server.answers.append({answer, true});
    UpstreamClient client;
    const Read r = readAll(client, server.url(), direct);
    QVERIFY(r.finished);
    QVERIFY(r.failed);
    QCOMPARE(r.error, error);
    QCOMPARE(r.finishedSignals, 1);
    QCOMPARE(client.idleCount(), 0);
}

void TestUpstreamClient::abortAllEndsTransfersAndKeptConnections()
{
    ScriptedServer server;
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\na"});
    UpstreamClient client;
    QCOMPARE(readAll(client, server.url(), false).body, QByteArray("a"));
    QCOMPARE(client.idleCount(), 1);

    // Announces more than it sends, so the transfer stays in progress.
    ScriptedServer other;
    other.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nabc"});
    // Called directly instead of through the reading helper, because the test needs the response
    // while it is still running.
    UpstreamClient::ResponsePtr inFlight = client.get(other.url(), {}, 64 * 1024);
    int finished = 0;
    connect(inFlight.get(), &UpstreamResponse::finished, this, [&finished] { ++finished; });
    QTRY_VERIFY(inFlight->hasHead());
    QCOMPARE(client.activeCount(), 1);

    client.abortAll();
    // Checked without spinning the event loop, so abortAll() has to end the transfer before it
    // returns. Only the finished signal may come later.
    QVERIFY(inFlight->isFinished());
    QVERIFY(inFlight->failed());
    QCOMPARE(inFlight->errorString(), QStringLiteral("Aborted."));
    QCOMPARE(client.idleCount(), 0);
    QTRY_COMPARE(finished, 1);
    // The transfer must leave the active count once its response is released; the count is polled
    // because that may take an event-loop turn.
    inFlight.reset();
    QTRY_COMPARE(client.activeCount(), 0);

    // The client still works afterwards, on a new connection.
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 1\r\n\r\nz"});
    QCOMPARE(readAll(client, server.url(), false).body, QByteArray("z"));
    QCOMPARE(server.connections, 2);
}

void TestUpstreamClient::sendsTheRequestAsAsked()
{
    ScriptedServer server;
    server.answers.append({"HTTP/1.1 204 No Content\r\n\r\n"});
    server.answers.append({"HTTP/1.1 204 No Content\r\n\r\n"});
    UpstreamClient client;
    // The space has to become %20, while the codes already present, %C3%A9 here and %2F in the
    // query, must be neither decoded nor encoded a second time.
    QUrl url = server.url(QStringLiteral("/a b/%C3%A9.m3u8"));
    url.setQuery(QStringLiteral("x=1&y=%2F"));
    // The second header's value contains a line break and would add a line of its own to the head.
    // The whole header must be left out, which the count of three lines below confirms.
    UpstreamClient::ResponsePtr response = client.get(url, {{"Range", "bytes=5-"}, {"Bad", "a\r\nInjected: 1"}}, 4096);
    QTRY_VERIFY(response->isFinished());
    QCOMPARE(response->status(), 204);
    QCOMPARE(server.heads.size(), 1);
    const QList<QByteArray> lines = server.heads.first().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.value(0), QByteArray("GET /a%20b/%C3%A9.m3u8?x=1&y=%2F HTTP/1.1\r"));
    QCOMPARE(lines.value(1), "Host: localhost:" + QByteArray::number(server.port()) + "\r");
    QCOMPARE(lines.value(2), QByteArray("Range: bytes=5-")); // the blank line ending the head is cut off
    QVERIFY(!server.heads.first().contains("Injected"));

    // Credentials in the address become a Basic authorisation.
    QUrl withUser = server.url();
    // The password contains a colon itself; it is passed on as it is, since in Basic authorisation
    // only the first colon separates name and password.
    withUser.setUserName(QStringLiteral("me"));
    withUser.setPassword(QStringLiteral("p:w"));
    UpstreamClient::ResponsePtr second = client.get(withUser, {}, 4096);
    QTRY_VERIFY(second->isFinished());
    QVERIFY(server.heads.value(1).contains("\r\nAuthorization: Basic " + QByteArray("me:p:w").toBase64()));
}

void TestUpstreamClient::tlsWithCheckedCertificate()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    const TestCertificate made = makeCertificate();
    QVERIFY(!made.certificate.isNull());
    QVERIFY(!made.key.isNull());
    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(made.certificate);
    serverTls.setPrivateKey(made.key);
    ScriptedServer server(serverTls);
    const QByteArray body = pattern(300'000);
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 300000\r\n\r\n" + body});
    server.answers.append({"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"});
    UpstreamClient client;

    // Not trusted yet: the certificate check refuses the server.
    const Read refused = readAll(client, server.url(), true);
    QVERIFY(refused.failed);
    // The connection ended in the handshake, before any request was sent, so both scripted answers
    // are still there for the reads below.
    QCOMPARE(server.requests, 0);

    // The default configuration is shared by the whole process. The client already exists when it
    // changes, so the test relies on the client taking the default for each new connection.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(made.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const Read first = readAll(client, server.url(), true); // direct reading never applies to TLS
    const Read second = readAll(client, server.url(), false);
    // Restored before the checks, because a failing check returns from the function and would
    // leave the certificate trusted for later tests.
    QSslConfiguration::setDefaultConfiguration(before);
    QVERIFY2(!first.failed, qPrintable(first.error));
    QVERIFY(first.body == body);
    QCOMPARE(second.body, QByteArray("ok"));
    QCOMPARE(server.requests, 2);
}

QTEST_GUILESS_MAIN(TestUpstreamClient)
#include "test_upstream_client.moc"
