#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QQmlEngine;

// Loads the photos whose addresses the backend hands out (meal and food photos) over the app's network connection,
// in the background, and keeps the recent ones in memory. Only https addresses are loaded: an address from a peer
// never makes us read a local file, a resource or a plain-http page. Tests may allow plain http to 127.0.0.1.
// A photo is fetched once however many tiles show it; a reply is bounded in time and size.
class RemoteImageLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;

    explicit RemoteImageLoader(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~RemoteImageLoader() override;

    void setLoopbackHttpAllowed(bool allowed) { m_loopbackHttp = allowed; }
    // Whether an address may be loaded: https with a host; plain http to 127.0.0.1 only when allowed.
    static bool isLoadable(const QUrl& url, bool loopbackHttpAllowed = false);

    // The picture, once it arrived; a null image until then or when it cannot be had.
    QImage image(const QString& address) const;
    // Starts loading the address unless it is loaded, under way, refused or failed before; `finished` follows.
    void load(const QString& address);

Q_SIGNALS:
    // The address was loaded (`ok`) or will not be.
    void finished(const QString& address, bool ok);

private:
    void complete(QNetworkReply* reply, const QString& address, const std::shared_ptr<const bool>& tooLarge);

    QNetworkAccessManager& m_network;
    bool m_loopbackHttp = false;
    QCache<QString, QImage> m_images;
    QHash<QString, QNetworkReply*> m_pending;
    QSet<QString> m_failed;
};

// The loader that the image items of a QML engine use, kept per engine like its clock: the app attaches its loader
// to its engine, a test its own. Items of an engine without one load nothing.
namespace RemoteImages {

// `loader` must outlive the engine's QML objects.
void attach(QQmlEngine& engine, RemoteImageLoader& loader);
RemoteImageLoader* of(const QObject* object);

} // namespace RemoteImages
