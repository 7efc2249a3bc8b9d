#pragma once

#include <QImage>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <optional>

// Finds an EAN-8, EAN-13 or PDF417 code in an image with ZXing; the text of the first one found.
std::optional<QString> readBarcode(const QImage& image);

// The part of a camera frame in which codes are looked for: the rectangle centred on the screen that is 75 % of
// its width and 22 % of its height, mapped into the frame, which the preview shows filling the screen (cropped to
// the screen's shape, centred). Empty for an empty frame or screen.
QRect barcodeRegionOfInterest(const QSize& frame, const QSizeF& screen);
