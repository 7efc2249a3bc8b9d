#include "ReplySizeLimit.h"

#include <QNetworkReply>

std::shared_ptr<const bool> abortWhenLargerThan(QNetworkReply* reply, qint64 maxBytes)
{
    // Nothing is read before the end, so what is available is the whole body so far.
    const auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, tooLarge, maxBytes] {
        if (!*tooLarge && reply->bytesAvailable() > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    return tooLarge;
}
