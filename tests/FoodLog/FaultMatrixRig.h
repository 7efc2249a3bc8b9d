#pragma once

// The fault matrix's rig: the food-log store over the real backend session and the fake backend on loopback, with
// Alice signed in, and the shape of a matrix row (the scripted reply of each log, and what happens meanwhile).

#include "LogReplies.h"
#include "RequestShape.h"
#include "WaitCeiling.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace FaultMatrix {

using namespace FoodLogTest;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using nlohmann::json;

// The outcome of a log whose meal is shown; any other outcome is the text the banner shows for it.
inline const QString kMeal = u"<meal>"_s;

// How long a reply may send nothing before its request fails (on the rig's stream clock, which moves only when a
// row has logs that went quiet), and a pause in a reply that is noticeably long but ends by itself.
inline constexpr std::chrono::milliseconds kIdleTimeout = 1500ms;
inline constexpr std::chrono::milliseconds kLongPause = 750ms;

// How a log's reply comes to its end.
enum class Ending
{
    ByItself,     // it is sent whole, perhaps with pauses
    WhenReleased, // its last line waits until the test lets it go, once the rest of the row has happened
    Quiet,        // it stops sending without ending: only its idle timeout ends it
    Stepped,      // after its first line, each further line waits for the test: it stays alive across a quiet
                  // log's idle timeout when a line comes just before it runs out
};

// What the backend answers to one log, given the meal line it would send, and how the log ends for the person.
// The backend keeps the meal only when the log's outcome is kMeal.
struct LogScript
{
    std::function<PeerReply(const QByteArray& mealLine)> reply;
    QString outcome;
    Ending ending = Ending::ByItself;

    bool bringsMeal() const { return outcome == kMeal; }
};

enum class Setup
{
    None,
    RefusedToken,      // the session holds a token the backend does not know
    RefusedConnection, // nothing listens at the backend's address
};

// What happens while the first log's reply is under way (once its first line came).
enum class Meanwhile
{
    Nothing,
    ChangeDay,        // the person picks yesterday; yesterday's meals replace the list
    ChangeDayAndBack, // the same, then today again: the fetch may bring the log's meal before its reply does
    SignOut,          // the session ends and the store is deleted, as the signed-in shell is
};

struct Row
{
    const char* name;
    LogScript first;                                // the log whose text is "first"
    std::optional<LogScript> second = std::nullopt; // a log "second", started right after the first
    Setup setup = Setup::None;
    Meanwhile meanwhile = Meanwhile::Nothing;
    int logsInFlightAtBanner = 1; // the failed log included
};

inline const QDateTime kToday(QDate(2025, 3, 14), QTime(15, 0), Qt::UTC);
inline const QDateTime kYesterday = kToday.addDays(-1);
inline const std::string kNewMealDate = "2025-03-14T15:00:00";

// The food store, the profile and the services they use, with Alice known to the fake backend and signed in. The
// store is held by pointer so that a sign-out can delete it, as the signed-in shell does.
struct MatrixRig : SessionFakes
{
    MemoryKeyValueStore appGroup;
    RecordingHaptics haptics;
    FakeCloudStorage storage;
    FakeClock streamClock; // the streams' idle timeouts only, apart from the store's clock
    MealStreamClient streams{api, console, streamClock};
    UserInfoViewModel userInfo{userInfoServices(&appGroup)};
    FakeBackend backend;
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    std::unique_ptr<FoodLogsViewModel> store;
    QStringList banners; // the message of each banner raised, and how many logs were running then

    MatrixRig() : SessionFakes(kToday)
    {
        backend.addUser(kAlice);
        bundle.set(u"API_URL"_s, backend.peer().baseUrlString());
        streams.setTimeout(kIdleTimeout);
        meals->update(kAlice, [](FakeMealRecord& record) {
            record.meals = {fakeMeal("A", 1, "2025-03-14T08:00:00"), fakeMeal("B", 2, "2025-03-14T09:00:00"),
                            fakeMeal("Y", 3, "2025-03-13T08:00:00")};
        });
        signIn();
    }

    // Alice as the API session holds her once signed in, with the given token.
    static SignedInSession aliceSession(const QString& token)
    {
        return SignedInSession{token, {qs(kAlice.userId), qs(kAlice.email), QString()}};
    }

    void signIn()
    {
        api.setSignedInSession(aliceSession(qs(kAlice.accessToken)));
        appGroup.setValue(u"login_subject_id"_s, qs(kAlice.userId));
        appGroup.setValue(u"user_uuid"_s, qs(kAlice.uuid));
        store = std::make_unique<FoodLogsViewModel>(
            FoodLogsViewModel::Services{api, streams, storage, &appGroup, console, clock, haptics, widgets, analytics},
            userInfo);
        // Each banner is dismissed as soon as it shows, so a second failure of the same log would show again.
        FoodLogsViewModel* shown = store.get();
        QObject::connect(shown, &FoodLogsViewModel::errorChanged, shown, [this, shown] {
            if (shown->error()) {
                banners << u"%1 (%2 running)"_s.arg(messageText(shown->errorMessage())).arg(shown->logsInFlight());
                shown->setError(false);
            }
        });
    }

