// Every route of the fake backend refuses a request without a token (401), and one carrying another person's valid
// token for an identity it names (403); a route that names only a food or meal id finds none of the other
// person's (404) and leaves their data as it was. The table is checked against the routes the installers add, so a
// new route cannot go untested.

#include "FakeBackend.h"
#include "FakeBackendAccountRoutes.h"
#include "FakeBackendDeviceRoutes.h"
#include "FakeBackendMealRoutes.h"

#include <httplib.h>

#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The rows below spell out these identifiers as literal text, so a change here has to be made
// there too.
const FakeUser kAlice{"uuid-alice", "auth0|alice", "alice+fit@example.com", "token-alice"};
// Sends the stranger's requests. His token is registered, which is what separates the 403 and 404
// cases from the 401 one.
const FakeUser kBob{"uuid-bob", "google-oauth2|bob", "bob@example.com", "token-bob"};

// Too large for 32 bits, so an id narrowed on its way would no longer match. It lies below 2^53
// (9007199254740992), so a double still holds it exactly. Two rows repeat it as text.
constexpr std::int64_t kAliceFoodId = 9007199254740001;
// Both group ids are repeated literally in the rows that change, copy or delete these meals.
const std::string kAliceMeal = "group-alice";
const std::string kAliceSavedMeal = "saved-alice";

// The routes that need no sign-in, and so are not in the table.
const std::vector<FakeBackend::Route> kOpenRoutes{
    {"GET", "/health", FakeBackend::Access::Open},
    {"POST", "/device_token", FakeBackend::Access::Open},
};

// A backend with all three sets of routes installed, two users, and data for Alice alone. Every
// test run builds a new one, so what a request changes in one row cannot reach the next.
struct Backend
{
    // Has to stay the first member: members are initialised in the order of their declaration, and
    // the three installers below use it.
    FakeBackend backend;
    // Each installer adds its routes and returns the state behind them, which lets the tests seed
    // and read records directly, without going through HTTP.
    std::shared_ptr<FakeAccountState> accounts = installAccountRoutes(backend);
    std::shared_ptr<FakeMealState> meals = installMealRoutes(backend);
    std::shared_ptr<FakeDeviceTokenState> devices = installDeviceTokenRoutes(backend);

    // Runs after the installers, so the states it fills already exist. Bob gets no data, so
    // anything later found in his record was put there by a request.
    Backend()
    {
        backend.addUser(kAlice);
        backend.addUser(kBob);
        meals->update(kAlice, [](FakeMealRecord& record) {
            FakeFood food;
            food.id = kAliceFoodId;
            food.name = "Egg";
            food.calories = 78;
            food.groupId = kAliceMeal;
            food.logDate = "2026-12-01T08:00:00";
            record.meals.push_back({kAliceMeal, food.logDate, {food}, {}});
            // The same food is filed a second time, now under the saved meal's group id; the rows
            // address the two entries separately, as "group-alice" and "saved-alice".
            food.groupId = kAliceSavedMeal;
            record.savedMeals.push_back({kAliceSavedMeal, "Breakfast", {food}, {}});
        });
        accounts->update(kAlice, [](FakeAccountRecord& record) {
            // The date is the one the DELETE /user/weight row names, so that Alice's own request
            // finds an entry to remove.
            record.weights.push_back({"2026-12-01", 70.0});
            record.notifications = {{"breakfast_time", "08:00"}, {"lunch_time", "12:00"}, {"dinner_time", "19:00"}};
        });
    }

    // Alice's data, as JSON text, to tell whether a request changed it.
    std::string aliceData() const
    {
        // The local name hides the member of the same name, hence the "this->".
        const FakeMealRecord meals = this->meals->record(kAlice);
        const FakeAccountRecord account = accounts->record(kAlice);
        nlohmann::json data = {{"profile", account.profile},
                               {"notifications", account.notifications},
                               {"registered", account.registered},
                               {"deleted", account.deleted},
                               {"deviceToken", account.deviceToken}};
        // The key comes into being with the first push_back, which turns a null value into an
        // array. With no meals left "meals" is missing from the text, so losing the last one still
        // shows as a difference.
        for (const FakeMeal& meal : meals.meals) {
            data["meals"].push_back(meal.toJson());
        }
        for (const FakeSavedMeal& saved : meals.savedMeals) {
            data["saved"].push_back(saved.toJson());
        }
        for (const FakeWeightEntry& weight : account.weights) {
            // Appends a two-element array such as ["2026-12-01",70.0]. The braces would be taken
            // as a key and a value if the target were an object, but here it is null or already an
            // array.
            data["weights"].push_back({weight.day, weight.weight});
        }
        // The JSON object keeps its keys sorted, so equal data gives equal text whatever the order
        // of insertion.
        return data.dump();
    }

