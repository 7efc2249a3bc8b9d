#include "SubjectOutline.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>

namespace {

// GrabCut is slow at full size; the mask is found on a small copy and scaled up.
constexpr int kMaskSide = 320;
// Less foreground than this share of the picture is no subject.
constexpr double kMinSubjectShare = 0.01;

cv::Mat toMat(const QImage& rgb)
{
    return cv::Mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar*>(rgb.constBits()),
                   static_cast<size_t>(rgb.bytesPerLine()));
}

// 255 where GrabCut sees the subject, 0 elsewhere; nullopt when it finds none.
std::optional<cv::Mat> subjectMask(const QImage& small, QStringList& lines)
{
    const QImage rgb = small.convertToFormat(QImage::Format_RGB888);
    const cv::Mat image = toMat(rgb).clone();
    const cv::Rect seed(image.cols / 10, image.rows / 10, image.cols * 8 / 10, image.rows * 8 / 10);
    if (seed.width < 2 || seed.height < 2) {
        lines << QStringLiteral("No subject observations found.");
        return std::nullopt;
    }
    cv::Mat labels;
    cv::Mat background;
    cv::Mat foreground;
    try {
        cv::grabCut(image, labels, seed, background, foreground, 3, cv::GC_INIT_WITH_RECT);
    } catch (const cv::Exception&) {
        lines << QStringLiteral("Failed to perform the subject search.");
        return std::nullopt;
    }
    const cv::Mat mask = (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
    if (cv::countNonZero(mask) < kMinSubjectShare * mask.total()) {
        lines << QStringLiteral("No subject observations found.");
        return std::nullopt;
    }
    return mask;
}

QImage outlineFromMask(const cv::Mat& mask)
{
    cv::Mat dx;
    cv::Mat dy;
    cv::Sobel(mask, dx, CV_32F, 1, 0);
    cv::Sobel(mask, dy, CV_32F, 0, 1);
    cv::Mat magnitude;
    cv::magnitude(dx, dy, magnitude);
    cv::Mat edges;
    // A strong edge filter: any edge of the mask comes out at full strength.
    magnitude.convertTo(edges, CV_8U, 200.0 / 255.0);
    // Widened a little first, so that the blurred line still shows strongly at the size the screen shows it.
    cv::dilate(edges, edges, cv::Mat());
    cv::Mat blurred;
    cv::GaussianBlur(edges, blurred, cv::Size(0, 0), 2.5);

    // White, with the blurred edges as alpha (premultiplied: every channel equals the alpha).
    QImage outline(blurred.cols, blurred.rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < blurred.rows; ++y) {
        const uchar* alpha = blurred.ptr<uchar>(y);
        auto* row = reinterpret_cast<QRgb*>(outline.scanLine(y));
        for (int x = 0; x < blurred.cols; ++x) {
            row[x] = qRgba(alpha[x], alpha[x], alpha[x], alpha[x]);
        }
    }
    return outline;
}

} // namespace

SubjectOutline SubjectOutline::compute(const QImage& photo)
{
    SubjectOutline result;
    result.lines << QStringLiteral("Regenerating Mask");
    if (photo.isNull() || photo.width() <= 0 || photo.height() <= 0) {
        result.lines << QStringLiteral("Invalid input image extent: %1 x %2").arg(photo.width()).arg(photo.height());
        return result;
    }
    const QImage working = std::max(photo.width(), photo.height()) > kMaxSide
                               ? photo.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                               : photo;
    const QImage small = working.scaled(kMaskSide, kMaskSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    cv::Mat mask;
    if (std::optional<cv::Mat> found = subjectMask(small, result.lines)) {
        cv::resize(*found, mask, cv::Size(working.width(), working.height()), 0, 0, cv::INTER_LINEAR);
        cv::threshold(mask, mask, 127, 255, cv::THRESH_BINARY);
    } else {
        // No subject: the whole photo stands in for the mask, so the outline follows its own edges.
        result.lines << QStringLiteral("Using the whole photo as the subject mask.");
        const QImage grey = working.convertToFormat(QImage::Format_Grayscale8);
        mask = cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                       static_cast<size_t>(grey.bytesPerLine()))
                   .clone();
    }
    result.lines << QStringLiteral("Rendering outline with extent: %1 x %2").arg(mask.cols).arg(mask.rows);
    result.outline = outlineFromMask(mask);
    return result;
}
