/*
 * Runs two address filters over tables of sample addresses. Qt Test calls a slot once for every
 * row its matching _data slot added, and the slot fetches the row's columns by name. The stream
 * filter hands back the address to open, or nothing when it refuses; the web filter answers yes or
 * no and takes a narrower set, since rtsp passes the first and fails the second.
 */
#include "domain/address_policy.h"

#include <QTest>

class TestAddressPolicy : public QObject
{
    Q_OBJECT
private slots:
    void streamAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: refused

        QTest::newRow("http") << "http://cdn.example/live/1.ts" << "http://cdn.example/live/1.ts";
        QTest::newRow("https upper case") << "HTTPS://cdn.example/a.m3u8" << "HTTPS://cdn.example/a.m3u8";
        // Blanks and tabs at the ends are cut off before the address is returned, while the
        // upper-case rows show that its letters are left as they came.
        QTest::newRow("padded") << "  http://cdn.example/a.ts \t" << "http://cdn.example/a.ts";
        QTest::newRow("rtsp") << "rtsp://cam.example:554/s" << "rtsp://cam.example:554/s";
        QTest::newRow("rtmp") << "rtmp://live.example/app/key" << "rtmp://live.example/app/key";
        QTest::newRow("rtmps") << "RTMPS://live.example/app" << "RTMPS://live.example/app";
        QTest::newRow("multicast udp") << "udp://@239.1.1.1:1234" << "udp://@239.1.1.1:1234";
        QTest::newRow("rtp") << "rtp://239.1.1.2:5000" << "rtp://239.1.1.2:5000";

        // FFmpeg's lavfi input takes a filter graph in place of a network source, and this graph's
        // metadata filter prints into a file. Opening it could write to disk, so the scheme is
        // refused whatever follows it.
        QTest::newRow("lavfi writes files")
            << "av://lavfi:nullsrc=s=2x2,metadata=mode=print:file=/proc/self/cwd/.bashrc" << "";
        QTest::newRow("lavfi upper case") << "AV://lavfi:movie=/etc/passwd" << "";
        QTest::newRow("padded lavfi") << "  av://lavfi:nullsrc" << "";
        QTest::newRow("edl") << "edl:///etc/passwd" << "";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("File upper case") << "FILE:///etc/passwd" << "";
        QTest::newRow("bare path") << "/etc/passwd" << "";
        QTest::newRow("relative path") << "../secret.mkv" << "";
        QTest::newRow("memory") << "memory://#EXTM3U" << "";
        QTest::newRow("lavf prefix") << "lavf://http://cdn.example/a" << "";
        QTest::newRow("ffmpeg prefix") << "ffmpeg://concat:/etc/passwd" << "";
        QTest::newRow("fd") << "fd://0" << "";
        // The third slash leaves the host empty, so a permitted scheme alone is not enough.
        QTest::newRow("http without host") << "http:///etc/passwd" << "";
        // Trimming reaches just the ends. White space left in the middle refuses the whole
        // address; it is not cut down to the part before the break.
        QTest::newRow("newline inside") << "http://cdn.example/a\nfile:///etc/passwd" << "";
        QTest::newRow("a second address after a space") << "http://a/b.ts av://lavfi:nullsrc" << "";
        QTest::newRow("tab inside") << "http://a/b\tc.ts" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("only spaces") << "   " << "";
        // The scheme must match as a whole, as a test for the prefix "http" would accept this row.
        QTest::newRow("scheme that starts like http") << "httpx://cdn.example/a" << "";
        // The address is 19 + 9000 = 9019 characters long and otherwise well formed, so its length
        // alone must refuse it.
        QTest::newRow("overlong") << "http://cdn.example/" + QString(9000, QLatin1Char('a')) << "";
    }
    void streamAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        const auto checked = address_policy::streamAddress(address);
        if (opened.isEmpty()) {
            QVERIFY2(!checked, qPrintable(address));
        } else {
            // QVERIFY2 returns from the slot when it fails, so the dereference below is never
            // reached with an empty result.
            QVERIFY2(checked, qPrintable(address));
            QCOMPARE(*checked, opened);
        }
    }

    void webAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http") << "http://img.example/p.jpg" << true;
        QTest::newRow("https upper") << "HTTPS://img.example/p.jpg" << true;
        QTest::newRow("file") << "file:///home/user/.ssh/id_rsa" << false;
        QTest::newRow("rtsp is no picture") << "rtsp://img.example/p" << false;
        QTest::newRow("qrc") << "qrc:/assets/img/home-bg.jpg" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
        QTest::newRow("bare path") << "/etc/passwd" << false;
        QTest::newRow("image provider") << "image://theme/x" << false;
    }
    void webAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(address_policy::isWebAddress(address), allowed);
    }
};

QTEST_GUILESS_MAIN(TestAddressPolicy)
#include "test_address_policy.moc"
