#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// What every command gets: the data folder (--data-dir or the default) and the
// arguments after the global options.
struct CliContext
{
    QString dataDir;
    QStringList args;
};

// A command writes JSON to standard output and returns the exit code; a
// failure prints its one sentence on standard error and returns 1.
using CliCommand = QCoro::Task<int> (*)(CliContext &context);

void cliPrintError(const QString &sentence);
void cliPrintJson(const QByteArray &json);
