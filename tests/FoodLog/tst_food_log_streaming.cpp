// Text logs and their streamed replies: how the pieces of a reply become lines, what a meal line and an error line
// do, how every other end goes through the error banner, and how logs that overlap, a fetch during a log and an add
// to an existing meal keep each reply on its own meal.

#include "FoodLogRig.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

const QString kAbsent = u"<absent>"_s;
const QString kEarlierMessage = u"earlier message"_s;

json mealLine(const std::string& group, std::optional<qint64> streak = 5,
              const std::string& logDate = "2025-03-14T12:00:00", const std::string& name = "Crème brûlée")
{
    json line{{"message", "Meal logged"},
              {"meal", mealJson(logDate, json::array({foodJson(9007199254740993, name, group, 330, 4.6)}), 330)}};
    if (streak) {
        line["streak"] = *streak;
    }
    return line;
}

QByteArray text(const json& line)
{
    const std::string dumped = line.dump(-1, ' ', false) + '\n';
    return QByteArray(dumped.data(), qsizetype(dumped.size()));
}

const QByteArray kStatus = text({{"message", "Analysing your meal…"}});

// Replies to every log of the test with these pieces, after the usual checks of the fake backend.
void scriptLogReply(Rig& rig, int status, const QList<QByteArray>& pieces, std::chrono::milliseconds pause = 5ms,
                    const std::string& method = "POST")
{
    std::vector<StreamPiece> stream;
    for (const QByteArray& piece : pieces) {
        stream.push_back({pause, piece.toStdString()});
    }
    rig.backend.addRoute(method, "/meal",
                         [=](const RecordedRequest&, const FakeUser*) { return PeerReply::chunked(status, stream); });
}

QString messageText(const std::optional<QString>& message)
{
    return message ? *message : kAbsent;
}

} // namespace

class FoodLogStreamingTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Rig> m_rig;

    void waitForLogs() { QTRY_COMPARE_WITH_TIMEOUT(m_rig->model.logsInFlight(), 0, 10000); }

    QStringList groups() const
    {
        QStringList list;
        for (const Meal& meal : m_rig->model.meals()) {
            list << (meal.isLoading() ? u"loading"_s : meal.groupId());
        }
        return list;
    }

