// Photo and barcode logs: the upload through cloud storage, the photo URL put into the meal shown, the request with
// the bucket path, and every way an upload or its target can fail.

#include "FoodLogRig.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// The public address of a stored photo is this prefix followed by the bucket path, so tests can
// work out the URL expected in a meal.
const QString kPhotoPrefix = u"https://storage.test/"_s;

// Bucket name and object path joined by a slash. The same text is sent as "bucket_path" and ends
// the photo URL. The upload must have been started already, since at() requires a valid index.
QString bucketPathOf(const FakeCloudStorage& storage, int index)
{
    return storage.bucketName() + u'/' + storage.puts().at(index).objectPath;
}

// Finds the first capture with this name. The properties are written only on a match, so a caller
// has to check the result before reading them.
bool captured(const RecordingProductAnalytics& analytics, const QString& event, QVariantMap* properties = nullptr)
{
    for (const auto& capture : analytics.captures()) {
        if (capture.event == event) {
            if (properties) {
                *properties = capture.properties;
            }
            return true;
        }
    }
    return false;
}

} // namespace

// Drives photo logs with a storage that can hold an upload open or fail it. In Hold mode a test
// can look at the model, or change it, between the start of the upload and its end, which is where
// the target meal, the placeholder or the chosen day may no longer be what they were.
class FoodLogPhotosTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    void photoForANewMeal()
    {
        FakeCloudStorage& storage = m_rig->storage;
        FoodLogsViewModel& model = m_rig->model;
        // The upload stays pending until completePending is called, so the placeholder can be
        // examined before any request exists.
        storage.setMode(FakeCloudStorage::Mode::Hold);
        QSignalSpy rating(&model, &FoodLogsViewModel::ratingPromptRequested);

        model.logPhotoMeal(testPhoto(3024, 4032));
        QCOMPARE(model.meals().size(), 1);
        QVERIFY(model.meals()[0].isLoading());
        QCOMPARE(storage.pendingCount(), 1);
        const FakeCloudStorage::Put put = storage.puts().at(0);
        // The object name is a UUID in upper case, with groups of 8, 4, 4, 4 and 12 hex digits.
        // Lower case letters would not match.
        QVERIFY2(QRegularExpression(u"^posts/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.jpg$"_s)
                     .match(put.objectPath)
                     .hasMatch(),
                 qPrintable(put.objectPath));
        QCOMPARE(put.contentType, u"image/jpeg"_s);
        // The photo is scaled down before the upload with its proportions kept: 4032 becomes 720,
        // and 3024 * 720 / 4032 = 540.
        QCOMPARE(QImage::fromData(put.bytes, "JPEG").size(), QSize(540, 720));

        // A meal card chosen while the photo uploads does not turn this log into an add.
        model.setAddingFoodMealGroup(u"chosen-later"_s);
        QVERIFY(storage.completePending(0, true));
        const QString bucketPath = bucketPathOf(storage, 0);
        // The placeholder shows the photo as soon as the upload is complete, before the backend
        // has answered.
        QCOMPARE(model.meals()[0].imageUrls, std::optional<QStringList>(QStringList{kPhotoPrefix + bucketPath}));

        waitForLogs();
        const auto requests = m_rig->requests("POST", "/meal");
        QCOMPARE(requests.size(), std::size_t(1));
        const json body = requests[0].jsonBody();
        // The whole body is compared, so an extra key fails too: there is no "group_id" although a
        // group was chosen meanwhile, and no "log_date" because no other day is selected.
        QVERIFY2(body == json({{"user_uuid", kAlice.uuid}, {"bucket_path", bucketPath.toStdString()}}),
                 body.dump().c_str());
        QCOMPARE(model.meals().size(), 1);
        QCOMPARE(model.meals()[0].food.first().food_name, u"Chicken breast"_s);
        QCOMPARE(rating.count(), 1);
        // Finishing this log must not clear a target that was chosen for the next one.
        QCOMPARE(model.addingFoodMealGroup(), std::optional<QString>(u"chosen-later"_s));
        QVariantMap properties;
        QVERIFY(captured(m_rig->analytics, u"food log"_s, &properties));
        QCOMPARE(properties.value(u"type"_s).toString(), u"photo"_s);
    }

    void uploadFailure_data()
    {
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<bool>("addsToMeal");
        QTest::newRow("the put fails, new meal") << true << false;
        QTest::newRow("the put fails, add to meal") << true << true;
        QTest::newRow("no image, new meal") << false << false;
        QTest::newRow("no image, add to meal") << false << true;
    }

    void uploadFailure()
    {
        QFETCH(bool, withImage);
        QFETCH(bool, addsToMeal);
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Fail);
        Meal target = simpleMeal("A", 1);
        // An empty list, not a missing one: a photo URL is added only to a meal that has a list,
        // so a URL left behind after the failure would show up in the comparison with the target.
        target.imageUrls = QStringList();
        model.setMeals({target});
        if (addsToMeal) {
            model.setAddingFoodMealGroup(u"A"_s);
            model.setAddingFoodMealIndex(0);
        }
        QSignalSpy rating(&model, &FoodLogsViewModel::ratingPromptRequested);

        // A null QImage stands for a photo that could not be had. It fails with the same message
        // as a failed upload, but without reaching the storage, hence the 0 puts expected below.
        model.logPhotoMeal(withImage ? testPhoto() : QImage());
        waitForLogs();

        // Covers both forms at once: the placeholder of a new meal is gone, and the meal that was
        // to be extended is exactly as before.
        QCOMPARE(model.meals(), QList<Meal>{target});
        QVERIFY(model.error());
        QCOMPARE(model.errorMessage(), std::optional<QString>(FoodLogsViewModel::uploadFailureText()));
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(rating.count(), 0);
        QCOMPARE(m_rig->storage.puts().size(), withImage ? 1 : 0);
        const QStringList lines = m_rig->console.lines();
        if (withImage) {
            const qsizetype duration = lines.indexOf(QRegularExpression(u"^DEBUG: Duration [0-9.]+$"_s));
            const qsizetype error = lines.indexOf(u"Error occurred during upload: "_s + m_rig->storage.failureText());
            // indexOf gives -1 for a missing line, so asking for a duration at 0 or later and an
            // error after it checks that both were written, in that order.
            QVERIFY2(duration >= 0 && error > duration, qPrintable(lines.join(u'\n')));
        }
        QVERIFY(m_rig->nothingInFlight());
        // Without a stored photo there is no bucket path to send, so the backend must not be
        // contacted at all.
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    void photoAddedToAMeal_data()
    {
        QTest::addColumn<bool>("hasPhotoList");
        QTest::newRow("the meal has a photo list") << true;
        QTest::newRow("the meal has no photo list") << false;
    }

    // The photo URL goes into the target meal before the PUT; the error line of the reply takes it out again.
    void photoAddedToAMeal()
    {
        QFETCH(bool, hasPhotoList);
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Hold);
        // Replaces the normal answer with an error line. The delay of 300 ms leaves time to check
        // the photo URL in the meal before the error takes it out. The newline is a separate
        // literal because a raw string would keep the backslash as text.
        m_rig->backend.addRoute("PUT", "/meal", [](const RecordedRequest&, const FakeUser*) {
            return PeerReply::chunked(200, {{300ms, R"({"message":"error","reason":"No food in the photo"})"
                                                    "\n"}});
        });
        Meal target = simpleMeal("B", 2);
        const QStringList photos{u"https://img/old.jpg"_s};
        if (hasPhotoList) {
            target.imageUrls = photos;
        }
        model.setMeals({simpleMeal("A", 1), target, simpleMeal("C", 3)});
        model.setAddingFoodMealGroup(u"B"_s);
        model.setAddingFoodMealIndex(1);

        model.logPhotoMeal(testPhoto());
        QCOMPARE(model.meals().size(), 3);
        QVERIFY(!model.loadingFoodMealIndex()); // set once the request goes out
        QVERIFY(m_rig->storage.completePending(0, true));
        const QString photoUrl = kPhotoPrefix + bucketPathOf(m_rig->storage, 0);
        QCOMPARE(model.loadingFoodMealIndex(), std::optional<int>(1));
        // With a list, the new URL goes after the old one, giving two entries. Without a list the
        // field stays empty; no list is created for the photo.
        QCOMPARE(model.meals()[1].imageUrls,
                 hasPhotoList ? std::optional<QStringList>(photos + QStringList{photoUrl}) : std::nullopt);

        // The request travels through the event loop, so its arrival has to be waited for; the
        // error line is still to come at this point.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->requests("PUT", "/meal").size(), std::size_t(1), WaitCeiling::kMs);
        const json body = m_rig->requests("PUT", "/meal")[0].jsonBody();
        QVERIFY2(body == json({{"user_uuid", kAlice.uuid},
                               {"bucket_path", bucketPathOf(m_rig->storage, 0).toStdString()},
                               {"group_id", "B"}}),
                 body.dump().c_str());

        waitForLogs();
        // Only the URL added by this log is taken out; the older photo must survive.
        QCOMPARE(model.meals()[1].imageUrls, hasPhotoList ? std::optional<QStringList>(photos) : std::nullopt);
        QCOMPARE(model.meals().size(), 3);
        QCOMPARE(model.errorMessage(), std::optional<QString>(u"No food in the photo"_s));
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
    }

    void targetMealGoneDuringTheUpload()
    {
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Hold);
        model.setMeals({simpleMeal("A", 1), simpleMeal("B", 2)});
        model.setAddingFoodMealGroup(u"B"_s);
        model.setAddingFoodMealIndex(1);
        model.setErrorMessage(u"earlier"_s);

        model.logPhotoMeal(testPhoto());
        // The target was row 1 of two meals. With one meal left, row 1 no longer exists when the
        // upload completes, so the index has to be checked again at that moment.
        model.setMeals({simpleMeal("A", 1)}); // B deleted meanwhile
        QVERIFY(m_rig->storage.completePending(0, true));
        waitForLogs();

        QVERIFY(model.error());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(m_rig->console.lines().count(u"Invalid meal index or empty meals array."_s), 1);
        QVariantMap properties;
        QVERIFY(captured(m_rig->analytics, u"[Platewise] [Error] Index Out of Range when adding meal"_s, &properties));
        // The event reports the stale row next to the size of the list: index 1 with one meal,
        // whose only valid index is 0.
        QCOMPARE(properties.value(u"addingFoodMealIndex"_s), QVariant(1));
        QCOMPARE(properties.value(u"mealsCount"_s), QVariant(1));
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    // A fetch during the upload took the placeholder away: the meal is still logged and lands on the day shown.
    void placeholderGoneDuringTheUpload()
    {
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Hold);
        const QDateTime pastDay(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc());
        model.setSelectedDate(pastDay);

        model.logPhotoMeal(testPhoto());
        // The backend has no meals for this day, so the fetch empties the list and takes the
        // placeholder with it while the photo is still uploading.
        QCoro::waitFor(model.fetchMeals(pastDay));
        QVERIFY(model.meals().isEmpty());
        QVERIFY(m_rig->storage.completePending(0, true));
        waitForLogs();

        QVERIFY(captured(m_rig->analytics, u"[Platewise] [Error] Platewise_Error meals empty photo input"_s));
        // The day still reaches the backend without the placeholder, as the selected date at noon
        // and without a zone suffix.
        QVERIFY(m_rig->requests("POST", "/meal")[0].jsonBody()["log_date"] == "2025-03-14T12:00:00");
        // With no row left to replace, the finished meal is added as a new one. The lost
        // placeholder is reported to analytics only; the user sees no error.
        QCOMPARE(model.meals().size(), 1);
        QCOMPARE(model.meals()[0].logDate, u"2025-03-14T12:00:00"_s);
        QVERIFY(!model.error());
    }

    // The log date is the one of the day shown when the photo was taken, however the selection changes meanwhile.
    void logDateFixedAtTheStart()
    {
        FoodLogsViewModel& model = m_rig->model;
        m_rig->storage.setMode(FakeCloudStorage::Mode::Hold);
        model.setSelectedDate(QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc()));
        model.logPhotoMeal(testPhoto());
        // Moves the selection to the current time while the upload is held. A date read only when
        // the request is built would lose the past day, and the request would carry no 14 March.
        model.setSelectedDate(m_rig->clock.now());
        QVERIFY(m_rig->storage.completePending(0, true));
        waitForLogs();
        QVERIFY(m_rig->requests("POST", "/meal")[0].jsonBody()["log_date"] == "2025-03-14T12:00:00");
    }

    void barcode_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("new meal today") << u"today"_s;
        QTest::newRow("new meal on a past day") << u"past"_s;
        QTest::newRow("add to a meal") << u"add"_s;
    }

    void barcode()
    {
        QFETCH(QString, form);
        FoodLogsViewModel& model = m_rig->model;
        QSignalSpy rating(&model, &FoodLogsViewModel::ratingPromptRequested);
        if (form == u"past") {
            model.setSelectedDate(QDateTime(QDate(2025, 3, 14), QTime(12, 0), QTimeZone::utc()));
        } else if (form == u"add") {
            m_rig->seed({fakeMeal("B", 2, "2025-03-14T12:00:00")});
            model.setAddingFoodMealGroup(u"B"_s);
            model.setAddingFoodMealIndex(0);
        }

        // The storage is left in its default mode here, so the upload completes without a call to
        // completePending.
        model.logBarcodeMeal(testPhoto(), u"4006381333931"_s);
        waitForLogs();

        // The path is the same in all three forms; the method alone separates adding to a meal
        // from creating one.
        const std::string method = form == u"add" ? "PUT" : "POST";
        const auto requests = m_rig->requests(method, "/meal/barcode");
        QCOMPARE(requests.size(), std::size_t(1));
        const QString bucketPath = bucketPathOf(m_rig->storage, 0);
        // These three keys are common to all forms. The full comparison below means the form for
        // today must carry neither "log_date" nor "group_id".
        json expected{
            {"user_uuid", kAlice.uuid}, {"bucket_path", bucketPath.toStdString()}, {"barcode", "4006381333931"}};
        if (form == u"past") {
            expected["log_date"] = "2025-03-14T12:00:00";
        } else if (form == u"add") {
            expected["group_id"] = "B";
        }
        QVERIFY2(requests[0].jsonBody() == expected, requests[0].body.c_str());

        QCOMPARE(model.meals().size(), 1);
        QCOMPARE(model.meals()[0].food.last().food_name, u"Product 4006381333931"_s);
        // The seeded meal already has one food, so adding makes two, and the scanned product must
        // be the last.
        QCOMPARE(model.meals()[0].food.size(), form == u"add" ? 2 : 1);
        QVERIFY(!model.error());
        QCOMPARE(rating.count(), 0); // a barcode log does not ask for the rating prompt
        const QStringList lines = m_rig->console.lines();
        QVERIFY(lines.contains(u"getting barcode information"_s));
        // The size in this line is that of testPhoto() without arguments, so it shows the image as
        // it was handed in.
        QVERIFY(lines.contains(u"image Optional(<QImage 640 x 480>)"_s));
        // The bucket path is logged only when adding to a meal, so the line must be absent in the
        // other two forms.
        QCOMPARE(lines.contains(u"bucket path "_s + bucketPath), form == u"add");
        QVariantMap properties;
        QVERIFY(captured(m_rig->analytics, u"food log"_s, &properties));
        QCOMPARE(properties.value(u"type"_s).toString(), u"barcode"_s);
    }
};

QTEST_GUILESS_MAIN(FoodLogPhotosTest)
#include "tst_food_log_photos.moc"
