/*
 * Builds what a player is opened with and reports its end once. Every factory ends in make(),
 * which fills the source and title; forChannel() adds the channel data and forFile() the
 * local-file mark. While the player runs, notePlayed() changes the channel that result() returns,
 * and finish() sends it, or the destructor if finish() was not called.
 */
#include "ui/player_request.h"

#include "domain/address_policy.h"
#include "ui/request_finished.h"

#include <QFileInfo>
#include <QUrl>

PlayerRequest *PlayerRequest::make(StreamSource source, const QString &title, QObject *parent)
{
    auto *request = new PlayerRequest(parent);
    request->m_source = std::move(source);
    request->m_title = title;
    return request;
}

PlayerRequest *PlayerRequest::forChannel(StreamSource source, const LiveChannel &channel,
                                         const QList<LiveChannel> &zapping, QObject *parent)
{
    PlayerRequest *request = make(std::move(source), channel.displayName(), parent);
    request->m_channel = channel;
    // The opened channel counts as played, so result() holds it even if no switch follows.
    request->m_lastPlayed = channel;
    request->m_channels = zapping;
    return request;
}

PlayerRequest *PlayerRequest::forMovie(StreamSource source, const QString &title, QObject *parent)
{
    return make(std::move(source), title, parent);
}

PlayerRequest *PlayerRequest::forEpisode(StreamSource source, const QString &title, QObject *parent)
{
    return make(std::move(source), title, parent);
}

PlayerRequest *PlayerRequest::forCatchup(StreamSource source, const LiveChannel &channel,
                                         const EpgEntry &programme, QObject *parent)
{
    // m_channel stays unset, so result() is empty for an archive programme.
    return make(std::move(source), channel.name + QStringLiteral(" · ") + programme.title, parent);
}

PlayerRequest *PlayerRequest::forFile(const QString &path, const QString &title, QObject *parent)
{
    PlayerRequest *request = make(StreamSource{path, {}}, title, parent);
    request->m_localFile = true;
    return request;
}

PlayerRequest *PlayerRequest::forCommandLine(const QString &argument, QObject *parent)
{
    if (address_policy::isStreamAddress(argument)) {
        const QString url = argument.trimmed();
        // The path /a/film.mkv gives film.mkv, without any query; a path ending in a slash gives
        // an empty name, and the address becomes the title.
        const QString name = QFileInfo(QUrl(url).path()).fileName();
        return forMovie(StreamSource{url, {}}, name.isEmpty() ? url : name, parent);
    }
    // Not a network address: the user named a file. A file: URL names it
    // too; anything else is a path as typed, never a protocol.
    const QUrl url(argument, QUrl::StrictMode);
    const bool fileUrl = url.isValid() && url.isLocalFile();
    const QString path = fileUrl ? url.toLocalFile() : argument;
    const QString name = QFileInfo(path).fileName();
    return forFile(path, name.isEmpty() ? argument : name, parent);
}

PlayerRequest::~PlayerRequest()
{
    // Deleted unfinished (the program ends): whoever listens directly still
    // hears the end once.
    if (!m_finished) {
        m_finished = true;
        emit finished(result());
    }
}

void PlayerRequest::notePlayed(const LiveChannel &channel)
{
    // Stored before the signal, so a listener that reads result() gets the new channel.
    m_lastPlayed = channel;
    emit played(channel);
}

void PlayerRequest::finish()
{
    if (m_finished)
        return;
    // Set before the signal, so a listener calling finish() again returns at once and the
    // destructor later sends nothing.
    m_finished = true;
    emit finished(result());
    deleteAfterDeliveries(this);
}
