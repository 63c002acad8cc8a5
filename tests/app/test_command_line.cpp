/*
 * Checks the command-line parser as a pure function from an argument list to an action, values and
 * output text. A table drives the parsing cases, and separate tests cover the help text, the
 * version text and the arguments passed on to a running program. No window or display is needed.
 */
#include "app/command_line.h"

#include <QTest>

// The program's options, read before any window exists.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void helpListsEveryOption();
    void versionIsTheProjectsNumber();
    void handOverKeepsWhatOpensSomething();
};

using Action = CommandLine::Action;
// Lets the enum travel through the test table's QVariant storage.
Q_DECLARE_METATYPE(CommandLine::Action)

void TestCommandLine::parses_data()
{
    // The names and types here must match the QFETCH lines in parses(), and every row streams its
    // values in this order.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("outputHas");

    // For Run rows the four option values are compared and `outputHas` is not looked at; for Print
    // and Fail rows it is the other way round.
    QTest::newRow("nothing") << QStringList{} << Action::Run << 0 << "" << "" << "" << false << "";
    QTest::newRow("play url") << QStringList{"--play", "http://x/a.ts"} << Action::Run << 0 << "http://x/a.ts" << ""
                              << "" << false << "";
    // The value after "=" is kept whole, space included, because the shell has already split the
    // arguments.
    QTest::newRow("play with =") << QStringList{"--play=/tmp/a b.mkv"} << Action::Run << 0 << "/tmp/a b.mkv" << ""
                                 << "" << false << "";
    QTest::newRow("play channel") << QStringList{"--play-channel", "12"} << Action::Run << 0 << "" << "12" << ""
                                  << false << "";
    QTest::newRow("data dir and full screen")
        << QStringList{"--data-dir", "/d", "--fullscreen"} << Action::Run << 0 << "" << "" << "/d" << true << "";
    // Options of the GUI toolkit must pass through without being taken for unknown ones, and they
    // leave the program's own values untouched.
    QTest::newRow("toolkit option") << QStringList{"-platform", "offscreen"} << Action::Run << 0 << "" << "" << ""
                                    << false << "";
    // Print ends with exit code 0, while wrong usage ends with 2, so a calling script can tell
    // them apart.
    QTest::newRow("help") << QStringList{"--help"} << Action::Print << 0 << "" << "" << "" << false << "--play-channel";
    QTest::newRow("-h") << QStringList{"-h"} << Action::Print << 0 << "" << "" << "" << false << "--data-dir";
    QTest::newRow("version") << QStringList{"--version"} << Action::Print << 0 << "" << "" << "" << false
                             << "Pelicore ";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Fail << 2 << "" << "" << "" << false
                                    << "bogus";
    // A valid option beside a bad one does not rescue the line, and the message has to name the
    // bad one.
    QTest::newRow("unknown before a good one") << QStringList{"--fullscreen", "--nope"} << Action::Fail << 2 << ""
                                               << "" << "" << false << "nope";
    QTest::newRow("missing value") << QStringList{"--play"} << Action::Fail << 2 << "" << "" << "" << false
                                   << "play";
    // An option written with "=" but nothing behind it counts as a mistake, not as an unset
    // option.
    QTest::newRow("empty value") << QStringList{"--data-dir="} << Action::Fail << 2 << "" << "" << "" << false
                                 << "--data-dir";
    // A bare address is refused: something to play must be introduced by its option.
    QTest::newRow("stray argument") << QStringList{"http://x/a.ts"} << Action::Fail << 2 << "" << "" << "" << false
                                    << "http://x/a.ts";
    // Each option is valid alone; only the combination fails, since one start can open just one
    // thing.
    QTest::newRow("both plays") << QStringList{"--play", "a", "--play-channel", "1"} << Action::Fail << 2 << "" << ""
                                << "" << false << "together";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, args);
    QFETCH(Action, action);
    QFETCH(int, exitCode);
    QFETCH(QString, play);
    QFETCH(QString, channel);
    QFETCH(QString, dataDir);
    QFETCH(bool, fullScreen);
    QFETCH(QString, outputHas);

    // The program path goes first, as in a real argument list, so the parser must skip it:
    // {"--play", "a"} is passed as three entries.
    const CommandLine line = parseCommandLine(QStringList{"/usr/bin/pelicore"} + args);
    QCOMPARE(line.action, action);
    QCOMPARE(line.exitCode(), exitCode);
    if (action == Action::Run) {
        QCOMPARE(line.play, play);
        QCOMPARE(line.playChannel, channel);
        QCOMPARE(line.dataDir, dataDir);
        QCOMPARE(line.fullScreen, fullScreen);
    } else {
        QVERIFY2(line.output.contains(outputHas), qPrintable(line.output));
    }
    // Failures must also read well in a terminal. Trimming drops the final line break first, so
    // only a break inside the message fails the check.
    if (action == Action::Fail) {
        // One sentence on one line.
        QVERIFY2(!line.output.trimmed().contains(QLatin1Char('\n')), qPrintable(line.output));
        QVERIFY2(line.output.trimmed().endsWith(QLatin1Char('.')), qPrintable(line.output));
    }
}

void TestCommandLine::helpListsEveryOption()
{
    // A full path is passed on purpose: the usage line must show the bare program name and not the
    // folder it was started from.
    const QString help = parseCommandLine({"/opt/x/bin/pelicore", "--help"}).output;
    // The placeholders are part of the expected text, so an option that takes a value must show
    // that in the help.
    for (const char *option : {"--help", "--version", "--play <URL>", "--play-channel <ID>", "--data-dir <DIR>",
                               "--fullscreen"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
    QVERIFY(help.contains("Usage: pelicore"));
    QVERIFY(!help.contains("/opt/x/bin"));
    // The toolkit's options are accepted but not listed.
    QVERIFY(!help.contains("platform"));
}

void TestCommandLine::versionIsTheProjectsNumber()
{
    const QString out = parseCommandLine({"pelicore", "--version"}).output;
    // The expected number comes from a macro defined by the build and is joined to the literals at
    // compile time; the comparison is exact, down to the single line break.
    QCOMPARE(out, QStringLiteral("Pelicore " PELICORE_EXPECTED_VERSION "\n"));
}

void TestCommandLine::handOverKeepsWhatOpensSomething()
{
    const CommandLine line = parseCommandLine({"pelicore", "--data-dir", "/d", "--play-channel", "7", "--fullscreen"});
    // The data folder is left out, because the program that receives the arguments is already
    // running with its own; the rest keeps its order.
    QCOMPARE(line.handOverArguments(), (QStringList{"--play-channel", "7", "--fullscreen"}));
    // With nothing to open, the list is empty.
    QVERIFY(parseCommandLine({"pelicore"}).handOverArguments().isEmpty());
}

// Runs with a core application only, so the test works on machines without a display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
