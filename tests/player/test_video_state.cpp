/*
 * Checks how VideoState behaves as a plain value: what a default one holds, and how copyWith lays
 * a VideoStateChange over it and returns a new state. The error field gets its own table, because
 * for it a change can mean keep, replace or remove.
 */
#include "player/video_state.h"

#include <QTest>

using namespace std::chrono_literals;

class TestVideoState : public QObject
{
    Q_OBJECT
private slots:
    void initialValues()
    {
        const VideoState s;
        QCOMPARE(s.playing, false);
        QCOMPARE(s.position, 0ms);
        QCOMPARE(s.duration, 0ms);
        QCOMPARE(s.hasVideo, false);
        QCOMPARE(s.buffering, false);
        QVERIFY(!s.error.has_value());
    }

    void copyWithKeepsOmitted()
    {
        // Each field here differs from its default, so one that copyWith reset instead of carrying
        // over would show in the comparisons below. With default values a lost field would look
        // the same as a kept one.
        const VideoState base = VideoState{}.copyWith(
            {.playing = true, .position = 5s, .duration = 60s, .hasVideo = true, .buffering = true, .error = QStringLiteral("x")});
        const VideoState next = base.copyWith({.position = 6s});
        QCOMPARE(next.position, 6s);
        QCOMPARE(next.playing, true);
        QCOMPARE(next.duration, 60s);
        QCOMPARE(next.hasVideo, true);
        QCOMPARE(next.buffering, true);
        QCOMPARE(next.error, std::optional<QString>(QStringLiteral("x")));
    }

    void errorRules_data()
    {
        QTest::addColumn<bool>("passError");
        QTest::addColumn<bool>("clearError");
        QTest::addColumn<QString>("expected"); // "-" for none
        QTest::newRow("omitted keeps") << false << false << "old";
        QTest::newRow("given replaces") << true << false << "new";
        QTest::newRow("clear wins over given") << true << true << "-";
        QTest::newRow("clear alone") << false << true << "-";
    }
    void errorRules()
    {
        QFETCH(bool, passError);
        QFETCH(bool, clearError);
        QFETCH(QString, expected);
        const VideoState base = VideoState{}.copyWith({.error = QStringLiteral("old")});
        VideoStateChange change;
        if (passError)
            change.error = QStringLiteral("new");
        // An absent error in a change means keep the old one, so removal needs this separate flag.
        // With both set, "new" is dropped and the result has no error.
        change.clearError = clearError;
        const VideoState next = base.copyWith(change);
        if (expected == QLatin1String("-"))
            QVERIFY(!next.error.has_value());
        else
            QCOMPARE(next.error.value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestVideoState)
#include "test_video_state.moc"
