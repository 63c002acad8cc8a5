#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// Makes the network managers a QML engine loads pictures with: each keeps
// what it fetched in one disk cache folder, so posters and logos come from
// disk the next time they are drawn, also after a restart. Install it on the
// engine before anything loads; it must outlive the engine.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 kDefaultMaxBytes = 200LL * 1024 * 1024;
    // How long an answer without its own expiry counts as fresh. Picture
    // hosts rarely send cache headers, and posters seldom change.
    static constexpr qint64 kDefaultFreshSeconds = 7LL * 24 * 3600;

    // `folder` empty: "images" in the user's cache folder.
    explicit ImageNetworkFactory(QString folder = QString(), qint64 maxBytes = kDefaultMaxBytes);

    QNetworkAccessManager *create(QObject *parent) override;

    QString folder() const { return m_folder; }
    static QString defaultFolder();

private:
    QString m_folder;
    qint64 m_maxBytes;
};
