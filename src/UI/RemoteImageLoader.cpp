/*
 * Downloads pictures by address and shares them among the items of a QML engine. load() sends an
 * address to one of three places: refused ones go straight to m_failed, the rest wait in m_pending
 * until complete() moves them to the m_images cache or to m_failed. Callers read the result with
 * image() after finished. A small holder object under the engine lets items find the loader.
 */
#include "RemoteImageLoader.h"

#include "ReplySizeLimit.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>

#include <chrono>

namespace {

constexpr auto kTimeout = std::chrono::seconds(60);
// Decoded pictures kept, counted in kilobytes.
constexpr int kCacheKilobytes = 64 * 1024;

int costOf(const QImage& image)
{
    // At least 1, so that a picture below a kilobyte still counts towards the limit. A 1000x1000
    // picture at 4 bytes a pixel costs 3906 of the 65536.
    return int(qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

} // namespace

RemoteImageLoader::RemoteImageLoader(QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_network(network), m_images(kCacheKilobytes)
{}

RemoteImageLoader::~RemoteImageLoader()
{
    // abort() emits finished at once, so each reply is disconnected before it; otherwise
    // complete() would run in a loader that is being destroyed. The loop works on a copy and
    // leaves the hash empty.
    const auto pending = m_pending.values();
    m_pending.clear();
    for (QNetworkReply* reply : pending) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

bool RemoteImageLoader::isLoadable(const QUrl& url, bool loopbackHttpAllowed)
{
    if (!url.isValid() || url.host().isEmpty()) {
        return false;
    }
    if (url.scheme() == QLatin1String("https")) {
        return true;
    }
    // The host is parsed as a literal address and not looked up, so "localhost" does not pass,
    // even when loopback is allowed.
    return loopbackHttpAllowed && url.scheme() == QLatin1String("http") &&
           QHostAddress(url.host()) == QHostAddress(QHostAddress::LocalHost);
}

QImage RemoteImageLoader::image(const QString& address) const
{
    const QImage* image = m_images.object(address);
    return image ? *image : QImage();
}

void RemoteImageLoader::load(const QString& address)
{
    if (m_images.contains(address) || m_pending.contains(address) || m_failed.contains(address)) {
        return;
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!isLoadable(url, m_loopbackHttp)) {
        // Recorded before the signal, so a slot that calls load() again returns early. This signal
        // is emitted inside load(), before the caller gets control back.
        m_failed.insert(address);
        Q_EMIT finished(address, false);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(int(std::chrono::milliseconds(kTimeout).count()));
    // A photo address never leads elsewhere: a redirect is followed only to https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network.get(request);
    const auto tooLarge = abortWhenLargerThan(reply, kMaxImageBytes);
    m_pending.insert(address, reply);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, address, tooLarge] { complete(reply, address, tooLarge); });
}

void RemoteImageLoader::complete(QNetworkReply* reply, const QString& address,
                                 const std::shared_ptr<const bool>& tooLarge)
{
    // Deferred, because this runs inside the reply's own finished signal.
    reply->deleteLater();
    m_pending.remove(address);
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Without an HTTP status the value is 0 and fails the 2xx test. A body that does not decode
    // also leaves the image null, so both end in m_failed and are not requested again by this
    // loader.
    if (reply->error() == QNetworkReply::NoError && !*tooLarge && status / 100 == 2) {
        image.loadFromData(reply->readAll());
    }
    if (image.isNull()) {
        m_failed.insert(address);
        Q_EMIT finished(address, false);
        return;
    }
    // The cache owns the copy and may evict it later; load() then fetches the address anew.
    m_images.insert(address, new QImage(image), costOf(image));
    Q_EMIT finished(address, true);
}

namespace {

// Rides along as a child of the engine, so the loader is found without any global table.
class LoaderHolder final : public QObject
{
    Q_OBJECT

public:
    LoaderHolder(RemoteImageLoader& loader, QObject* parent) : QObject(parent), m_loader(loader) {}
    RemoteImageLoader& loader() const { return m_loader; }

private:
    // Not owned: the holder dies with the engine, the loader does not.
    RemoteImageLoader& m_loader;
};

} // namespace

namespace RemoteImages {

void attach(QQmlEngine& engine, RemoteImageLoader& loader)
{
    // Removes an earlier holder, so attaching again replaces the loader for later lookups. Items
    // that already found the earlier one keep their pointer to it.
    delete engine.findChild<LoaderHolder*>(QString(), Qt::FindDirectChildrenOnly);
    new LoaderHolder(loader, &engine);
}

RemoteImageLoader* of(const QObject* object)
{
    if (const QQmlEngine* engine = object ? qmlEngine(object) : nullptr) {
        if (const auto* holder = engine->findChild<LoaderHolder*>(QString(), Qt::FindDirectChildrenOnly)) {
            return &holder->loader();
        }
    }
    return nullptr;
}

} // namespace RemoteImages

#include "RemoteImageLoader.moc"
