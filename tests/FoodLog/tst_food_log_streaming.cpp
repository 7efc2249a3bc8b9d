// Text logs and their streamed replies: how the pieces of a reply become lines, what a meal line and an error line
// do, how every other end goes through the error banner, and the streak and rating that a logged meal brings.

#include "LogReplies.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

// Each test scripts what the backend answers, starts a log with logTextMeal(), and lets
// waitForLogs() run it to its end before looking at the results. The script has to be in place
// before the log starts. Checks placed between the two calls look at what logTextMeal() did before
// returning, such as adding the placeholder or taking the rating request; checks after the wait
// look at the meal list, the error state, the console lines and the captured events.
class FoodLogStreamingTest : public RigTest
{
    Q_OBJECT

private Q_SLOTS:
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
        // The byte position of a character that takes two bytes in UTF-8. indexOf gives -1 when it
        // is not found, for example if the line had been written with escapes, and the split row
        // below would then cut in the wrong place.
        const qsizetype accent = meal.indexOf("è");
        QVERIFY(accent > 0);

        // The cuts at 10 and 50 bytes ignore the JSON structure, and the three slices add up to
        // the whole line. No slice is valid JSON by itself, so decoding has to wait for the line
        // feed.
        QTest::newRow("line split across three pieces")
            << 200 << QList<QByteArray>{kStatus, meal.first(10), meal.sliced(10, 40), meal.sliced(50)} << true
            << kEarlierMessage << 0 << false;
        QTest::newRow("several lines in one piece")
            << 200 << QList<QByteArray>{kStatus + meal} << true << kEarlierMessage << 0 << false;
        // accent + 1 cuts between the two bytes of the character. Converting each piece to text as
        // it arrives would damage it; the bytes have to be joined before they are decoded.
        QTest::newRow("multi-byte character split")
            << 200 << QList<QByteArray>{kStatus + meal.first(accent + 1), meal.sliced(accent + 1)} << true
            << kEarlierMessage << 0 << false;
        // chopped(1) takes off the final line feed, so the end of the reply must complete the last
        // line.
        QTest::newRow("last line without a line feed")
            << 200 << QList<QByteArray>{kStatus, meal.chopped(1)} << true << kEarlierMessage << 0 << false;
        // Three lines are reported: the broken JSON, the object without a message and the bytes
        // that are not UTF-8. The two empty lines are passed over without a report. None of them
        // stops the meal line that follows.
        QTest::newRow("invalid lines are skipped")
            << 200
            << QList<QByteArray>{"{not json\n", "\n\n", text({{"meal", nullptr}, {"streak", 1}}), "\xff\xfe\n", meal}
            << true << kEarlierMessage << 3 << false;
        // One line of 1048586 bytes, ten above the limit of 1048576. It costs a single console
        // line, and reading picks up again after its line feed, so the meal still arrives.
        QTest::newRow("a line over 1 MiB is skipped")
            << 200 << QList<QByteArray>{QByteArray((1 << 20) + 10, 'x') + '\n', meal} << true << kEarlierMessage << 1
            << false;
        QTest::newRow("error line with a reason")
            << 200 << QList<QByteArray>{kStatus, text({{"message", "error"}, {"reason", "No food found"}})} << false
            << u"No food found"_s << 0 << true;
        // With no reason to show, the message from before stays, yet the log still counts as
        // failed and the event is captured.
        QTest::newRow("error line without a reason")
            << 200 << QList<QByteArray>{text({{"message", "error"}})} << false << kEarlierMessage << 0 << true;
        // The first deciding line settles the log. After an error the meal is ignored, and in the
        // next row a meal already placed is not undone by a late error.
        QTest::newRow("error line then a meal line")
            << 200 << QList<QByteArray>{text({{"message", "error"}, {"reason", "Oops"}}), meal} << false << u"Oops"_s
            << 0 << true;
        QTest::newRow("meal line then an error line")
            << 200 << QList<QByteArray>{meal, text({{"message", "error"}, {"reason", "late"}})} << true
            << kEarlierMessage << 0 << false;
        // A reply that ends undecided fails without any reason from the backend: the earlier
        // message goes, and no event is captured, unlike after an error line.
        QTest::newRow("ends with neither")
            << 200 << QList<QByteArray>{kStatus, kStatus} << false << kAbsent << 0 << false;
        QTest::newRow("empty reply") << 200 << QList<QByteArray>{} << false << kAbsent << 0 << false;
        // The body is still read line by line despite the status, which is why its two lines of
        // plain text give two console lines.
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
        // Created after setErrorMessage(), so that anything emitted by the setup is not counted.
        QSignalSpy errorChanged(&model, &FoodLogsViewModel::errorChanged);

        model.logTextMeal(u"crème brûlée"_s);
        // Checked before any waiting: the placeholder must be in the list by the time
        // logTextMeal() returns.
        QCOMPARE(groups(), QStringList{u"loading"_s});
        waitForLogs();

