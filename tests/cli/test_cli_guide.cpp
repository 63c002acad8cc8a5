// pelicore-cli guide and search on an M3U playlist whose header names two
// guides: both are read and merged by channel, the first one that has a
// channel winning.

#include "support/cli_runner.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Formats epoch seconds the way XMLTV writes times, always in UTC: 0 becomes "19700101000000
// +0000".
QByteArray at(qint64 s)
{
    return QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
}

// The channel and title are pasted in unescaped, so callers must pass text without XML special
// characters such as & or <.
QByteArray programme(const char *channel, qint64 start, qint64 stop, const char *title)
{
    return "<programme start=\"" + at(start) + "\" stop=\"" + at(stop) + "\" channel=\"" + channel + "\"><title>" + title
        + "</title></programme>";
}

// True only if every byte was accepted. The file closes when f goes out of scope, so the data is
// on hand for the child process started afterwards.
bool write(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class TestCliGuide : public QObject
{
    Q_OBJECT

private slots:
    void guideMergesEveryNamedGuide()
    {
        QTemporaryDir dir;
        // Taken once, so the programme times and the windows asked for below stay in step however
        // long the runs take.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString first = dir.filePath(QStringLiteral("first.xml"));
        const QString second = dir.filePath(QStringLiteral("second.xml"));
        // Both guides list channel "one" for the same time but with different titles, which shows
        // whose programme was used. Only the second guide knows "two", so leaving that guide
        // unread would show as well.
        QVERIFY(write(first, "<tv>" + programme("one", now - 600, now + 1200, "One from the first") + "</tv>"));
        QVERIFY(write(second, "<tv>" + programme("one", now - 600, now + 1200, "One from the second")
                                  + programme("two", now, now + 1800, "Two from the second") + "</tv>"));
        const QString list = dir.filePath(QStringLiteral("list.m3u"));
        // Both guide paths go into one url-tvg attribute, separated by a comma. The third item has
        // no tvg-id and points at an .mkv file, so it counts as a movie and not as a channel.
        QVERIFY(write(list, "#EXTM3U url-tvg=\"" + first.toUtf8() + "," + second.toUtf8()
                                + "\"\n#EXTINF:-1 tvg-id=\"one\" group-title=\"News\",One\nhttp://h/one.m3u8\n"
                                  "#EXTINF:-1 tvg-id=\"two\" group-title=\"News\",Two Lanterns\nhttp://h/two.m3u8\n"
                                  "#EXTINF:-1 group-title=\"Films\",Lantern Film\nhttp://h/film.mkv\n"));
        const QStringList service{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--m3u"), list};

        // The window reaches an hour to either side of now and so takes in all the programmes,
        // which run from now - 600 to now + 1800.
        const CliRun run = runCliProcess(service + QStringList{QStringLiteral("guide"), QStringLiteral("--from"),
                                                               QString::number(now - 3600), QStringLiteral("--to"),
                                                               QString::number(now + 3600)});
        QCOMPARE(run.exitCode, 0);
        const QJsonArray rows = QJsonDocument::fromJson(run.out).array();
        // One row for each live channel; the film gets none.
        QCOMPARE(rows.size(), 2);
        // Reads only the first programme of a row, which is enough because each channel has one
        // programme per guide.
        auto titleOf = [&](int row) {
            return rows.at(row).toObject().value("programmes").toArray().first().toObject().value("title").toString();
        };
        QCOMPARE(rows.at(0).toObject().value("channel").toObject().value("name").toString(), QStringLiteral("One"));
        QCOMPARE(titleOf(0), QStringLiteral("One from the first"));
        QCOMPARE(titleOf(1), QStringLiteral("Two from the second"));

        // A window that holds none of it.
        const CliRun later = runCliProcess(service + QStringList{QStringLiteral("guide"), QStringLiteral("--from"),
                                                                 QString::number(now + 7200), QStringLiteral("--to"),
                                                                 QString::number(now + 9000)});
        QCOMPARE(later.exitCode, 0);
        // The window opens at now + 7200, well after the last programme stops at now + 1800.
        QVERIFY(QJsonDocument::fromJson(later.out).array().at(0).toObject().value("programmes").toArray().isEmpty());

        // The runs above pass epoch seconds, which are accepted; a word that is no time has to be
        // refused with a message naming the option.
        const CliRun wrong = runCliProcess(service + QStringList{QStringLiteral("guide"), QStringLiteral("--from"),
                                                                 QStringLiteral("soon"), QStringLiteral("--to"),
                                                                 QString::number(now)});
        QCOMPARE(wrong.exitCode, 1);
        QVERIFY(wrong.err.contains("--from must be a date and time"));

        // The lower-case word has to match "Lantern Film" and also the inside of "Two Lanterns",
        // so neither case nor a word's ending may matter. The results come grouped by kind, one
        // channel and one movie here.
        const CliRun found = runCliProcess(service + QStringList{QStringLiteral("search"), QStringLiteral("lantern")});
        QCOMPARE(found.exitCode, 0);
        const QJsonObject results = QJsonDocument::fromJson(found.out).object();
        QCOMPARE(results.value("channels").toArray().size(), 1);
        QCOMPARE(results.value("channels").toArray().first().toObject().value("name").toString(),
                 QStringLiteral("Two Lanterns"));
        QCOMPARE(results.value("movies").toArray().size(), 1);
        QCOMPARE(results.value("movies").toArray().first().toObject().value("name").toString(),
                 QStringLiteral("Lantern Film"));
    }
};

QTEST_MAIN(TestCliGuide)
#include "test_cli_guide.moc"
