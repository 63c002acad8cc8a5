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

    QString url() const { return m_url; }
    QString title() const { return m_title; }

    QString m_url;
    QString m_title;
    std::optional<LiveChannel> channel;
    QList<LiveChannel> channels;
    // Called with the new channel after every successful channel switch.
    std::function<void(const LiveChannel &)> onChannelChanged;
};
