#pragma once

#include "BarcodeProduct.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class AppBundle;
class QNetworkAccessManager;

// Looks a scanned code up in the public product database. The database is an outside service: the request carries
// none of the app's own headers or tokens, so it does not go through the backend session. Its base address is the
// Info.plist key "PRODUCT_DATABASE_URL", read on every lookup.
class BarcodeProductLookup
{
public:
    static constexpr auto kTimeout = std::chrono::seconds(60);
    // A product page is a few kilobytes; a reply past this is not one.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    BarcodeProductLookup(QNetworkAccessManager& network, const AppBundle& bundle);

    // The product, or nullopt for every kind of failure (no valid address, no connection, a body that is not a
    // product); the HTTP status is not looked at, only the body.
    QCoro::Task<std::optional<BarcodeProductInfo>> fetch(QString barcode);

private:
    QNetworkAccessManager& m_network;
    const AppBundle& m_bundle;
};
