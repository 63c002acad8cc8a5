#pragma once

#include "domain/records.h"
#include "downloads/download_records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the series detail screen is opened with. Made by the screen that
// opens it and handed over to it, like the player's request.
class SeriesRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the series detail.")
    Q_PROPERTY(QString name READ name CONSTANT)
public:
    explicit SeriesRequest(Series series, QObject *parent = nullptr)
        : QObject(parent), series(std::move(series)) {}

    QString name() const { return series.name; }

    const Series series;
};

// What the download progress screen is opened with. The screen that asks
// waits for `closed`, which the download screen sends when it goes away
// (whether the file was saved or not), to redraw its saved marks.
class DownloadScreenRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that asks for a download.")
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    explicit DownloadScreenRequest(DownloadRequest request, QObject *parent = nullptr)
        : QObject(parent), request(std::move(request)) {}

    QString title() const { return request.title; }

    const DownloadRequest request;

signals:
    void closed();
};
