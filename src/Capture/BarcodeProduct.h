#pragma once

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <optional>

// A product the product database knows, as the barcode card shows and logs it. The four numbers come from one
// nutrient table, each falling back on its own from the per-serving to the per-100-gram value, so a record may mix
// the two.
struct BarcodeProductInfo
{
    QString id; // a new random identifier for each lookup result
    QString barcode;
    QString name; // never empty
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fat = 0;
    QString servingSize; // the database's text, or "100g"
};

// The product in a product-database reply body, or nullopt when the body is not a JSON object, its "status" is not
// the integer 1, it has no "product" object, or the product has no name. A pure function of the bytes.
std::optional<BarcodeProductInfo> parseBarcodeProduct(QByteArrayView body, const QString& barcode);

// base + "/api/v0/product/" + the code as one percent-encoded path segment + ".json"; nullopt when base is not an
// https (or loopback http) address or the result is not a valid URL.
std::optional<QUrl> barcodeProductUrl(const QString& base, const QString& code);
