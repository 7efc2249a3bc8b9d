// FoodLogsViewModel's state at creation, the fetch of one local day's meals and the log date of a new meal. Runs at
// UTC+2 (Helsinki), so the day's window and the log dates on the wire differ from local times.

#include "FoodLogRig.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

namespace {

// Drives fetchMeals and logDateForNewMeal on a fresh rig, building its instants with this Helsinki
// helper. A fetch test prepares the backend, the sign-in or the base URL, waits for the coroutine
// to finish, then compares three things: the request that the backend recorded, the published
// meals, and the side effects on console and widgets. A failed or skipped fetch has to leave the
// list as it was. The log-date tests send nothing: they set the fake clock, the meals and the
// selected day, then read the result.
QDateTime helsinki(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone("Europe/Helsinki"));
}

} // namespace

class FoodLogDayFetchTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
    void startsEmpty()
    {
        const FoodLogsViewModel& model = m_rig->model;
        QVERIFY(model.meals().isEmpty());
        QVERIFY(model.savedMeals().isEmpty());
        QVERIFY(!model.expandedPlusButton() && !model.addingFood() && !model.addingFoodTextInput() &&
                !model.addingFoodSaved() && !model.error() && !model.pendingRatingPrompt());
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex() && !model.loadingFoodMealIndex());
        QVERIFY(!model.errorMessage() && !model.selectedDate());
        QCOMPARE(model.selectedView(), 0);
        // QML sees the absent values as undefined.
        QVERIFY(!model.property("addingFoodMealGroup").isValid());
        QVERIFY(!model.property("errorMessage").isValid());
    }

    // QML can hand over null or undefined, which reach the property as a QVariant holding nullptr
    // and as an invalid QVariant. Both have to clear the optional, so the two clearing writes use
    // one form each.
    void qmlWritesOptionals()
    {
        FoodLogsViewModel& model = m_rig->model;
        QSignalSpy groupChanged(&model, &FoodLogsViewModel::addingFoodMealGroupChanged);
        QVERIFY(model.setProperty("addingFoodMealGroup", QStringLiteral("g-1")));
        QVERIFY(model.setProperty("addingFoodMealIndex", 2));
        QCOMPARE(model.addingFoodMealGroup(), std::optional<QString>(QStringLiteral("g-1")));
        QCOMPARE(model.addingFoodMealIndex(), std::optional<int>(2));
        QVERIFY(model.setProperty("addingFoodMealGroup", QVariant::fromValue(nullptr)));
        QVERIFY(model.setProperty("addingFoodMealIndex", QVariant()));
        QVERIFY(!model.addingFoodMealGroup() && !model.addingFoodMealIndex());
        // One signal for setting the group and one for clearing it. The write of an empty group id
        // comes after this count.
        QCOMPARE(groupChanged.count(), 2);
        // An empty group id is a value, not an absence.
        QVERIFY(model.setProperty("addingFoodMealGroup", QString()));
        QCOMPARE(model.addingFoodMealGroup(), std::optional<QString>(QString()));
    }

    void fetchAsksForTheLocalDayInUtc()
    {
        // The four meals sit on either side of both edges of the window. 15 March in Helsinki runs
        // from 22:00:00 UTC on the 14th to 21:59:59 UTC on the 15th, both ends included, so
        // "first" and "last" are in, while "before" and "after" miss it by one second.
        m_rig->meals->update(kAlice, [](FakeMealRecord& record) {
            record.meals = {fakeMeal("before", 1, "2025-03-14T21:59:59"), fakeMeal("first", 2, "2025-03-14T22:00:00"),
                            fakeMeal("last", 3, "2025-03-15T21:59:59"), fakeMeal("after", 4, "2025-03-15T22:00:00")};
        });
        // The placeholder shows that the reply replaces the list and isn't added to it. It is set
        // before the spy exists, so the spy counts only the change made by the fetch.
        m_rig->model.setMeals({Meal::loadingPlaceholder()});
        QSignalSpy changed(&m_rig->model, &FoodLogsViewModel::mealsChanged);

        // waitFor runs the event loop until the coroutine is done, so the checks below see the
        // reply already applied.
        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));

        const auto requests = m_rig->requests("GET", "/meals");
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].queryValue("start_timestamp"), std::optional<std::string>("2025-03-14 22:00:00"));
        QCOMPARE(requests[0].queryValue("end_timestamp"), std::optional<std::string>("2025-03-15 21:59:59"));
        QCOMPARE(requests[0].queryValue("user_uuid"), std::optional<std::string>(kAlice.uuid));
        QCOMPARE(requests[0].header("Authorization"), std::optional<std::string>("Bearer token-alice"));
        QVERIFY(requests[0].header("X-App-Version"));

        QCOMPARE(m_rig->model.meals().size(), 2);
        QCOMPARE(m_rig->model.meals()[0].groupId(), QStringLiteral("first"));
        QCOMPARE(m_rig->model.meals()[1].groupId(), QStringLiteral("last"));
        // The new list is published in one step, with one signal, and the widgets are reloaded
        // once.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_rig->widgets.reloadCount(), 1);
    }

    void daylightSavingDays_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // 23:30 on this day is already at UTC+3, while the day began at UTC+2. A start worked out
        // with the offset of the given instant would be an hour off.
        QTest::newRow("23-hour day") << helsinki(2025, 3, 30, 23, 30) << "2025-03-29 22:00:00"
                                     << "2025-03-30 20:59:59";
        // 00:30 is still at UTC+3, while the day ends at UTC+2, so here it is the end that needs
        // an offset other than that of the given instant.
        QTest::newRow("25-hour day") << helsinki(2025, 10, 26, 0, 30) << "2025-10-25 21:00:00"
                                     << "2025-10-26 21:59:59";
    }

    void daylightSavingDays()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QCoro::waitFor(m_rig->model.fetchMeals(date));
        const auto requests = m_rig->requests("GET", "/meals");
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(qs(*requests[0].queryValue("start_timestamp")), start);
        QCOMPARE(qs(*requests[0].queryValue("end_timestamp")), end);
    }

    void failedFetchKeepsTheMeals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line"); // empty: nothing is printed

        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"detail":"boom"})") << "Fetch meals failed: HTTP 500";
        // One food that can't be decoded rejects the whole reply, even with status 200, and prints
        // nothing.
        QTest::newRow("a food without a name")
            << 200
            << QByteArray(R"({"responseMessage":"ok","meals":[{"logDate":"","totalCalories":1,"totalProtein":1,)"
                          R"("totalCarbs":1,"totalFats":1,"food":[{"id":1}]}]})")
            << QString();
        // The list in this reply is empty, so applying it in spite of the absent responseMessage
        // would wipe the meal that the test expects to keep.
        QTest::newRow("no responseMessage") << 200 << QByteArray(R"({"meals":[]})") << QString();
    }

    void failedFetchKeepsTheMeals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, line);

        // Answers in place of the meal route that the rig installed, so the status and body come
        // straight from the row.
        m_rig->backend.addRoute("GET", "/meals", [=](const RecordedRequest&, const FakeUser*) {
            return PeerReply::text(status, body.toStdString(), "application/json");
        });
        const QList<Meal> before{simpleMeal("kept", 1)};
        m_rig->model.setMeals(before);
        // Drops whatever the setup printed, since the console is compared as a whole below.
        m_rig->console.clear();

        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));

        QCOMPARE(m_rig->model.meals(), before);
        QCOMPARE(m_rig->console.lines(), line.isEmpty() ? QStringList() : QStringList{line});
        // The widgets are reloaded only after a fetch that succeeded.
        QCOMPARE(m_rig->widgets.reloadCount(), 0);
    }

    void withoutBaseUrlNothingIsSent()
    {
        // The rig's constructor has already set the URL, so it has to be taken out again here.
        m_rig->bundle.remove(QStringLiteral("API_URL"));
        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));
        QCOMPARE(m_rig->console.lines(),
                 QStringList{QStringLiteral("API_URL is not set in the scheme environment variables")});
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    void withNobodySignedInNothingIsSent()
    {
        // This clears the session and the stored user_uuid, and no profile has been set, so there
        // is no user id left to ask with. The meal already shown must stay.
        m_rig->signOut();
        m_rig->model.setMeals({simpleMeal("kept", 1)});
        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));
        QCOMPARE(m_rig->console.lines(), QStringList{QStringLiteral("Fetch meals skipped: nobody is signed in")});
        QCOMPARE(m_rig->model.meals().size(), 1);
        QCOMPARE(m_rig->backend.peer().requestCount(), std::size_t(0));
    }

    // The profile's uuid, once it has arrived, is the one asked for.
    void fetchesForTheProfilesUuid()
    {
        // With the session and the stored uuid gone, the profile set on the next line is the only
        // place the uuid in the request can come from.
        m_rig->signOut();
        m_rig->setStreak(1); // a profile of Alice
        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));
        const auto requests = m_rig->requests("GET", "/meals");
        QCOMPARE(requests.size(), std::size_t(1));
        QCOMPARE(requests[0].queryValue("user_uuid"), std::optional<std::string>(kAlice.uuid));
    }

    void transportFailureKeepsTheMeals()
    {
        // Starting a peer and stopping it gives a well-formed loopback address with nobody
        // listening, so the request fails in the connection and not with an HTTP status.
        LoopbackPeer closed;
        const QString url = closed.baseUrlString();
        closed.stop();
        m_rig->bundle.set(QStringLiteral("API_URL"), url);
        m_rig->model.setMeals({simpleMeal("kept", 1)});
        QCoro::waitFor(m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9)));
        QCOMPARE(m_rig->model.meals().size(), 1);
        // Only the prefix is compared, as the rest of the line is the text of the network error.
        QCOMPARE(m_rig->linesStartingWith(QStringLiteral("Fetch meals failed: ")).size(), 1);
    }

    // Two days asked for one after the other: the later day wins even when its reply comes first.
    void overlappingFetchesEndOnTheLastDayAsked()
    {
        m_rig->backend.addRoute("GET", "/meals", [](const RecordedRequest& request, const FakeUser*) {
            // Midnight on 14 March in Helsinki is 22:00 UTC on the 13th, so this start time marks
            // the request for the earlier day.
            const bool early =
                request.queryValue("start_timestamp") == std::optional<std::string>("2025-03-13 22:00:00");
            const FakeMeal meal = fakeMeal(early ? "day-14" : "day-15", early ? 14 : 15,
                                           early ? "2025-03-14T10:00:00" : "2025-03-15T10:00:00");
            PeerReply reply =
                PeerReply::json(200, {{"responseMessage", "ok"}, {"meals", json::array({meal.toJson()})}});
            // The earlier day's reply waits until the later day's has come.
            return early ? reply.delayed(StreamPiece::kUntilReleased) : reply;
        });

        // A QCoro task starts running when it is called, not when it is awaited, so both fetches
        // are under way before the first wait.
        auto first = m_rig->model.fetchMeals(helsinki(2025, 3, 14, 9));
        auto second = m_rig->model.fetchMeals(helsinki(2025, 3, 15, 9));
        // The second fetch has to be awaited first: the reply to the first is held until
        // release(), so waiting for that one here would never end.
        QCoro::waitFor(second);
        QCOMPARE(m_rig->model.meals().first().groupId(), QStringLiteral("day-15"));
        // Now the stale reply arrives, after the newer day is already shown. The first fetch must
        // still finish, but without touching the list.
        m_rig->backend.peer().release();
        QCoro::waitFor(first);
        QCOMPARE(m_rig->model.meals().size(), 1);
        QCOMPARE(m_rig->model.meals().first().groupId(), QStringLiteral("day-15"));
    }

    void logDateForNewMeal_data()
    {
        QTest::addColumn<QDateTime>("selected");   // invalid: none selected
        QTest::addColumn<QStringList>("logDates"); // the day's meals; "loading" stands for a placeholder
        QTest::addColumn<QString>("expected");     // empty: no log date
        QTest::addColumn<QString>("debugLine");

        // Noon in Helsinki is 10:00 UTC, which is the 2025-03-14T10:00:00 that the fallback rows
        // expect.
        const QDateTime pastDay = helsinki(2025, 3, 14, 12);
        QTest::newRow("nothing selected") << QDateTime() << QStringList{} << QString() << QString();
        // The clock will stand at 08:00 on 20 March. 00:01 that day is 22:01 UTC on the 19th, so
        // comparing UTC dates would wrongly make this a past day. The next row lies later than the
        // clock and still counts as today.
        QTest::newRow("today, early") << helsinki(2025, 3, 20, 0, 1) << QStringList{} << QString() << QString();
        QTest::newRow("today, late") << helsinki(2025, 3, 20, 23, 59) << QStringList{} << QString() << QString();
        // The placeholder at the end is passed over, and the new meal goes one minute after the
        // last finished one: 18:30:00 becomes 18:31:00.
        QTest::newRow("past day, after the last finished meal")
            << pastDay << QStringList{u"2025-03-14T18:30:00"_s, u"loading"_s} << "2025-03-14T18:31:00"
            << "DEBUG: lastMeal (non-loading) = ";
        // Only the last finished meal is looked at. When its date can't be used, the selected date
        // is taken, not the 18:30 of the meal before it.
        QTest::newRow("past day, last meal without a date")
            << pastDay << QStringList{u"2025-03-14T18:30:00"_s, u""_s} << "2025-03-14T10:00:00"
            << "DEBUG: lastMeal.logDate is empty or can't parse. Using selectedDate.";
        QTest::newRow("past day, only the placeholder") << pastDay << QStringList{u"loading"_s} << "2025-03-14T10:00:00"
                                                        << "DEBUG: No non-loading meals found. Using selectedDate.";
        // The loading field can be present and false, which must not be taken for a placeholder.
        // 09:59:30 plus one minute gives 10:00:30, so the seconds are kept.
        QTest::newRow("past day, a meal whose loading is false counts")
            << pastDay << QStringList{u"2025-03-14T07:00:00"_s, u"false:2025-03-14T09:59:30"_s} << "2025-03-14T10:00:30"
            << "DEBUG: lastMeal (non-loading) = ";
    }

    void logDateForNewMeal()
    {
        QFETCH(QDateTime, selected);
        QFETCH(QStringList, logDates);
        QFETCH(QString, expected);
        QFETCH(QString, debugLine);

        m_rig->clock.setNow(helsinki(2025, 3, 20, 8));
        QList<Meal> meals;
        for (const QString& logDate : logDates) {
            if (logDate == u"loading") {
                meals.append(Meal::loadingPlaceholder());
                continue;
            }
            Meal meal = simpleMeal("g", 1);
            // The "false:" mark is six characters long; mid(6) leaves the log date that follows
            // it.
            if (logDate.startsWith(u"false:")) {
                meal.loading = false;
                meal.logDate = logDate.mid(6);
            } else {
                meal.logDate = logDate;
            }
            meals.append(meal);
        }
        m_rig->model.setMeals(meals);
        // An invalid date in the table means that no day is selected, which the model holds as an
        // empty optional.
        m_rig->model.setSelectedDate(selected.isValid() ? std::optional<QDateTime>(selected) : std::nullopt);

        const std::optional<QString> logDate = m_rig->model.logDateForNewMeal();
        QCOMPARE(logDate.value_or(QString()), expected);
        // value_or above turns an absent date into an empty string, so this line makes sure that
        // it is really absent and not an empty text.
        QCOMPARE(logDate.has_value(), !expected.isEmpty());
        if (debugLine.isEmpty()) {
            QVERIFY(m_rig->console.lines().isEmpty());
        } else {
            // A prefix match, because the "lastMeal (non-loading) = " rows give only the start of
            // their line. Exactly one such line shows which branch chose the date.
            QCOMPARE(m_rig->linesStartingWith(debugLine).size(), 1);
        }
    }
};

QTEST_GUILESS_MAIN(FoodLogDayFetchTest)
#include "tst_food_log_day_fetch.moc"
