#pragma once

// Barcode pictures made with ZXing's writer, placed on a portrait camera frame.

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <string>

namespace BarcodeImages {

// A phone camera's portrait frame; on the 390 x 844 screen its central band is where codes are read.
inline const QSize kFrame(720, 1280);

inline QImage code(ZXing::BarcodeFormat format, const std::string& text, int width, int height)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(10).encode(text, width, height);
    const auto pixels = ZXing::ToMatrix<uint8_t>(matrix);
    QImage image(pixels.width(), pixels.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            image.scanLine(y)[x] = pixels(x, y);
        }
    }
    return image;
}

// A light grey frame with the code drawn centred on `centre` (the frame's centre by default).
inline QImage frameWith(const QImage& code, QPoint centre = QPoint(kFrame.width() / 2, kFrame.height() / 2))
{
    QImage frame(kFrame, QImage::Format_RGB32);
    frame.fill(QColor(230, 230, 225));
    QPainter painter(&frame);
    painter.drawImage(centre - QPoint(code.width() / 2, code.height() / 2), code);
    return frame;
}

inline QImage ean13Frame(const std::string& text = "4006381333931")
{
    return frameWith(code(ZXing::BarcodeFormat::EAN13, text, 380, 120));
}

} // namespace BarcodeImages
