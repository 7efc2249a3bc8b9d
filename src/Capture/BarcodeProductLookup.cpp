#include "BarcodeProductLookup.h"

#include "AppBundle.h"
#include "ReplySizeLimit.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

BarcodeProductLookup::BarcodeProductLookup(QNetworkAccessManager& network, const AppBundle& bundle)
    : m_network(network), m_bundle(bundle)
{}

QCoro::Task<std::optional<BarcodeProductInfo>> BarcodeProductLookup::fetch(QString barcode)
{
    const QString base = m_bundle.infoValue(QStringLiteral("PRODUCT_DATABASE_URL")).toString();
    const std::optional<QUrl> url = barcodeProductUrl(base, barcode);
    if (!url) {
        co_return std::nullopt;
    }
    QNetworkRequest request(*url);
    request.setTransferTimeout(int(std::chrono::duration_cast<std::chrono::milliseconds>(kTimeout).count()));
    // Never follow a redirect to another host: the code would travel on to wherever the reply points.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network.get(request);
    const std::shared_ptr<const bool> tooLarge = abortWhenLargerThan(reply, kMaxReplyBytes);
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply) {
        co_return std::nullopt;
    }
    reply->deleteLater();
    // An error status still has a body worth reading; a transport failure (timeout, refused, cut off) does not.
    if (*tooLarge ||
        (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)) {
        co_return std::nullopt;
    }
    co_return parseBarcodeProduct(reply->readAll(), barcode);
}
