#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

// Preparing a meal photo for upload: scaled down so that its longer side is at most 720 pixels (never enlarged),
// one pixel per point whatever the image's device pixel ratio, and encoded as JPEG at the highest quality.
namespace MealPhoto {

inline constexpr qreal kMaxSide = 720.0;
inline constexpr int kJpegQuality = 100;
inline const QString kContentType = QStringLiteral("image/jpeg");

// The pixel size of the upload for an image shown at displayedSize points: each side times
// s = min(720 / w, 720 / h, 1), rounded to the nearest pixel and at least 1. Empty for an empty size.
// 3024 x 4032 gives 540 x 720; 600 x 400 stays 600 x 400.
QSize uploadSize(QSizeF displayedSize);

// The image scaled to uploadSize(its size in points, i.e. pixels / device pixel ratio), with a device pixel ratio
// of 1. The image must already be upright (QImageReader::setAutoTransform). Null for a null image.
QImage scaledForUpload(const QImage& image);

// scaledForUpload() encoded as JPEG at kJpegQuality; empty when the image is null or cannot be encoded.
QByteArray encodeForUpload(const QImage& image);

// "posts/" + a new random UUID in upper case with hyphens (36 characters) + ".jpg".
QString newObjectPath();

} // namespace MealPhoto
