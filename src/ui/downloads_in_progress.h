#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the top bar shows of the program-wide download queue: how many
// titles are not saved yet (running, waiting, paused or stopped).
class DownloadsInProgress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int running READ running NOTIFY countChanged)
public:
    explicit DownloadsInProgress(QObject *parent = nullptr);

    int count() const { return m_count; }
    int running() const { return m_running; }

signals:
    void countChanged();

private:
    void refresh();

    int m_count = 0;
    int m_running = 0;
};