    // The session ends and the store goes on the next turn of the event loop, as when the person signs out. False
    // when the store is still there after that.
    bool signOut()
    {
        api.setSignedInSession(std::nullopt);
        appGroup.remove(u"user_uuid"_s);
        const QPointer<FoodLogsViewModel> gone = store.release();
        gone->deleteLater();
        return QTest::qWaitFor([&gone] { return !gone; }, WaitCeiling::kMs);
    }

    void apply(Setup setup)
    {
        switch (setup) {
        case Setup::None:
            break;
        case Setup::RefusedToken:
            api.setSignedInSession(aliceSession(u"token-unknown"_s));
            break;
        case Setup::RefusedConnection: {
            LoopbackPeer closed;
            const QString url = closed.baseUrlString();
            closed.stop();
            bundle.set(u"API_URL"_s, url);
            break;
        }
        }
    }

    // Back to the backend with Alice's own token.
    void restoreSession()
    {
        api.setSignedInSession(aliceSession(qs(kAlice.accessToken)));
        bundle.set(u"API_URL"_s, backend.peer().baseUrlString());
    }

    bool nothingInFlight()
    {
        return isNetworkIdle(api.network()) && streams.findChildren<MealStreamRequest*>().isEmpty();
    }

    void showDay(const QDateTime& day)
    {
        store->setSelectedDate(day);
        QCoro::waitFor(store->fetchMeals(day));
    }

    // Answers the logs with the row's scripts. The meal line is the one the backend would send once the log's food
    // is in: a new meal "g-<text>", or meal A with one more food.
    void routeLogs(const Row& row)
    {
        for (const bool adding : {false, true}) {
            backend.addRoute(adding ? "PUT" : "POST", "/meal",
                             [&row, state = meals, adding](const RecordedRequest& request, const FakeUser* caller) {
                                 return answerLog(row, *state, request, *caller, adding);
                             });
        }
    }

    static PeerReply answerLog(const Row& row, FakeMealState& state, const RecordedRequest& request,
                               const FakeUser& caller, bool adding)
    {
        using namespace RequestShape;
        json body;
        std::vector<Field> fields{{"user_uuid", Kind::Text}, {"input_text", Kind::Text}};
        fields.push_back(adding ? Field{"group_id", Kind::Text} : Field{"log_date", Kind::Text, false});
        if (auto refusal = checkBody(request, fields, body)) {
            return *refusal;
        }
        const std::string input = body["input_text"].get<std::string>();
        const std::string group = adding ? body["group_id"].get<std::string>() : std::string();
        const LogScript* script = input == "first"                  ? &row.first
                                  : input == "second" && row.second ? &*row.second
                                                                    : nullptr;
        if (!script) {
            return invalid("this row has no log " + input);
        }
        std::optional<FakeMeal> meal;
        state.update(caller, [&](FakeMealRecord& record) {
            auto target = record.meals.end();
            if (adding) {
                target = std::find_if(record.meals.begin(), record.meals.end(),
                                      [&](const FakeMeal& m) { return m.groupId == group; });
                if (target == record.meals.end()) {
                    return;
                }
            }
            FakeMeal result = adding ? *target : FakeMeal{"g-" + input, kNewMealDate, {}, {}};
            FakeMeal logged = fakeMeal(result.groupId, state.nextFoodId(), result.logDate, "Food " + input);
            result.foods.push_back(logged.foods.front());
            if (script->bringsMeal()) {
                if (adding) {
                    *target = result;
                } else {
                    record.meals.push_back(result);
                }
            }
            meal = result;
        });
        if (!meal) {
            return PeerReply::json(404, {{"detail", "No such meal"}});
        }
        return script->reply(text({{"message", "Meal logged"}, {"meal", meal->toJson()}, {"streak", 1}}));
    }
};

// Each meal shown as "<group>:<number of foods>", a placeholder as "loading".
inline QStringList shown(const FoodLogsViewModel& store)
{
    QStringList list;
    for (const Meal& meal : store.meals()) {
        list << (meal.isLoading() ? u"loading"_s : u"%1:%2"_s.arg(meal.groupId()).arg(meal.food.size()));
    }
    return list;
}

inline bool anyRowBusy(const FoodLogsViewModel& store)
{
    const MealListModel* model = store.mealsModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->data(model->index(row), MealListModel::BusyRole).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace FaultMatrix
