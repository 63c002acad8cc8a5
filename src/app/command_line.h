#pragma once

#include <QString>
#include <QStringList>

// What the program was started with. Parsed before any window exists, so
// that --help and --version work without a display.
struct CommandLine
{
    enum class Action {
        Run,     // start the program
        Print,   // print `output` on standard output and exit 0 (--help, --version)
        Fail,    // print `output` (one sentence) on standard error and exit 2
    };
    Action action = Action::Run;
    QString output;

    QString play;        // --play URL-OR-FILE
    QString playChannel; // --play-channel ID
    QString dataDir;     // --data-dir DIR
    bool fullScreen = false;

    int exitCode() const { return action == Action::Fail ? 2 : 0; }
    // What a running instance is handed: the options that open something.
    QStringList handOverArguments() const;
};

// `arguments` includes the program name first, as QCoreApplication::arguments().
CommandLine parseCommandLine(const QStringList &arguments);
