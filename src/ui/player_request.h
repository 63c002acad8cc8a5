#pragma once

#include "domain/records.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// What the full-screen player is opened with: a stream URL or a local file,
// its title, and for live TV the channel and the list it was chosen from.
// Made by the screen that opens the player and handed over to it.
class PlayerRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the player.")
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
public:
    explicit PlayerRequest(QObject *parent = nullptr) : QObject(parent) {}

    // A live channel's request; the player zaps through `channels`.
    static PlayerRequest *forChannel(const QString &url, const LiveChannel &channel,
                                     const QList<LiveChannel> &channels, QObject *parent)
    {
        auto *request = new PlayerRequest(parent);
        request->m_url = url;
        request->m_title = channel.displayName();
        request->channel = channel;
        request->channels = channels;
        return request;
    }

    // A file the program saved itself (a download, by its path from the
    // library); the player opens it as a local file.
    static PlayerRequest *forSavedFile(const QString &path, const QString &title, QObject *parent)
    {
        auto *request = new PlayerRequest(parent);
        request->m_url = path;
        request->m_title = title;
        request->localFile = true;
        return request;
    }

    // What `--play ARGUMENT` plays: a stream address the address policy
    // accepts as a stream, anything else as a file the user named himself
    // (a path, or a file: URL), opened as a plain file. The title is the
    // file name.
    static PlayerRequest *forCommandLine(const QString &argument, QObject *parent);

    QString url() const { return m_url; }
    QString title() const { return m_title; }

    QString m_url;
    // The headers the stream at m_url is opened with.
    QMap<QString, QString> m_headers;
    QString m_title;
    std::optional<LiveChannel> channel;
    QList<LiveChannel> channels;
    // Set only for the program's own saved files and a file the user named
    // on the command line: opened as a local file, never as a stream
    // address. Everything else must be a network address.
    bool localFile = false;
    // Called with the new channel after every successful channel switch.
    std::function<void(const LiveChannel &)> onChannelChanged;
};
