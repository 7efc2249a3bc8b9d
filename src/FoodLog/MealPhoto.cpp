/*
 * Turns a meal photo into upload bytes in one chain: encodeForUpload() calls scaledForUpload(),
 * which takes its target from uploadSize(), and a failure at any step comes out as an empty
 * result.
 */
#include "MealPhoto.h"

#include <QBuffer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace MealPhoto {

QSize uploadSize(QSizeF displayedSize)
{
    const qreal w = displayedSize.width();
    const qreal h = displayedSize.height();
    // Written as a negated comparison so that NaN is rejected along with zero and negative sides.
    if (!(w > 0) || !(h > 0)) {
        return {};
    }
    const qreal s = std::min({kMaxSide / w, kMaxSide / h, qreal(1)});
    // At 7200 x 2 points s is 0.1, so the short side rounds to 0 and is raised to 1.
    auto side = [s](qreal points) { return std::max(1, static_cast<int>(std::lround(points * s))); };
    return {side(w), side(h)};
}

QImage scaledForUpload(const QImage& image)
{
    if (image.isNull()) {
        return {};
    }
    const QSize target = uploadSize(image.deviceIndependentSize());
    if (target.isEmpty()) {
        return {};
    }
    // Both sides already come from one scale factor, so the aspect ratio needs no further
    // handling.
    QImage scaled =
        image.size() == target ? image : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    return scaled;
}

QByteArray encodeForUpload(const QImage& image)
{
    const QImage scaled = scaledForUpload(image);
    if (scaled.isNull()) {
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "JPEG", kJpegQuality)) {
        return {};
    }
    return bytes;
}

QString newObjectPath()
{
    return QStringLiteral("posts/") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
           QStringLiteral(".jpg");
}

} // namespace MealPhoto
