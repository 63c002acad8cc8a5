/*
 * Runs one check that passes whenever the Qt Test harness builds and starts.
 */
#include <QTest>
class SmokeBuild : public QObject { Q_OBJECT private slots: void ok() { QVERIFY(true); } };
QTEST_GUILESS_MAIN(SmokeBuild)
#include "test_smoke_build.moc"
