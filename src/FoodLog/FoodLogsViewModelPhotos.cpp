// Photo and barcode logs of FoodLogsViewModel: the photo goes to cloud storage first, then the log is sent with the
// stored object's bucket path. The log's form and target are those fixed when it started, however long the upload
// takes.

#include "FoodLogsViewModel.h"

#include "Clock.h"
#include "CloudStorage.h"
#include "Console.h"
#include "MealPhoto.h"
#include "ProductAnalyticsClient.h"

namespace {

QString describeImage(const QImage& image)
{
    if (image.isNull()) {
        return QStringLiteral("nil");
    }
    return QStringLiteral("Optional(<QImage %1 x %2>)").arg(image.width()).arg(image.height());
}

} // namespace

// The photo log is carried by its token: uploadPhoto stores the picture, photoUploadFinished finds
// the log again, and sendPhotoLog sends it. A failure at each of these stages goes through failLog
// and endLog, so no placeholder or loading mark is left behind.
void FoodLogsViewModel::logPhotoMeal(const QString& userUUID, const QImage& image)
{
    captureFoodLog(userUUID, QStringLiteral("photo"));
    // Must come before startLog, which moves the flag into the new log and clears it. Set
    // afterwards, the request would wait for the next log that is not a saved meal.
    setPendingRatingPrompt(true);
    PendingLog& log = startLog(LogKind::Photo, userUUID);
    // On false, checkTargetGroup has already failed and erased the log, so the reference is
    // dangling and must not be touched.
    if (!checkTargetGroup(log)) {
        return;
    }
    uploadPhoto(log.token, image);
}

// Unlike logPhotoMeal this makes no rating request of its own, though startLog still hands over
// one that is already waiting.
void FoodLogsViewModel::logBarcodeMeal(const QString& userUUID, const QImage& image, const QString& barcode)
{
    captureFoodLog(userUUID, QStringLiteral("barcode"));
    m_console.print(QStringLiteral("getting barcode information"));
    m_console.print(QStringLiteral("image ") + describeImage(image));
    PendingLog& log = startLog(LogKind::Barcode, userUUID);
    if (!checkTargetGroup(log)) {
        return;
    }
    // Kept in the log because the request is built only after the upload; sendPhotoLog reads it
    // from there.
    log.barcode = barcode;
    uploadPhoto(log.token, image);
}

void FoodLogsViewModel::uploadPhoto(quint64 token, const QImage& image)
{
    // A null image and a failed encoding both end up as empty bytes, so one branch handles both.
    const QByteArray jpeg = image.isNull() ? QByteArray() : MealPhoto::encodeForUpload(image);
    if (jpeg.isEmpty()) {
        // No photo, or one that cannot be scaled or encoded: nothing is uploaded.
        if (PendingLog* log = findLog(token)) {
            // failLog needs the live log to find its placeholder, so it runs before endLog erases
            // the entry.
            failLog(*log, uploadFailureText(), MessageRule::ClearWhenAbsent);
        }
        endLog(token);
        return;
    }
    const QDateTime startTime = m_clock.now();
    m_storage.put(
        MealPhoto::newObjectPath(), jpeg, MealPhoto::kContentType, this,
        [this, token, startTime](const CloudUploadResult& result) { photoUploadFinished(token, startTime, result); });
}

void FoodLogsViewModel::photoUploadFinished(quint64 token, const QDateTime& startTime, const CloudUploadResult& result)
{
    // The cast keeps the fraction: 1530 ms prints as 1.53. The time is printed for failed uploads
    // too, and even when the log is gone.
    const double seconds = double(startTime.msecsTo(m_clock.now())) / 1000.0;
    m_console.print(QStringLiteral("DEBUG: Duration ") + QString::number(seconds));
    PendingLog* log = findLog(token);
    // A log that ended in the meantime has nothing left to update, so the upload result is
    // dropped.
    if (!log) {
        return;
    }
    if (!result.succeeded()) {
        m_console.print(QStringLiteral("Error occurred during upload: ") + result.errorText);
        failLog(*log, uploadFailureText(), MessageRule::ClearWhenAbsent);
        endLog(token);
        return;
    }
    sendPhotoLog(*log, *result.bucketPath);
}

// Adding to a meal sends PUT with the group id; a new meal sends POST with the log date, if there
// is one. In both cases the photo is put into the list before the request goes out, so it can be
// seen while the reply is awaited.
void FoodLogsViewModel::sendPhotoLog(PendingLog& log, const QString& bucketPath)
{
    const bool barcode = log.kind == LogKind::Barcode;
    const QString path = barcode ? QStringLiteral("/meal/barcode") : QStringLiteral("/meal");
    // The server gets only the bucket path; the list needs the full address.
    const QString photoUrl = m_storage.publicUrlPrefix() + bucketPath;
    nlohmann::json body{{"user_uuid", log.userUUID.toStdString()}, {"bucket_path", bucketPath.toStdString()}};
    if (barcode) {
        body["barcode"] = log.barcode.toStdString();
    }

    if (log.addsToMeal()) {
        // Looked up anew because rows can move during the upload. If the log started on row 2 and
        // a row above it was removed, the group id finds the meal at row 1.
        const std::optional<int> target = targetMealIndex(log);
        if (!target) {
            // The meal was removed (or another day fetched) while the photo was uploading.
            m_console.print(QStringLiteral("Invalid meal index or empty meals array."));
            m_analytics.capture(QStringLiteral("[Platewise] [Error] Index Out of Range when adding meal"),
                                {{QStringLiteral("addingFoodMealIndex"), log.targetIndex.value_or(-1)},
                                 {QStringLiteral("mealsCount"), int(m_meals.size())},
                                 {QStringLiteral("description"),
                                  QStringLiteral("Attempted to access out-of-bounds index for meals array")}});
            const quint64 token = log.token;
            // No message is passed and the rule is to keep, so an earlier error text stays while
            // the error flag is still set.
            failLog(log, std::nullopt, MessageRule::KeepWhenAbsent);
            endLog(token);
            return;
        }
        Meal& meal = m_meals[*target];
        if (meal.imageUrls) {
            meal.imageUrls->append(photoUrl);
            // Remembered so that failLog can take this photo out again. A meal without an image
            // list gets no photo, and then there is nothing to undo.
            log.addedPhotoUrl = photoUrl;
            Q_EMIT mealsChanged();
        }
        if (barcode) {
            m_console.print(QStringLiteral("bucket path ") + bucketPath);
        }
        // Ownership lets releaseAddToMealState clear the loading mark only for the log that set it
        // last. An older log that ends later leaves a newer one's mark alone.
        m_loadingOwner = log.token;
        // Uses the row just found, not the one stored at the start, which may now hold another
        // meal.
        setLoadingFoodMealIndex(*target);
        body["group_id"] = log.targetGroup->toStdString();
        sendLogRequest(log, "PUT", path, body);
        return;
    }

    if (const std::optional<int> placeholder = indexOfPlaceholder(log.token)) {
        m_meals[*placeholder].imageUrls = QStringList{photoUrl};
        Q_EMIT mealsChanged();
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