        QCOMPARE(m_rig->linesStartingWith(u"Unknown data format"_s).size(), unknownLines);
        QCOMPARE(messageText(model.errorMessage()), message);
        QCOMPARE(model.error(), !placed);
        // A failed log signals once and a successful one not at all, so a second signal for the
        // same failure would be caught here.
        QCOMPARE(errorChanged.count(), placed ? 0 : 1);
        if (placed) {
            QCOMPARE(groups(), QStringList{u"g-new"_s});
            const FoodLog& food = model.meals().first().food.first();
            QCOMPARE(food.food_name, u"Crème brûlée"_s);
            // 2^53 + 1, which a double cannot hold, so the id must stay an integer all the way
            // from the stream to the model.
            QCOMPARE(food.id, qint64(9007199254740993));
            QCOMPARE(m_rig->haptics.calls(), QStringList{u"impact:Soft"_s});
        } else {
            QVERIFY(model.meals().isEmpty());
            QVERIFY(m_rig->haptics.calls().isEmpty());
        }
        // The widgets are reloaded once per log, whether it succeeded or failed.
        QCOMPARE(m_rig->widgets.reloadCount(), 1);
        bool captured = false;
        for (const auto& capture : m_rig->analytics.captures()) {
            if (capture.event == u"[Error] Food Log Error") {
                captured = true;
                // Checked inside the loop because the event has to name the user, not merely
                // exist.
                QCOMPARE(capture.properties.value(u"user_uuid"_s).toString(), m_rig->uuid());
            }
        }
        QCOMPARE(captured, errorEvent);
    }

    // ---- The request ----

    void newMealRequest_data()
    {
        // The date goes along only for a past day. Selecting today must give the same request as
        // selecting nothing, which is why both rows expect no date.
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
        // The spaces around the text are deliberate: the expected body below has them too, so the
        // input must be sent untrimmed.
        m_rig->model.logTextMeal(u"  2 eggs and rice "_s);
        waitForLogs();

        const auto requests = m_rig->requests("POST", "/meal");
        QCOMPARE(requests.size(), std::size_t(1));
        const json body = requests[0].jsonBody();
        json expected{{"user_uuid", kAlice.uuid}, {"input_text", "  2 eggs and rice "}};
        if (sendsLogDate) {
            // Dereferencing the selected date is fine here because the only row that sends a date
            // has selected a day.
            expected["log_date"] = FoodLogDates::logDateText(*m_rig->model.selectedDate()).toStdString();
        }
        // The whole body is compared, so a log_date sent without need fails as surely as a missing
        // one. The second argument prints the actual body on failure.
        QVERIFY2(body == expected, body.dump().c_str());
        QCOMPARE(requests[0].header("Content-Type"), std::optional<std::string>("application/json"));
        QCOMPARE(requests[0].header("Authorization"), std::optional<std::string>("Bearer token-alice"));

        // The fake's analysis, read from its uneven pieces, with ids beyond 2^53.
        QCOMPARE(m_rig->model.meals().size(), 1);
        const Meal& meal = m_rig->model.meals().first();
        QCOMPARE(meal.food.size(), 2);
        QCOMPARE(meal.food[0].food_name, u"Egg"_s);
        QCOMPARE(meal.food[0].id, qint64(9007199254740993));
        // Two eggs at 78 and rice at 206 make 362, so the quantity has to count in the total.
        QCOMPARE(meal.totalCalories, qint64(2 * 78 + 206));
        QVERIFY(!m_rig->model.error());

        const auto captures = m_rig->analytics.captures();
        // Exactly one capture means that a successful log brings no error event along with its
        // own.
        QCOMPARE(captures.size(), 1);
        QCOMPARE(captures[0].event, u"food log"_s);
        QCOMPARE(captures[0].properties, (QVariantMap{{u"user_uuid"_s, m_rig->uuid()}, {u"type"_s, u"text input"_s}}));
    }

    void requestThatCannotBeBuiltGoesToTheBanner()
    {
        // Without its base address the request cannot be formed, so the log fails before anything
        // is sent. It must still end like other failures: placeholder gone, error set, earlier
        // message cleared.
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
            // Shortened before the log starts, so that the route that never answers ends the test
            // quickly.
            m_rig->streams.setTimeout(300ms);
            m_rig->backend.addRoute("POST", "/meal",
                                    [](const RecordedRequest&, const FakeUser*) { return PeerReply::noAnswer(); });
        } else {
            // Starting a peer and stopping it again yields an address on which nothing listens any
            // more, so the connection is refused without relying on a fixed port.
            LoopbackPeer closed;
            const QString url = closed.baseUrlString();
            closed.stop();
            m_rig->bundle.set(u"API_URL"_s, url);
        }
        // A meal that was there before shows that a failure takes away only the placeholder and
        // leaves the rest of the list.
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
        // The known streak is 3 and the reply brings 5, so the expected value tells which of them
        // won. Without a streak in the reply the 3 must stay and not be cleared.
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
            // A streak in the reply must not create a profile where none was loaded.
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
        // The request is taken when the log starts, not when it ends, so it belongs to this log
        // and a later one cannot pick it up.
        QVERIFY(!model.pendingRatingPrompt()); // taken by this log
        waitForLogs();
        QCOMPARE(rating.count(), 1);

        model.logTextMeal(u"banana"_s); // nobody asked again
        waitForLogs();
        QCOMPARE(rating.count(), 1);

        // Replaces the earlier script, so the third log gets an error line where the first two got
        // a meal.
        scriptLogReply(*m_rig, 200, {text({{"message", "error"}})});
        model.setPendingRatingPrompt(true);
        model.logTextMeal(u"cake"_s);
        waitForLogs();
        QCOMPARE(rating.count(), 1); // a failed log asks for nothing
        // The failed log has used up the request: it is neither answered nor handed back for the
        // next log.
        QVERIFY(!model.pendingRatingPrompt());
    }

    // ---- Logs that overlap ----
};

QTEST_GUILESS_MAIN(FoodLogStreamingTest)
#include "tst_food_log_streaming.moc"
