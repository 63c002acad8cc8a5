#pragma once

#include <QQmlNetworkAccessManagerFactory>
#include <QString>

// Makes the network managers a QML engine loads pictures with: each keeps
// what it fetched in one disk cache folder, so posters and logos come from
// disk the next time they are drawn, also after a restart. Install it on the
// engine before anything loads; it must outlive the engine.
//
// Picture hosts are not trusted: the managers fetch only http and https
// (also after a redirect), and give up on a picture larger than
// `maxPictureBytes`, announced or as it arrives.
class ImageNetworkFactory : public QQmlNetworkAccessManagerFactory
{
public:
    static constexpr qint64 kDefaultMaxBytes = 200LL * 1024 * 1024;
    // Far above any real poster or logo.
    static constexpr qint64 kDefaultMaxPictureBytes = 10LL * 1024 * 1024;
    // How long an answer without its own expiry counts as fresh. Picture
    // hosts rarely send cache headers, and posters seldom change.
    static constexpr qint64 kDefaultFreshSeconds = 7LL * 24 * 3600;

    // `folder` empty: "images" in the user's cache folder.
    explicit ImageNetworkFactory(QString folder = QString(), qint64 maxBytes = kDefaultMaxBytes,
                                 qint64 maxPictureBytes = kDefaultMaxPictureBytes);

    QNetworkAccessManager *create(QObject *parent) override;

    QString folder() const { return m_folder; }
    static QString defaultFolder();

private:
    QString m_folder;
    qint64 m_maxBytes;
    qint64 m_maxPictureBytes;
};
