/*
 * Decodes a barcode from an image and works out which part of a camera frame lies under the
 * on-screen scan window. Both functions are stateless.
 */
#include "BarcodeReader.h"

// Must precede the include: it makes Result::text() return a UTF-8 std::string.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>

std::optional<QString> readBarcode(const QImage& image)
{
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels, so grey must outlive the read. Rows are padded to 4
    // bytes, hence the explicit stride.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        return std::nullopt;
    }
    return QString::fromStdString(result.text());
}

QRect barcodeRegionOfInterest(const QSize& frame, const QSizeF& screen)
{
    if (frame.isEmpty() || screen.isEmpty()) {
        return {};
    }
    // Aspect fill: the frame is scaled until it covers the screen, and the overflow is cut off evenly.
    const double scale = std::max(screen.width() / frame.width(), screen.height() / frame.height());
    const double offsetX = (frame.width() * scale - screen.width()) / 2;
    const double offsetY = (frame.height() * scale - screen.height()) / 2;
    const QRectF onScreen((screen.width() - 0.75 * screen.width()) / 2, (screen.height() - 0.22 * screen.height()) / 2,
                          0.75 * screen.width(), 0.22 * screen.height());
    // Adds back the cut-off part, then undoes the scale. For a 1080x1920 frame on a 390x844
    // screen, scale is about 0.44 and offsetX about 42, so x is about 207.
    const QRectF inFrame((onScreen.x() + offsetX) / scale, (onScreen.y() + offsetY) / scale, onScreen.width() / scale,
                         onScreen.height() / scale);
    return inFrame.toAlignedRect().intersected(QRect(QPoint(0, 0), frame));
}
