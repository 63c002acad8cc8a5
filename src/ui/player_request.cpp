#include "ui/player_request.h"

#include "domain/address_policy.h"

#include <QFileInfo>
#include <QUrl>

PlayerRequest *PlayerRequest::forCommandLine(const QString &argument, QObject *parent)
{
    auto *request = new PlayerRequest(parent);
    if (address_policy::isStreamAddress(argument)) {
        request->m_url = argument.trimmed();
        const QString name = QFileInfo(QUrl(request->m_url).path()).fileName();
        request->m_title = name.isEmpty() ? request->m_url : name;
        return request;
    }
    // Not a network address: the user named a file. A file: URL names it
    // too; anything else is a path as typed, never a protocol.
    const QUrl url(argument, QUrl::StrictMode);
    const bool fileUrl = url.isValid() && url.isLocalFile();
    request->m_url = fileUrl ? url.toLocalFile() : argument;
    request->localFile = true;
    const QString name = QFileInfo(request->m_url).fileName();
    request->m_title = name.isEmpty() ? argument : name;
    return request;
}
