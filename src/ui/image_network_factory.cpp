#include "ui/image_network_factory.h"

#include "domain/address_policy.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPictures, "pelicore.pictures")

namespace {

// The answer to a picture request that is not sent at all: it fails, on the
// next turn of the event loop as a real reply would, and carries nothing.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation operation, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        setError(ContentAccessDenied, QStringLiteral("Pictures are only fetched over http or https."));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QTimer::singleShot(0, this, [this] {
            setFinished(true);
            emit errorOccurred(error());
            emit finished();
        });
    }

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Fetches pictures from the web only, and none larger than the cap.
class PictureNetworkManager : public QNetworkAccessManager
{
public:
    PictureNetworkManager(qint64 maxPictureBytes, QObject *parent)
        : QNetworkAccessManager(parent), m_maxPictureBytes(maxPictureBytes)
    {
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *outgoingData) override
    {
        if (!address_policy::isWebUrl(original.url())) {
            qCWarning(lcPictures) << "picture not fetched, not a web address:" << original.url().scheme();
            return new RefusedReply(original, op, this);
        }
        QNetworkRequest request = original;
        // Every redirect is looked at before it is followed.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
        const qint64 cap = m_maxPictureBytes;
        // The body is read whole at the end, so the reply holds all of it:
        // stop reading ahead at twice the cap (the check below gives up
        // once it passes the cap), however late this thread gets to it.
        reply->setReadBufferSize(2 * cap);
        connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl &target) {
            const QUrl from = reply->url();
            const QUrl to = from.resolved(target);
            const bool downgrade = from.scheme().compare(u"https", Qt::CaseInsensitive) == 0
                && to.scheme().compare(u"http", Qt::CaseInsensitive) == 0;
            if (address_policy::isWebUrl(to) && !downgrade) {
                emit reply->redirectAllowed();
                return;
            }
            qCWarning(lcPictures) << "picture redirect not followed:" << to.scheme();
            reply->abort();
        });
        connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap] {
            bool known = false;
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && length > cap) {
                qCWarning(lcPictures) << "picture not fetched, announced" << length << "bytes:" << reply->url().host();
                reply->abort();
            }
        });
        // Looked at on every piece that arrives (progress is only told every
        // so often): the picture is read whole at the end, so what waits in
        // the reply is what it has received, unpacked.
        connect(reply, &QNetworkReply::readyRead, reply, [reply, cap] {
            if (reply->isRunning() && reply->bytesAvailable() > cap) {
                qCWarning(lcPictures) << "picture given up after" << reply->bytesAvailable()
                                      << "bytes:" << reply->url().host();
                reply->abort();
            }
        });
        return reply;
    }

private:
    qint64 m_maxPictureBytes;
};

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

ImageNetworkFactory::ImageNetworkFactory(QString folder, qint64 maxBytes, qint64 maxPictureBytes)
    : m_folder(folder.isEmpty() ? defaultFolder() : std::move(folder))
    , m_maxBytes(maxBytes)
    , m_maxPictureBytes(maxPictureBytes)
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
    auto *manager = new PictureNetworkManager(m_maxPictureBytes, parent);
    auto *cache = new ImageDiskCache(manager);
    cache->setCacheDirectory(m_folder);
    cache->setMaximumCacheSize(m_maxBytes);
    manager->setCache(cache);
    return manager;
}
