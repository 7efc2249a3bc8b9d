// A product-database reply as the barcode lookup reads it, and the same bytes as a scanned code turned into the
// lookup address.
//
// Besides the sanitizers' findings, the target stops on a product without a name, or an address whose last path
// segment does not decode back to the code.

#include "BarcodeProduct.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    const std::optional<BarcodeProductInfo> product = parseBarcodeProduct(bytes, QStringLiteral("4006381333931"));
    if (product && product->name.isEmpty()) {
        std::abort();
    }

    const QString code = QString::fromUtf8(bytes);
    const std::optional<QUrl> url = barcodeProductUrl(QStringLiteral("https://products.example.org/"), code);
    if (url) {
        const QByteArray path = url->path(QUrl::FullyEncoded).toLatin1();
        const QByteArray prefix = "/api/v0/product/";
        if (!path.startsWith(prefix) || !path.endsWith(".json")) {
            std::abort();
        }
        const QByteArray segment = path.sliced(prefix.size(), path.size() - prefix.size() - 5);
        if (segment.contains('/') || QByteArray::fromPercentEncoding(segment) != code.toUtf8()) {
            std::abort();
        }
    }
    return 0;
}