private Q_SLOTS:
    void init() { m_rig = std::make_unique<Rig>(); }

    void cleanup()
    {
        QVERIFY2(m_rig->unexpected().isEmpty(), qPrintable(m_rig->unexpected()));
        m_rig.reset();
    }

    // ---- The stream table ----

    void streamedReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("placed");      // the meal replaced the placeholder
        QTest::addColumn<QString>("message");  // errorMessage afterwards (it held kEarlierMessage before)
        QTest::addColumn<int>("unknownLines"); // "Unknown data format" console lines
        QTest::addColumn<bool>("errorEvent");  // "[Error] Food Log Error" was captured

        const QByteArray meal = text(mealLine("g-new"));
        const qsizetype accent = meal.indexOf("è");
        QVERIFY(accent > 0);

        QTest::newRow("line split across three pieces")
            << 200 << QList<QByteArray>{kStatus, meal.first(10), meal.sliced(10, 40), meal.sliced(50)} << true
            << kEarlierMessage << 0 << false;
        QTest::newRow("several lines in one piece")
            << 200 << QList<QByteArray>{kStatus + meal} << true << kEarlierMessage << 0 << false;
        QTest::newRow("multi-byte character split")
            << 200 << QList<QByteArray>{kStatus + meal.first(accent + 1), meal.sliced(accent + 1)} << true
            << kEarlierMessage << 0 << false;
        QTest::newRow("last line without a line feed")
            << 200 << QList<QByteArray>{kStatus, meal.chopped(1)} << true << kEarlierMessage << 0 << false;
        QTest::newRow("invalid lines are skipped")
            << 200
            << QList<QByteArray>{"{not json\n", "\n\n", text({{"meal", nullptr}, {"streak", 1}}), "\xff\xfe\n", meal}
            << true << kEarlierMessage << 3 << false;
        QTest::newRow("a line over 1 MiB is skipped")
            << 200 << QList<QByteArray>{QByteArray((1 << 20) + 10, 'x') + '\n', meal} << true << kEarlierMessage << 1
            << false;
        QTest::newRow("error line with a reason")
            << 200 << QList<QByteArray>{kStatus, text({{"message", "error"}, {"reason", "No food found"}})} << false
            << u"No food found"_s << 0 << true;
        QTest::newRow("error line without a reason")
            << 200 << QList<QByteArray>{text({{"message", "error"}})} << false << kEarlierMessage << 0 << true;
        QTest::newRow("error line then a meal line")
            << 200 << QList<QByteArray>{text({{"message", "error"}, {"reason", "Oops"}}), meal} << false << u"Oops"_s
            << 0 << true;
        QTest::newRow("meal line then an error line")
            << 200 << QList<QByteArray>{meal, text({{"message", "error"}, {"reason", "late"}})} << true
            << kEarlierMessage << 0 << false;
        QTest::newRow("ends with neither")
            << 200 << QList<QByteArray>{kStatus, kStatus} << false << kAbsent << 0 << false;
        QTest::newRow("empty reply") << 200 << QList<QByteArray>{} << false << kAbsent << 0 << false;
        QTest::newRow("HTTP 500 with a text body")
            << 500 << QList<QByteArray>{"Internal Server Error\nTry later\n"} << false << kAbsent << 2 << false;
    }

    void streamedReply()
    {
        QFETCH(int, status);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, placed);
        QFETCH(QString, message);
        QFETCH(int, unknownLines);
        QFETCH(bool, errorEvent);

        scriptLogReply(*m_rig, status, pieces);
        FoodLogsViewModel& model = m_rig->model;
        model.setErrorMessage(kEarlierMessage);
        QSignalSpy errorChanged(&model, &FoodLogsViewModel::errorChanged);

        model.logTextMeal(u"crème brûlée"_s);
        QCOMPARE(groups(), QStringList{u"loading"_s});
        waitForLogs();

        QCOMPARE(m_rig->linesStartingWith(u"Unknown data format"_s).size(), unknownLines);
        QCOMPARE(messageText(model.errorMessage()), message);
        QCOMPARE(model.error(), !placed);
        QCOMPARE(errorChanged.count(), placed ? 0 : 1);
        if (placed) {
            QCOMPARE(groups(), QStringList{u"g-new"_s});
            const FoodLog& food = model.meals().first().food.first();
            QCOMPARE(food.food_name, u"Crème brûlée"_s);
            QCOMPARE(food.id, qint64(9007199254740993));
            QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Soft"_s});
        } else {
            QVERIFY(model.meals().isEmpty());
            QVERIFY(m_rig->haptics.calls().isEmpty());
        }
        QCOMPARE(m_rig->widgets.reloadCount(), 1);
        bool captured = false;
        for (const auto& capture : m_rig->analytics.captures()) {
            if (capture.event == u"[Error] Food Log Error") {
                captured = true;
                QCOMPARE(capture.properties.value(u"user_uuid"_s).toString(), m_rig->uuid());
            }
        }
        QCOMPARE(captured, errorEvent);
    }

    // ---- The request ----

    void newMealRequest_data()
    {
        QTest::addColumn<int>("selectedDaysAgo"); // -1: no day selected
        QTest::addColumn<bool>("sendsLogDate");
        QTest::newRow("no day selected") << -1 << false;
        QTest::newRow("today selected") << 0 << false;
        QTest::newRow("past day selected") << 3 << true;
    }

    void newMealRequest()
    {
        QFETCH(int, selectedDaysAgo);
        QFETCH(bool, sendsLogDate);
        if (selectedDaysAgo >= 0) {
            m_rig->model.setSelectedDate(m_rig->clock.now().addDays(-selectedDaysAgo));
        }
        m_rig->model.logTextMeal(u"  2 eggs and rice "_s);
        waitForLogs();

        const auto requests = m_rig->requests("POST", "/meal");
        QCOMPARE(requests.size(), std::size_t(1));
        const json body = requests[0].jsonBody();
        json expected{{"user_uuid", kAlice.uuid}, {"input_text", "  2 eggs and rice "}};
        if (sendsLogDate) {
            expected["log_date"] = FoodLogDates::logDateText(*m_rig->model.selectedDate()).toStdString();
        }
        QVERIFY2(body == expected, body.dump().c_str());
        QCOMPARE(requests[0].header("Content-Type"), std::optional<std::string>("application/json"));
        QCOMPARE(requests[0].header("Authorization"), std::optional<std::string>("Bearer token-alice"));

        // The fake's analysis, read from its uneven pieces, with ids beyond 2^53.
        QCOMPARE(m_rig->model.meals().size(), 1);
        const Meal& meal = m_rig->model.meals().first();
        QCOMPARE(meal.food.size(), 2);
        QCOMPARE(meal.food[0].food_name, u"Egg"_s);
        QCOMPARE(meal.food[0].id, qint64(9007199254740993));
        QCOMPARE(meal.totalCalories, qint64(2 * 78 + 206));
        QVERIFY(!m_rig->model.error());

        const auto captures = m_rig->analytics.captures();
        QCOMPARE(captures.size(), 1);
        QCOMPARE(captures[0].event, u"food log"_s);
        QCOMPARE(captures[0].properties, (QVariantMap{{u"user_uuid"_s, m_rig->uuid()}, {u"type"_s, u"text input"_s}}));
    }

    void requestThatCannotBeBuiltGoesToTheBanner()
    {
        m_rig->bundle.remove(u"API_URL"_s);
        m_rig->model.setErrorMessage(kEarlierMessage);
        m_rig->model.logTextMeal(u"apple"_s);
        waitForLogs();
        QVERIFY(m_rig->model.meals().isEmpty());
        QVERIFY(m_rig->model.error());
        QVERIFY(!m_rig->model.errorMessage());
        QCOMPARE(m_rig->linesStartingWith(u"API_URL is not set"_s).size(), 1);
    }

    void transportFailureAndTimeoutGoToTheBanner_data()
    {
        QTest::addColumn<bool>("timeout");
        QTest::newRow("connection refused") << false;
        QTest::newRow("no answer until the timeout") << true;
    }

    void transportFailureAndTimeoutGoToTheBanner()
    {
        QFETCH(bool, timeout);
        if (timeout) {
            m_rig->streams.setTimeout(300ms);
            m_rig->backend.addRoute("POST", "/meal",
                                    [](const RecordedRequest&, const FakeUser*) { return PeerReply::noAnswer(); });
        } else {
            LoopbackPeer closed;
            const QString url = closed.baseUrlString();
            closed.stop();
            m_rig->bundle.set(u"API_URL"_s, url);
        }
        m_rig->model.setMeals({simpleMeal("kept", 1)});
        m_rig->model.logTextMeal(u"apple"_s);
        QCOMPARE(groups(), (QStringList{u"kept"_s, u"loading"_s}));
        waitForLogs();
        QCOMPARE(groups(), QStringList{u"kept"_s});
        QVERIFY(m_rig->model.error());
        QCOMPARE(m_rig->linesStartingWith(u"Task completed with error: "_s).size(), 1);
    }

    // ---- Streak and rating ----

    void streak_data()
    {
        QTest::addColumn<bool>("profileLoaded");
        QTest::addColumn<bool>("replyHasStreak");
        QTest::addColumn<int>("expected"); // -1: no profile
        QTest::newRow("streak in the reply") << true << true << 5;
        QTest::newRow("no streak in the reply keeps the known one") << true << false << 3;
        QTest::newRow("no profile loaded") << false << true << -1;
    }

    void streak()
    {
        QFETCH(bool, profileLoaded);
        QFETCH(bool, replyHasStreak);
        QFETCH(int, expected);
        if (profileLoaded) {
            m_rig->setStreak(3);
        }
        scriptLogReply(*m_rig, 200,
                       {text(mealLine("g-new", replyHasStreak ? std::optional<qint64>(5) : std::nullopt))});
        m_rig->model.logTextMeal(u"apple"_s);
        waitForLogs();
        QCOMPARE(groups(), QStringList{u"g-new"_s});
        if (expected < 0) {
            QVERIFY(!m_rig->userInfo.userInfo());
        } else {
            QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(expected));
        }
    }

    void ratingTravelsWithTheLog()
    {
        FoodLogsViewModel& model = m_rig->model;
        QSignalSpy rating(&model, &FoodLogsViewModel::ratingPromptRequested);
        scriptLogReply(*m_rig, 200, {text(mealLine("g-1"))});

        model.setPendingRatingPrompt(true);
        model.logTextMeal(u"apple"_s);
        QVERIFY(!model.pendingRatingPrompt()); // taken by this log
        waitForLogs();
        QCOMPARE(rating.count(), 1);

        model.logTextMeal(u"banana"_s); // nobody asked again
        waitForLogs();
        QCOMPARE(rating.count(), 1);

        scriptLogReply(*m_rig, 200, {text({{"message", "error"}})});
        model.setPendingRatingPrompt(true);
        model.logTextMeal(u"cake"_s);
        waitForLogs();
        QCOMPARE(rating.count(), 1); // a failed log asks for nothing
        QVERIFY(!model.pendingRatingPrompt());
    }

    // ---- Logs that overlap ----

    void overlappingLogsKeepTheirOwnPlaceholders_data()
    {
        QTest::addColumn<bool>("fastFails");
        QTest::newRow("both succeed") << false;
        QTest::newRow("the later one fails") << true;
    }

    void overlappingLogsKeepTheirOwnPlaceholders()
    {
        QFETCH(bool, fastFails);
        // "slow" answers its meal line after a pause; "fast" answers at once. Both share no bytes.
        m_rig->backend.addRoute("POST", "/meal", [=](const RecordedRequest& request, const FakeUser*) {
            const bool slow = request.jsonBody()["input_text"] == "slow";
            const QByteArray meal = text(mealLine(slow ? "g-slow" : "g-fast"));
            if (slow) {
                return PeerReply::chunked(200, {{0ms, kStatus.toStdString() + meal.first(20).toStdString()},
                                                {400ms, meal.sliced(20).toStdString()}});
            }
            const QByteArray fast = fastFails ? text({{"message", "error"}, {"reason", "fast failed"}}) : meal;
            return PeerReply::chunked(200, {{0ms, kStatus.toStdString()}, {20ms, fast.toStdString()}});
        });

        FoodLogsViewModel& model = m_rig->model;
        model.logTextMeal(u"slow"_s);
        model.logTextMeal(u"fast"_s);
        QCOMPARE(groups(), (QStringList{u"loading"_s, u"loading"_s}));
        QTRY_COMPARE(model.logsInFlight(), 1);
        QCOMPARE(groups(), fastFails ? QStringList{u"loading"_s} : (QStringList{u"loading"_s, u"g-fast"_s}));
        waitForLogs();
        QCOMPARE(groups(), fastFails ? QStringList{u"g-slow"_s} : (QStringList{u"g-slow"_s, u"g-fast"_s}));
        QCOMPARE(model.error(), fastFails);
    }

    void addChoiceMadeDuringALogIsKept()
    {
        scriptLogReply(*m_rig, 200, {kStatus, text(mealLine("g-new"))}, 200ms);
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("a", 1)});
        model.logTextMeal(u"apple"_s);
        // The person picks a meal card's add tile while the first log is still under way.
        model.setAddingFoodMealGroup(u"a"_s);
        model.setAddingFoodMealIndex(0);
        waitForLogs();
        QCOMPARE(groups(), (QStringList{u"a"_s, u"g-new"_s}));
        QCOMPARE(model.addingFoodMealGroup(), std::optional<QString>(u"a"_s));
        QCOMPARE(model.addingFoodMealIndex(), std::optional<int>(0));
    }

    // ---- A fetch of the day during a log ----

    void fetchDuringALog_data()
    {
        QTest::addColumn<QDate>("refetchedDay");
        QTest::addColumn<QStringList>("afterRefetch");
        QTest::addColumn<QStringList>("afterReply");
        QTest::newRow("same day: the meal joins the fetched list")
            << QDate(2025, 3, 14) << QStringList{u"existing"_s} << QStringList{u"existing"_s, u"g-new"_s};
        QTest::newRow("same day, the fetch already has the meal")
            << QDate(2025, 3, 14) << QStringList{u"existing"_s, u"g-new"_s} << QStringList{u"existing"_s, u"g-new"_s};
        QTest::newRow("another day: nothing is overwritten")
            << QDate(2025, 3, 10) << QStringList{u"other"_s} << QStringList{u"other"_s};
    }

    void fetchDuringALog()
    {
        QFETCH(QDate, refetchedDay);
        QFETCH(QStringList, afterRefetch);
        QFETCH(QStringList, afterReply);

        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            record.meals = {fakeMeal("existing", 1, "2025-03-14T08:00:00"),
                            fakeMeal("other", 2, "2025-03-10T08:00:00")};
        });
        scriptLogReply(*m_rig, 200, {kStatus, text(mealLine("g-new", 5, "2025-03-14T12:00:00"))}, 400ms);

        FoodLogsViewModel& model = m_rig->model;
        QCoro::waitFor(model.fetchMeals(QDateTime(QDate(2025, 3, 14), QTime(9, 0))));
        model.logTextMeal(u"apple"_s);
        QCOMPARE(groups(), (QStringList{u"existing"_s, u"loading"_s}));
        if (afterRefetch.contains(u"g-new"_s)) {
            // The backend has stored the meal before its line reached the app.
            m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
                record.meals.push_back(fakeMeal("g-new", 3, "2025-03-14T12:00:00"));
            });
        }
        QCoro::waitFor(model.fetchMeals(QDateTime(refetchedDay, QTime(9, 0))));
        QCOMPARE(groups(), afterRefetch);
        QCOMPARE(model.logsInFlight(), 1);
        waitForLogs();
        QCOMPARE(groups(), afterReply);
        QVERIFY(!model.error());
        QCOMPARE(model.meals().last().food.first().food_name,
                 afterReply.last() == u"g-new" ? u"Crème brûlée"_s : u"Apple"_s);
    }

    // ---- Adding to an existing meal ----

    void addToMeal_data()
    {
        QTest::addColumn<QString>("change"); // what happens to the list while the reply is on its way
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("replacedAt"); // -1: nothing replaced
        QTest::newRow("list unchanged") << u"none"_s << QStringList{u"A"_s, u"B"_s, u"C"_s} << 1;
        QTest::newRow("an earlier meal removed") << u"drop A"_s << QStringList{u"B"_s, u"C"_s} << 0;
        QTest::newRow("the target removed") << u"drop B"_s << QStringList{u"A"_s, u"C"_s} << -1;
    }

    void addToMeal()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, after);
        QFETCH(int, replacedAt);

        m_rig->seed({fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", 2, "2025-03-14T12:00:00", "Rice", 206),
                     fakeMeal("C", 3, "2025-03-14T19:00:00")});
        m_rig->meals->setStreamPause(100ms);
        m_rig->setStreak(3);
        FoodLogsViewModel& model = m_rig->model;
        model.setAddingFoodMealGroup(u"B"_s);
        model.setAddingFoodMealIndex(1);

        model.logTextMeal(u"apple"_s);
        QCOMPARE(model.meals().size(), 3); // no placeholder
        QCOMPARE(model.loadingFoodMealIndex(), std::optional<int>(1));
        QTRY_COMPARE(m_rig->requests("PUT", "/meal").size(), std::size_t(1));
        const json body = m_rig->requests("PUT", "/meal")[0].jsonBody();
        QVERIFY2(body == json({{"user_uuid", kAlice.uuid}, {"input_text", "apple"}, {"group_id", "B"}}),
                 body.dump().c_str());

        QList<Meal> meals = model.meals();
        if (change == u"drop A") {
            meals.removeAt(0);
        } else if (change == u"drop B") {
            meals.removeAt(1);
        }
        model.setMeals(meals);
        waitForLogs();

        QCOMPARE(groups(), after);
        if (replacedAt >= 0) {
            const Meal& replaced = model.meals()[replacedAt];
            QCOMPARE(replaced.food.size(), 2);
            QCOMPARE(replaced.food[0].food_name, u"Rice"_s);
            QCOMPARE(replaced.food[1].food_name, u"Apple"_s);
            QCOMPARE(replaced.totalCalories, qint64(206 + 95));
        } else {
            QCOMPARE(m_rig->linesStartingWith(u"The logged meal is not on the day shown"_s).size(), 1);
        }
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QVERIFY(!model.error());
        QCOMPARE(m_rig->userInfo.userInfo()->streak, std::optional<qint64>(1)); // one day with meals
    }

    void addErrorLineLeavesTheMealsPhotosAlone()
    {
        // A text add put no photo into the meal, so an error line takes none out.
        Meal withPhotos = simpleMeal("B", 2);
        withPhotos.imageUrls = QStringList{u"https://img/1.jpg"_s};
        m_rig->model.setMeals({simpleMeal("A", 1), withPhotos});
        m_rig->model.setAddingFoodMealGroup(u"B"_s);
        m_rig->model.setAddingFoodMealIndex(1);
        scriptLogReply(*m_rig, 200, {text({{"message", "error"}, {"reason", "No food found"}})}, 5ms, "PUT");
        m_rig->model.logTextMeal(u"apple"_s);
        waitForLogs();
        QCOMPARE(m_rig->model.meals()[1].imageUrls, std::optional<QStringList>(QStringList{u"https://img/1.jpg"_s}));
        QCOMPARE(groups(), (QStringList{u"A"_s, u"B"_s}));
        QVERIFY(m_rig->model.error());
        QVERIFY(!m_rig->model.addingFoodMealGroup() && !m_rig->model.loadingFoodMealIndex());
    }

    // Whoever is signed in is the one the log is for; with nobody, every form ends through the banner at once.
    void logWithNobodySignedIn_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("addsToMeal");
        for (const QString& form : {u"text"_s, u"photo"_s, u"barcode"_s, u"saved meal"_s}) {
            QTest::addRow("%s, new meal", qPrintable(form)) << form << false;
            QTest::addRow("%s, add to a meal", qPrintable(form)) << form << true;
        }
    }

    void logWithNobodySignedIn()
    {
        QFETCH(QString, form);
        QFETCH(bool, addsToMeal);
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("A", 1)});
        if (addsToMeal) {
            model.setAddingFoodMealGroup(u"A"_s);
            model.setAddingFoodMealIndex(0);
        }
        model.setErrorMessage(kEarlierMessage);
        m_rig->signOut();

        if (form == u"text") {
            model.logTextMeal(u"apple"_s);
        } else if (form == u"photo") {
            model.logPhotoMeal(testPhoto());
        } else if (form == u"barcode") {
            model.logBarcodeMeal(testPhoto(), u"4006381333931"_s);
        } else {
            model.logSavedMeal(u"s1"_s);
        }

        QCOMPARE(model.logsInFlight(), 0);
        QCOMPARE(groups(), QStringList{u"A"_s});
        QVERIFY(model.error());
        QVERIFY(!model.errorMessage());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(m_rig->linesStartingWith(u"Not sending the log: nobody is signed in"_s).size(), 1);
        QVERIFY(m_rig->storage.puts().isEmpty());
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    void nothingIsSentForAnEmptyGroupId()
    {
        FoodLogsViewModel& model = m_rig->model;
        model.setMeals({simpleMeal("A", 1)});
        model.setAddingFoodMealGroup(QString());
        model.setAddingFoodMealIndex(0);
        model.logTextMeal(u"apple"_s);
        QCOMPARE(model.logsInFlight(), 0);
        QVERIFY(model.error());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QCOMPARE(groups(), QStringList{u"A"_s});
        QVERIFY(m_rig->nothingInFlight());
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }
};

QTEST_GUILESS_MAIN(FoodLogStreamingTest)
#include "tst_food_log_streaming.moc"
