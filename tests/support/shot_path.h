#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// Where a window test keeps a screenshot: beside its executable.
inline QString shotPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}
