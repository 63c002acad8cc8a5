#include "ui/image_network_factory.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {

// A disk cache that gives answers without an expiry of their own a fixed
// lifetime. Answers that say how long they stay fresh, or that must not be
// reused without asking (no-cache, no-store, must-revalidate), keep their
// own rules.
class ImageDiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        if (metaData.expirationDate().isValid() || !metaData.saveToDisk() || forbidsReuse(metaData))
            return QNetworkDiskCache::prepare(metaData);
        QNetworkCacheMetaData fresh = metaData;
        fresh.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(ImageNetworkFactory::kDefaultFreshSeconds));
        return QNetworkDiskCache::prepare(fresh);
    }

private:
    static bool forbidsReuse(const QNetworkCacheMetaData &metaData)
    {
        for (const auto &[name, value] : metaData.rawHeaders()) {
            if (name.compare("Cache-Control", Qt::CaseInsensitive) != 0)
                continue;
            const QByteArray v = value.toLower();
            if (v.contains("no-cache") || v.contains("no-store") || v.contains("must-revalidate")
                || v.contains("max-age"))
                return true;
        }
        return false;
    }
};

} // namespace

ImageNetworkFactory::ImageNetworkFactory(QString folder, qint64 maxBytes)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder)), m_maxBytes(maxBytes)
{
}

QString ImageNetworkFactory::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

// Called on the engine's picture-loading threads; every manager gets its own
// cache object over the same folder.
QNetworkAccessManager *ImageNetworkFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new ImageDiskCache(manager);
    cache->setCacheDirectory(m_folder);
    cache->setMaximumCacheSize(m_maxBytes);
    manager->setCache(cache);
    return manager;
}