    // Sends one request over a new client. Without a token the Authorization header is left out
    // entirely, rather than sent empty.
    httplib::Result send(const QByteArray& method, const QByteArray& target, const QByteArray& body,
                         const std::optional<std::string>& token)
    {
        httplib::Client client("127.0.0.1", backend.port());
        // The targets in the table are percent-encoded already and have to go out unchanged.
        client.set_url_encode(false);
        httplib::Request request;
        request.method = method.toStdString();
        request.path = target.toStdString();
        if (token) {
            request.headers.emplace("Authorization", "Bearer " + *token);
        }
        if (!body.isEmpty()) {
            request.body = body.toStdString();
            request.headers.emplace("Content-Type", "application/json");
        }
        // Empty if no response arrived, so callers check the result before they read its status.
        return client.send(request);
    }
};

// One request of the table: the route it covers (as the backend lists it), its target and body, and whether it
// names Alice's identity (otherwise it names only her food or meal ids).
struct Row
{
    const char* method;
    // Compared as text with Route::path, so a regex route needs the very spelling the backend
    // lists, including the leading "regex ".
    const char* route;
    // What is really sent: for the regex route a concrete path, and for many GET routes the path
    // with its query.
    const char* target;
    // An empty string means that the request has no body and no Content-Type.
    const char* body;
    // Decides which refusal Bob should get: 403 if true, 404 if false. It defaults to true, so
    // only the rows at the end of the table spell it out.
    bool namesIdentity = true;
};

// Returns the same static table on every call. Callers rely on that when they take begin() and
// end() from two separate calls.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table{
        {"POST", "/user", "/user",
         R"({"userID":"auth0|alice","email":"alice+fit@example.com","ios_device_token":"ab","timezone":"UTC"})"},
        {"POST", "/delete_account", "/delete_account", R"({"user_id":"auth0|alice","email":"alice+fit@example.com"})"},
        {"GET", "/user_info/v2", "/user_info/v2?user_id=auth0%7Calice&email=alice%2Bfit%40example.com&timezone=UTC",
         ""},
        {"POST", "/user/fitness_profiles", "/user/fitness_profiles", R"({"user_uuid":"uuid-alice","weight":70})"},
        {"GET", "/user_info/weight",
         "/user_info/weight?user_id=auth0%7Calice&email=alice%2Bfit%40example.com&timezone=UTC", ""},
        {"GET", "/user/notifications", "/user/notifications?user_uuid=uuid-alice", ""},
        {"POST", "/user/notifications", "/user/notifications",
         R"({"user_uuid":"uuid-alice","breakfast_time":"08:00","lunch_time":"12:00","dinner_time":"19:00"})"},
        {"PUT", "/user/weight", "/user/weight", R"({"user_uuid":"uuid-alice","date":"2026-12-02","weight":69.5})"},
        {"DELETE", "/user/weight", "/user/weight", R"({"user_uuid":"uuid-alice","date":"2026-12-01"})"},
        {"PUT", "/user/fitness_profile", "/user/fitness_profile", R"({"user_uuid":"uuid-alice","goal_weight":65.0})"},
        {"POST", "/update_goals_weight", "/update_goals_weight",
         R"({"user_id":"auth0|alice","email":"alice+fit@example.com","weight":65.0,"metric":"metric"})"},
        {"POST", "/user/update_unit_of_measurement", "/user/update_unit_of_measurement",
         R"({"user_uuid":"uuid-alice","unit_of_measurement":"imperial"})"},
        {"POST", "/user/update_fitness_goal", "/user/update_fitness_goal",
         R"({"user_uuid":"uuid-alice","calorie_goal":1800})"},

        {"GET", "/meals",
         "/meals?user_uuid=uuid-alice&start_timestamp=2026-12-01%2000:00:00&end_timestamp=2026-12-01%2023:59:59", ""},
        {"POST", "/meal", "/meal", R"({"user_uuid":"uuid-alice","input_text":"2 eggs"})"},
        {"PUT", "/meal", "/meal", R"({"user_uuid":"uuid-alice","input_text":"2 eggs","group_id":"group-alice"})"},
        {"POST", "/meal/barcode", "/meal/barcode",
         R"({"user_uuid":"uuid-alice","bucket_path":"a/b.jpg","barcode":"0123456789012"})"},
        {"PUT", "/meal/barcode", "/meal/barcode",
         R"({"user_uuid":"uuid-alice","bucket_path":"a/b.jpg","barcode":"0123456789012","group_id":"group-alice"})"},
        {"GET", "/saved_meals", "/saved_meals?user_uuid=uuid-alice", ""},
        {"POST", "/saved_meals", "/saved_meals",
         R"({"user_uuid":"uuid-alice","name":"Lunch","group_id":"group-alice"})"},
        {"POST", "/meal/saved_meals", "/meal/saved_meals", R"({"user_uuid":"uuid-alice","group_id":"saved-alice"})"},
        {"PUT", "/meal/saved_meals", "/meal/saved_meals",
         R"({"user_uuid":"uuid-alice","group_id":"saved-alice","adding_to_group_id":"group-alice"})"},
        // The identity in the query rather than the body.
        {"POST", "/meal/saved_meals", "/meal/saved_meals?user_uuid=uuid-alice", R"({"group_id":"saved-alice"})"},

        // These name no person, only a food or meal id of Alice's.
        {"PUT", "/meal/food", "/meal/food",
         R"({"log_id":9007199254740001,"servings":2,"calories":156,"protein":12.0,"carbohydrates":1.0,"fats":10.0})",
         false},
        {"DELETE", "regex /meal/food/-?\\d+", "/meal/food/9007199254740001", "", false},
        {"DELETE", "/meal", "/meal", R"({"group_id":"group-alice"})", false},
        {"DELETE", "/saved_meals", "/saved_meals", R"({"group_id":"saved-alice"})", false},
    };
    return table;
}

} // namespace

class TestFakeBackendRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusesStrangers_data();
    void refusesStrangers();
    void tableCoversEveryRoute();
};

// Turns each Row into a test row named after its method and target. The target, not the route,
// keeps the two POST /meal/saved_meals rows apart.
void TestFakeBackendRoutes::refusesStrangers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("namesIdentity");
    for (const Row& row : rows()) {
        QTest::addRow("%s %s", row.method, row.target)
            << QByteArray(row.method) << QByteArray(row.target) << QByteArray(row.body) << row.namesIdentity;
    }
}

// Sends the same request three times: without a token, as Bob, and as Alice. Alice has to come
// last, because her request may succeed and change the data that the comparison relies on.
void TestFakeBackendRoutes::refusesStrangers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(bool, namesIdentity);

    Backend rig;
    // Taken before any request, so the one comparison below covers both the anonymous attempt and
    // Bob's.
    const std::string before = rig.aliceData();

    const httplib::Result anonymous = rig.send(method, target, body, std::nullopt);
    QVERIFY(anonymous);
    QCOMPARE(anonymous->status, 401);

    const httplib::Result stranger = rig.send(method, target, body, kBob.accessToken);
    QVERIFY(stranger);
    // If the request names Alice, the mismatch with the token gives 403. If it names just an id,
    // there is no identity to compare; the lookup finds nothing of Bob's and gives 404.
    QCOMPARE(stranger->status, namesIdentity ? 403 : 404);
    QCOMPARE(QByteArray::fromStdString(rig.aliceData()), QByteArray::fromStdString(before));
    // Leaving Alice's data alone is not enough: a route that carried out the request for the
    // caller instead would leave a meal in Bob's record, which started out empty.
    QVERIFY(rig.meals->record(kBob).meals.empty());
    QVERIFY(rig.meals->record(kBob).savedMeals.empty());

    // The same request with Alice's own token gets past the sign-in checks: the refusals above were about who
    // asked, and the row's target is one a route answers.
    const httplib::Result own = rig.send(method, target, body, kAlice.accessToken);
    QVERIFY(own);
    // Other statuses pass, since this is about access and not about what the route does. Ruling
    // out 404 also shows that the ids in the row exist for their owner, so Bob's 404 was not
    // caused by a mistyped id.
    QVERIFY2(own->status != 401 && own->status != 403 && own->status != 404,
             qPrintable(QString::number(own->status) + QLatin1Char(' ') + QString::fromStdString(own->body)));
    QVERIFY2(rig.backend.peer().unexpectedRequests().empty(), rig.backend.peer().describeUnexpected().c_str());
}

// Goes from the installed routes to the table. The other direction, a row whose target no route
// answers, is caught in refusesStrangers() by Alice's own request.
void TestFakeBackendRoutes::tableCoversEveryRoute()
{
    Backend rig;
    for (const FakeBackend::Route& route : rig.backend.routes()) {
        const QString name = QString::fromStdString(route.method + ' ' + route.path);
        if (route.access == FakeBackend::Access::Open) {
            // A route that is open has to be listed in kOpenRoutes, so dropping the sign-in from a
            // route fails here until that list is changed on purpose.
            QVERIFY2(std::find(kOpenRoutes.begin(), kOpenRoutes.end(), route) != kOpenRoutes.end(), qPrintable(name));
            continue;
        }
        // Compares the method and the listed route, not the target: the row that deletes food
        // 9007199254740001 covers the regex route as a whole.
        const bool inTable = std::any_of(rows().begin(), rows().end(), [&](const Row& row) {
            return route.method == row.method && route.path == row.route;
        });
        QVERIFY2(inTable, qPrintable(name));
    }
}

QTEST_GUILESS_MAIN(TestFakeBackendRoutes)
#include "tst_fake_backend_routes.moc"
