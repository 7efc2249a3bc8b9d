// Photo and barcode logs: the photo goes to cloud storage first, then the log is sent with the stored object's
// bucket path. The log's form and target are those fixed when it started, however long the upload takes.

#include "MealLogRunner.h"

#include "AddFoodFlags.h"
#include "Clock.h"
#include "CloudStorage.h"
#include "Console.h"
#include "DayMealsStore.h"
#include "MealListModel.h"
#include "MealPhoto.h"
#include "ProductAnalyticsClient.h"

namespace {

// Gives "nil" for a null image; a 600 x 400 pixel one gives "Optional(<QImage 600 x 400>)".
QString describeImage(const QImage& image)
{
    if (image.isNull()) {
        return QStringLiteral("nil");
    }
    return QStringLiteral("Optional(<QImage %1 x %2>)").arg(image.width()).arg(image.height());
}

} // namespace

// The rating flag is set before startLog(), so it stays set even when no log starts and nothing is
// uploaded.
void MealLogRunner::logPhoto(const QImage& image)
{
    captureFoodLog(QStringLiteral("photo"));
    m_flags.setPendingRatingPrompt(true);
    if (PendingLog* log = startLog(LogKind::Photo)) {
        uploadPhoto(log->token, image);
    }
}

void MealLogRunner::logBarcode(const QImage& image, const QString& barcode)
{
    captureFoodLog(QStringLiteral("barcode"));
    m_console.print(QStringLiteral("getting barcode information"));
    m_console.print(QStringLiteral("image ") + describeImage(image));
    if (PendingLog* log = startLog(LogKind::Barcode)) {
        // Stored before the upload starts, since sendPhotoLog() reads it from the log later.
        // uploadPhoto() can also end the log before it returns, so the pointer is not used after
        // that call.
        log->barcode = barcode;
        uploadPhoto(log->token, image);
    }
}

void MealLogRunner::uploadPhoto(quint64 token, const QImage& image)
{
    // A null image and a failed encoding both become an empty array, so the one check below
    // handles both.
    const QByteArray jpeg = image.isNull() ? QByteArray() : MealPhoto::encodeForUpload(image);
    if (jpeg.isEmpty()) {
        // No photo, or one that cannot be scaled or encoded: nothing is uploaded.
        if (PendingLog* log = findLog(token)) {
            failAndEnd(*log, uploadFailureText(), MessageRule::ClearWhenAbsent);
        }
        return;
    }
    // Taken after encoding, so the printed duration covers the upload alone.
    const QDateTime startTime = m_clock.now();
    // The callback carries the token instead of a PendingLog pointer, because the log may have
    // ended by the time the upload does; photoUploadFinished() looks it up again.
    m_storage.put(
        MealPhoto::newObjectPath(), jpeg, MealPhoto::kContentType, this,
        [this, token, startTime](const CloudUploadResult& result) { photoUploadFinished(token, startTime, result); });
}

void MealLogRunner::photoUploadFinished(quint64 token, const QDateTime& startTime, const CloudUploadResult& result)
{
    // Measured and printed before the lookup, so uploads whose log is gone are timed too. 1500 ms
    // prints as 1.5.
    const double seconds = double(startTime.msecsTo(m_clock.now())) / 1000.0;
    m_console.print(QStringLiteral("DEBUG: Duration ") + QString::number(seconds));
    PendingLog* log = findLog(token);
    // The log ended during the upload: the result is dropped and no request is sent.
    if (!log) {
        return;
    }
    if (!result.succeeded()) {
        m_console.print(QStringLiteral("Error occurred during upload: ") + result.errorText);
        failAndEnd(*log, uploadFailureText(), MessageRule::ClearWhenAbsent);
        return;
    }
    sendPhotoLog(*log, *result.bucketPath);
}

// Sends a PUT with "group_id" when the log adds to an existing meal, otherwise a POST with an
// optional "log_date". The path depends only on the log's kind.
void MealLogRunner::sendPhotoLog(PendingLog& log, const QString& bucketPath)
{
    const bool barcode = log.kind == LogKind::Barcode;
    const QString path = barcode ? QStringLiteral("/meal/barcode") : QStringLiteral("/meal");
    // The full URL goes into the meals' image lists; the request body carries the bare bucket
    // path.
    const QString photoUrl = m_storage.publicUrlPrefix() + bucketPath;
    nlohmann::json body{{"user_uuid", log.userUUID.toStdString()}, {"bucket_path", bucketPath.toStdString()}};
    if (barcode) {
        body["barcode"] = log.barcode.toStdString();
    }

    if (log.addsToMeal()) {
        // Looked up now because positions may have shifted during the upload. log.targetIndex
        // serves only the analytics event below, as -1 when unset.
        const std::optional<int> target = targetMealIndex(log);
        if (!target) {
            // The meal was removed (or another day fetched) while the photo was uploading.
            m_console.print(QStringLiteral("Invalid meal index or empty meals array."));
            m_analytics.capture(QStringLiteral("[Platewise] [Error] Index Out of Range when adding meal"),
                                {{QStringLiteral("addingFoodMealIndex"), log.targetIndex.value_or(-1)},
                                 {QStringLiteral("mealsCount"), int(m_day.meals().size())},
                                 {QStringLiteral("description"),
                                  QStringLiteral("Attempted to access out-of-bounds index for meals array")}});
            failAndEnd(log, std::nullopt, MessageRule::KeepWhenAbsent);
            return;
        }
        // A copy is edited and put back through the model's replace(). A meal without an image
        // list is left unchanged, and addedPhotoUrl is then not set.
        Meal meal = m_day.meals()[*target];
        if (meal.imageUrls) {
            meal.imageUrls->append(photoUrl);
            log.addedPhotoUrl = photoUrl;
            m_day.model()->replace(*target, meal);
        }
        if (barcode) {
            m_console.print(QStringLiteral("bucket path ") + bucketPath);
        }
        markLoading(log, *target);
        // Dereferenced without a check: a log that adds to a meal must carry its targetGroup.
        body["group_id"] = log.targetGroup->toStdString();
        sendLogRequest(log, "PUT", path, body);
        return;
    }

    if (const std::optional<int> placeholder = m_day.indexOfPlaceholder(log.token)) {
        Meal meal = m_day.meals()[*placeholder];
        // Sets the whole list to this one photo, whereas adding to a meal appends to the photos
        // already there.
        meal.imageUrls = QStringList{photoUrl};
        m_day.model()->replace(*placeholder, meal);
    } else {
        // The placeholder went with a fetch of the day; the meal is still logged and placed when it arrives.
        m_analytics.capture(
            barcode ? QStringLiteral("[Platewise] [Error] Platewise_Error meals empty barcode input")
                    : QStringLiteral("[Platewise] [Error] Platewise_Error meals empty photo input"),
            {{QStringLiteral("error"), QStringLiteral("Attempted to remove last meal from an empty collection")},
             {QStringLiteral("context"), QStringLiteral("self.meals in FoodLogsViewModel")}});
    }
    if (log.logDate) {
        body["log_date"] = log.logDate->toStdString();
    }
    sendLogRequest(log, "POST", path, body);
}
