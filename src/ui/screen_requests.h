#pragma once

#include "domain/records.h"
#include "downloads/download_records.h"
#include "ui/request_finished.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the series detail screen is opened with. Made by the screen that
// opens it and handed over to it; the detail screen finishes it when it goes
// (see untilFinished for the protocol every request follows).
class SeriesRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the series detail.")
    Q_PROPERTY(QString name READ name CONSTANT)
public:
    using Result = void;

    explicit SeriesRequest(Series series, QObject *parent = nullptr)
        : QObject(parent), series(std::move(series)) {}
    ~SeriesRequest() override
    {
        if (!m_finished) {
            m_finished = true;
            emit finished();
        }
    }

    QString name() const { return series.name; }

    bool isFinished() const { return m_finished; }
    // Sends finished() once; the request then deletes itself on a later turn.
    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        emit finished();
        deleteAfterDeliveries(this);
    }

    const Series series;

signals:
    void finished();

private:
    bool m_finished = false;
};

// What the download progress screen is opened with. The download screen
// finishes it when it goes away, with whether the file was saved; the screen
// that asked waits for that to redraw its saved marks (whether saved or not).
class DownloadScreenRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that asks for a download.")
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    using Result = bool;

    explicit DownloadScreenRequest(DownloadRequest request, QObject *parent = nullptr)
        : QObject(parent), request(std::move(request)) {}
    ~DownloadScreenRequest() override
    {
        if (!m_finished) {
            m_finished = true;
            emit finished(m_saved);
        }
    }

    QString title() const { return request.title; }

    bool isFinished() const { return m_finished; }
    // Whether the file was saved (after finished()).
    bool result() const { return m_saved; }
    // Sends finished() once; the request then deletes itself on a later turn.
    void finish(bool saved)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_saved = saved;
        emit finished(saved);
        deleteAfterDeliveries(this);
    }

    const DownloadRequest request;

signals:
    void finished(bool saved);

private:
    bool m_saved = false;
    bool m_finished = false;
};
