/*
 * Uploads byte arrays with HTTP PUT and reports each outcome through a completion callback.
 * Settings read from the app bundle are combined with an object path into the target address; if
 * that fails, no request is sent and the failure is delivered from a zero timer. Otherwise the
 * reply's finished signal is turned into a result. Both routes end in the same helper, which
 * checks the caller's context first.
 */
#include "CloudStorage.h"

#include "AppBundle.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Calls completion unless the context it was given has gone; a null context means the caller needs no guard.
void complete(const QPointer<QObject>& context, bool hadContext, const CloudStorage::Completion& completion,
              const CloudUploadResult& result)
{
    // A QPointer is null both when no context was given and when the context has been destroyed,
    // so hadContext tells the two apart. An empty completion is skipped because calling an empty
    // std::function throws.
    if ((hadContext && !context) || !completion) {
        return;
    }
    completion(result);
}

} // namespace

CloudStorageConfig CloudStorageConfig::fromBundle(const AppBundle& bundle)
{
    CloudStorageConfig config;
    // Strict parsing turns a malformed address into an invalid QUrl, which objectUrl() then
    // rejects.
    config.uploadUrl =
        QUrl(bundle.infoString(QString::fromLatin1(CloudStorageKeys::uploadUrl)).value_or(QString()), QUrl::StrictMode);
    config.bucket = bundle.infoString(QString::fromLatin1(CloudStorageKeys::bucket)).value_or(QString());
    config.publicUrlPrefix =
        bundle.infoString(QString::fromLatin1(CloudStorageKeys::publicUrlPrefix)).value_or(QString());
    return config;
}

HttpCloudStorage::HttpCloudStorage(QNetworkAccessManager& network, CloudStorageConfig config, QObject* parent)
    : QObject(parent), m_network(network), m_config(std::move(config))
{}

QUrl HttpCloudStorage::objectUrl(const QString& objectPath) const
{
    const QUrl& base = m_config.uploadUrl;
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty() || m_config.bucket.isEmpty() ||
        m_config.bucket.contains(QLatin1Char('/')) || objectPath.isEmpty() || objectPath.startsWith(QLatin1Char('/'))) {
        return {};
    }
    QString path = base.path();
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    QUrl url = base;
    url.setPath(path + m_config.bucket + QLatin1Char('/') + objectPath);
    // A query or fragment on the configured base is not carried over to the object's address.
    url.setQuery(QString());
    url.setFragment(QString());
    return url.isValid() ? url : QUrl();
}

void HttpCloudStorage::put(const QString& objectPath, const QByteArray& bytes, const QString& contentType,
                           QObject* context, Completion completion)
{
    const QPointer<QObject> guard(context);
    const bool hadContext = context != nullptr;
    const QUrl url = objectUrl(objectPath);
    if (!url.isValid()) {
        // The zero delay keeps the completion from running inside put(), so callers can finish
        // their own setup first.
        QTimer::singleShot(0, this, [guard, hadContext, completion = std::move(completion)] {
            complete(guard, hadContext, completion,
                     {std::nullopt, QStringLiteral("Cloud storage is not configured or the object path is invalid.")});
        });
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType.toUtf8());
    request.setTransferTimeout(static_cast<int>(m_timeout.count()));
    QNetworkReply* reply = m_network.put(request, bytes);
    const QString bucketPath = m_config.bucket + QLatin1Char('/') + objectPath;
    connect(reply, &QNetworkReply::finished, this,
            [reply, guard, hadContext, bucketPath, completion = std::move(completion)] {
                // Deletion waits for the event loop, so the reply can still be read below and is
                // not destroyed inside its own signal.
                reply->deleteLater();
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                CloudUploadResult result;
                // Success needs both a 2xx status and no network error. A transfer that times out
                // after a 200 has arrived therefore falls through to the timeout branch, which is
                // tested before the status message.
                if (status.isValid() && status.toInt() >= 200 && status.toInt() <= 299 &&
                    reply->error() == QNetworkReply::NoError) {
                    result.bucketPath = bucketPath;
                } else if (reply->error() == QNetworkReply::OperationCanceledError ||
                           reply->error() == QNetworkReply::TimeoutError) {
                    result.errorText = QStringLiteral("The upload timed out.");
                } else if (status.isValid()) {
                    result.errorText =
                        QStringLiteral("The storage service answered with HTTP status %1.").arg(status.toInt());
                } else {
                    result.errorText = reply->errorString();
                }
                complete(guard, hadContext, completion, result);
            });
}
