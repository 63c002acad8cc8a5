/*
 * Turns the program's arguments into a CommandLine that tells the caller whether to run, print or
 * fail, and turns the opening options back into arguments for a running instance. Parsing goes in
 * a fixed order: syntax, stray arguments, --help, --version, then the values and their conflicts.
 * The first step that settles the outcome returns, so later checks can rely on the earlier ones.
 * Printing and exiting are left to the caller, which has to look at `action` first.
 */
#include "app/command_line.h"

#include "pelicore_version.h"

#include <QCommandLineParser>

namespace {

// The command line is read before the toolkit and its translations load:
// its texts stay English.
QString say(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Writes the same options parseCommandLine() reads, without the program name, which the receiver
// puts in front. The data folder is left out, as it already chose the socket. An empty list just
// asks for the window.
QStringList CommandLine::handOverArguments() const
{
    QStringList out;
    if (!play.isEmpty())
        out << QStringLiteral("--play") << play;
    if (!playChannel.isEmpty())
        out << QStringLiteral("--play-channel") << playChannel;
    if (fullScreen)
        out << QStringLiteral("--fullscreen");
    return out;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(say("Pelicore, a desktop IPTV client."));
    // Reads -platform like --platform; by default Qt would split it into the letters p, l, a and
    // so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, say("Shows this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, say("Shows the version."));
    const QCommandLineOption play(QStringLiteral("play"), say("Plays a stream address or a local file."),
                                  QStringLiteral("URL"));
    const QCommandLineOption playChannel(QStringLiteral("play-channel"),
                                         say("Plays the channel with this id of the connected service."),
                                         QStringLiteral("ID"));
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     say("Keeps settings and services in this folder."), QStringLiteral("DIR"));
    const QCommandLineOption fullScreen(QStringLiteral("fullscreen"), say("Starts in full screen."));
    parser.addOptions({help, version, play, playChannel, dataDir, fullScreen});
    // The toolkit's own options (QGuiApplication reads them): accepted, not listed.
    for (const char *name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                             "qwindowicon", "qwindowtitle", "display", "geometry", "qmljsdebugger"}) {
        // The value name makes the option take the next argument. Without it, `xcb` in `-platform
        // xcb` would count as a stray argument and be refused below.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : {"reverse", "nograb", "dograb", "sync"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine result;
    const auto fail = [&result](const QString &sentence) {
        result.action = CommandLine::Action::Fail;
        result.output = sentence;
        return result;
    };
    // parse() reports an error by returning false, where process() would print it and end the
    // program itself.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return fail(say("Unexpected argument \"%1\"; see --help.").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Print;
        QString text = parser.helpText();
        // The usage line names the program plainly, not by the path it was
        // started with (nor "<executable_name>" before the application object exists).
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        // Searched backwards from the end of the first line, so later text cannot match. In
        // `Usage: /usr/bin/pelicore [options]` the first space is at 6 and this one at 24, so 17
        // characters from 7 are replaced; a path with spaces goes as a whole.
        const qsizetype options = text.lastIndexOf(QStringLiteral(" [options]"), lineEnd);
        const qsizetype name = text.indexOf(QLatin1Char(' '));
        if (name >= 0 && options > name)
            text.replace(name + 1, options - name - 1, QStringLiteral("pelicore"));
        result.output = text;
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Print;
        result.output = QStringLiteral("Pelicore " PELICORE_VERSION "\n");
        return result;
    }
    result.play = parser.value(play);
    result.playChannel = parser.value(playChannel);
    result.dataDir = parser.value(dataDir);
    result.fullScreen = parser.isSet(fullScreen);
    // isSet() tells `--play ""` from no --play at all; both give an empty value.
    if (parser.isSet(play) && result.play.isEmpty())
        return fail(say("--play needs a stream address or a file."));
    if (parser.isSet(playChannel) && result.playChannel.isEmpty())
        return fail(say("--play-channel needs a channel id."));
    if (parser.isSet(dataDir) && result.dataDir.isEmpty())
        return fail(say("--data-dir needs a folder."));
    if (!result.play.isEmpty() && !result.playChannel.isEmpty())
        return fail(say("--play and --play-channel cannot be used together."));
    return result;
}
